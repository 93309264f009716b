// The request interpreter on any file content, under any request letter and code page. A W
// text must give back, through the signature's byte-keeping table, exactly the bytes of the
// request's first line.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "link/exchange/BL_InterpretarFichero.h"
#include "platform/CodePage.h"

namespace {

const std::filesystem::path& Carpeta() {
    static const std::filesystem::path carpeta = [] {
        std::string plantilla =
            (std::filesystem::temp_directory_path() / "tavorix-fuzz-XXXXXX").string();
        if (!::mkdtemp(plantilla.data())) std::abort();
        return std::filesystem::path(plantilla);
    }();
    return carpeta;
}

std::string PrimeraLinea(const std::string& texto) {
    return texto.substr(0, texto.find_first_of("\r\n"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static const std::string kLetras = "VPCULSITZNMRGEWBx";
    static const char* kCodePages[] = {"CP1252", "CP850", "ISO-8859-15", "CP1251"};
    const char letra = kLetras[data[0] % kLetras.size()];
    const char* codePage = kCodePages[data[1] % 4];
    const std::string contenido(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string nombre = std::string(1, letra) + "1";
    {
        std::ofstream(Carpeta() / (nombre + ".txt"), std::ios::binary | std::ios::trunc)
            << contenido;
    }
    TInterpreteFicherosTavorix interprete(TTipoFicheroTavorix::tfTavorix);
    interprete.CodePage = codePage;
    auto fichero = std::make_shared<TBEFicheroTavorix>(nombre, "txt", Carpeta(),
                                                       std::filesystem::file_time_type{});
    std::string leido;
    auto op = interprete.InterpretarFichero(fichero, &leido);
    if (!op || leido != contenido) std::abort();  // a small plain file is read whole
    if (op->Tipo == TTipoOperacionTavorix::toControlFirma &&
        platform::SingleByteCodePage(codePage).EncodeFromUtf8(op->Request.ValorString1) !=
            PrimeraLinea(contenido))
        std::abort();
    return 0;
}
