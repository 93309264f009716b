// The mapping of the device's answers onto records, on any JSON: as the answer's data, and as
// a text holding JSON (the form the device gives some answers in). A mapping may refuse the
// data only with the errors the client turns into "no answer".
#include <cstdint>
#include <string>

#include "link/device/BL_HttpClientTavorix.h"
#include "link/device/JsonLectura.h"

namespace {

template <typename F>
void Mapear(F&& f) {
    try {
        f();
    } catch (const EWebServiceError&) {
        // Expected: the mapping refuses data of the wrong shape or range this way, and the
        // client turns it into "no answer". A crash or any other exception is the finding.
    } catch (const nlohmann::json::exception&) {
        // Expected: a field missing or of another type, read through nlohmann's accessors; the
        // client turns this into "no answer" too.
    }
}

void TodasLasRespuestas(const nlohmann::json& data) {
    using C = TBLHttpClientTavorix;
    Mapear([&] { C::MapearInfoOperacion(data, false); });
    Mapear([&] { C::MapearInfoOperacion(data, true); });
    Mapear([&] { C::MapearInfoBatch(data); });
    Mapear([&] { C::MapearPendientes(data); });
    Mapear([&] { C::MapearInformes(data); });
    Mapear([&] { json_lectura::ComoTexto(data); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string texto(reinterpret_cast<const char*>(data), size);
    // Read as the client reads an answer: the nesting is checked before anything is parsed.
    Mapear([&] { TodasLasRespuestas(json_lectura::Parsear(texto)); });
    TodasLasRespuestas(nlohmann::json(texto));
    return 0;
}
