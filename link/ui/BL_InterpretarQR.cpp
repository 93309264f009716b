/*
 * Parses a scanned payment QR as JSON and rebuilds its list of pieces from checked fields alone.
 * PiezasPagoQR parses without exceptions, then passes each array element to Pieza, which needs "t"
 * to be C or B and needs Cifras to accept "d" and "q"; one bad piece rejects the whole code.
 */
#include "link/ui/BL_InterpretarQR.h"

#include <nlohmann/json.hpp>

namespace {

// A count or face value: a JSON string of digits, or a whole number; at most nine digits, so
// it always fits the device's 32-bit fields.
std::optional<std::string> Cifras(const nlohmann::json& valor) {
    std::string texto;
    if (valor.is_string())
        texto = valor.get<std::string>();
    else if (valor.is_number_unsigned())
        texto = std::to_string(valor.get<uint64_t>());
    else
        return std::nullopt;
    if (texto.empty() || texto.size() > 9) return std::nullopt;
    for (char c : texto)
        if (c < '0' || c > '9') return std::nullopt;
    return texto;
}

std::optional<std::string> Pieza(const nlohmann::json& pieza) {
    if (!pieza.is_object()) return std::nullopt;
    auto t = pieza.find("t"), d = pieza.find("d"), q = pieza.find("q");
    if (t == pieza.end() || d == pieza.end() || q == pieza.end()) return std::nullopt;
    if (!t->is_string() || (*t != "C" && *t != "B")) return std::nullopt;
    auto valor = Cifras(*d), cantidad = Cifras(*q);
    if (!valor || !cantidad) return std::nullopt;
    // Every part is C, B or digits, so the rebuilt text needs no JSON escaping.
    return R"({"t":")" + t->get<std::string>() + R"(","d":")" + *valor + R"(","q":")" + *cantidad +
           R"("})";
}

}  // namespace

bool EsCodigoPagoQR(const std::string& texto) {
    return texto.find("\"pay\"") != std::string::npos;
}

std::optional<std::string> PiezasPagoQR(const std::string& texto) {
    // The false argument makes a parse error give a discarded value instead of an exception.
    auto codigo = nlohmann::json::parse(texto, nullptr, false);
    if (codigo.is_discarded() || !codigo.is_object()) return std::nullopt;
    auto piezas = codigo.find("pay");
    if (piezas == codigo.end() || !piezas->is_array() || piezas->empty()) return std::nullopt;
    std::string resultado;
    for (const auto& pieza : *piezas) {
        auto texto = Pieza(pieza);
        if (!texto) return std::nullopt;
        resultado += (resultado.empty() ? "" : ",") + *texto;
    }
    return R"({"pay":[)" + resultado + "]}";
}
