// The report text formatting on any text: the raw sections removed, and the column
// compensation of each line, for the languages that treat characters differently.
#include <cstdint>
#include <string>
#include <vector>

#include "link/printing/Class_UtilsImpresion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const char* kIdiomas[] = {"", "ES", "TH", "JA", "RU", "ZH"};
    TUtilsImpresion utils(kIdiomas[data[0] % 6]);
    std::string texto(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> lineas;
    for (size_t inicio = 0; inicio <= texto.size();) {
        size_t fin = std::min(texto.find('\n', inicio), texto.size());
        lineas.push_back(texto.substr(inicio, fin - inicio));
        inicio = fin + 1;
    }
    utils.QuitarFormato(lineas);
    for (const auto& l : lineas) utils.TratarLinea(l);
    return 0;
}
