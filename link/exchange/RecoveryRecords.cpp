#include "link/exchange/RecoveryRecords.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/CodePage.h"

std::vector<std::string> LineasDeRegistro(std::string_view texto, const std::string& codePage) {
    std::vector<std::string> lineas;
    for (size_t inicio = 0; inicio < texto.size();) {
        size_t fin = std::min(texto.find('\n', inicio), texto.size());
        std::string_view linea = texto.substr(inicio, fin - inicio);
        if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
        lineas.push_back(platform::FromCodePage(linea, codePage));
        inicio = fin + 1;
    }
    return lineas;
}

std::optional<int32_t> EnteroDeRegistro(const std::string& linea) {
    errno = 0;
    char* fin = nullptr;
    long long v = std::strtoll(linea.c_str(), &fin, 10);
    if (linea.empty() || *fin != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(v);
}

std::optional<TOperacionNoFinalizada> LeerOperacionNoFinalizada(std::string_view texto,
                                                                const std::string& codePage) {
    auto lineas = LineasDeRegistro(texto, codePage);
    if (lineas.size() < 5) return std::nullopt;
    auto ordinal = EnteroDeRegistro(lineas[1]), importe = EnteroDeRegistro(lineas[2]),
         in = EnteroDeRegistro(lineas[3]), out = EnteroDeRegistro(lineas[4]);
    if (!ordinal || !importe || !in || !out) return std::nullopt;
    auto tipo = TipoPorOrdinal(*ordinal);
    if (!tipo) return std::nullopt;
    return TOperacionNoFinalizada{lineas[0], *tipo, *importe, *in, *out};
}
