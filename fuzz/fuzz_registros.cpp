// The readers of the in-progress record and of the unfinished-operation files on any content.
#include <cstdint>
#include <string>
#include <string_view>

#include "link/exchange/RecoveryRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view texto(reinterpret_cast<const char*>(data), size);
    for (const char* codePage : {"CP1252", "CP850"}) {
        TRegistroEnCurso::Leer(std::string(texto), codePage);
        LeerOperacionNoFinalizada(texto, codePage);
    }
    return 0;
}
