/*
 * Reads single values out of parsed JSON by fixed rules and throws EWebServiceError quoting a cut
 * excerpt of the value when it cannot. Each keyed reader looks the member up with Miembro, which
 * yields null for a missing key or a non-object parent, and passes it to the matching "De" reader.
 * There, null becomes 0, "" or an empty container. Parsear refuses texts nested too deeply before
 * nlohmann ever parses them.
 */
#include "link/device/JsonLectura.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/SafeText.h"

namespace json_lectura {
namespace {

[[noreturn]] void Invalido(const Json& valor) {
    throw EWebServiceError("Invalid value: " + ExtractoDe(valor));
}

// One static null serves every miss, so a missing key and an explicit null read the same.
const Json& Miembro(const Json& objeto, const char* clave) {
    static const Json kNulo;
    if (!objeto.is_object()) return kNulo;
    auto it = objeto.find(clave);
    return it == objeto.end() ? kNulo : *it;
}

// The lowest int32_t is left out: its absolute value (amounts out are made positive) would not
// fit.
int32_t DesdeEntero(long double n, const Json& valor) {
    // Bounds are ±2147483647 and the value must be whole: 7.0 gives 7, 7.5 and 2147483648 are
    // invalid.
    if (n < -std::numeric_limits<int32_t>::max() || n > std::numeric_limits<int32_t>::max() ||
        n != std::floor(n))
        Invalido(valor);
    return static_cast<int32_t>(n);
}

}  // namespace

int32_t Entero(const Json& objeto, const char* clave) {
    return EnteroDe(Miembro(objeto, clave));
}

int32_t EnteroDe(const Json& v) {
    if (v.is_null()) return 0;
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    // Every number kind is widened to long double so one range and whole-number check covers
    // signed, unsigned and float alike.
    if (v.is_number_integer()) return DesdeEntero(static_cast<long double>(v.get<int64_t>()), v);
    if (v.is_number_unsigned()) return DesdeEntero(static_cast<long double>(v.get<uint64_t>()), v);
    if (v.is_number_float()) return DesdeEntero(v.get<double>(), v);
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        errno = 0;
        char* fin = nullptr;
        // Accepts a string only when digits were read, nothing trails them and nothing overflowed:
        // "42" gives 42; "", "42 " and "4x" fall through to the true/false check.
        long long n = std::strtoll(s.c_str(), &fin, 10);
        if (fin != s.c_str() && *fin == '\0' && errno == 0)
            return DesdeEntero(static_cast<long double>(n), v);
        if (s == "true" || s == "false") return s == "true" ? 1 : 0;
    }
    Invalido(v);
}

int32_t Acotado(int64_t n, const Json& fuente) {
    return DesdeEntero(static_cast<long double>(n), fuente);
}

double Real(const Json& objeto, const char* clave) {
    const Json& v = Miembro(objeto, clave);
    if (v.is_null()) return 0;
    // Integer and float JSON numbers both come back as double.
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        errno = 0;
        char* fin = nullptr;
        double d = std::strtod(s.c_str(), &fin);
        // Unlike EnteroDe, trailing text is allowed here; "" still fails since nothing was read.
        if (fin != s.c_str() && errno == 0)
            return d;  // as a number written loosely: "2.5 x" is 2.5
    }
    Invalido(v);
}

std::string ComoTexto(const Json& v) {
    if (v.is_null()) return {};
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    // A number keeps its JSON spelling, so 5 gives "5". Only objects and arrays reach the throw.
    if (v.is_number()) return v.dump();
    Invalido(v);
}

std::string Texto(const Json& objeto, const char* clave) {
    return ComoTexto(Miembro(objeto, clave));
}

const Json& Objeto(const Json& objeto, const char* clave) {
    return ObjetoDe(Miembro(objeto, clave));
}

const Json& ObjetoDe(const Json& v) {
    // A shared empty object lets callers look members up or iterate with no null check.
    static const Json kVacio = Json::object();
    if (v.is_null()) return kVacio;
    if (!v.is_object()) Invalido(v);
    return v;
}

const Json& Lista(const Json& objeto, const char* clave) {
    return ListaDe(Miembro(objeto, clave));
}

const Json& ListaDe(const Json& v) {
    static const Json kVacia = Json::array();
    if (v.is_null()) return kVacia;
    if (!v.is_array()) Invalido(v);
    return v;
}

// Brackets inside strings do not count, and an escaped quote does not end one. A closer at level 0
// is ignored. With limit 1, "[[1]]" reaches level 2 and gives true; "[\"[[\"]" stays at 1.
bool AnidadoMasDe(const std::string& texto, int limite) {
    int nivel = 0;
    bool enTexto = false, escapado = false;
    for (char c : texto) {
        if (enTexto) {
            if (escapado) {
                escapado = false;
            } else if (c == '\\') {
                escapado = true;
            } else if (c == '"') {
                enTexto = false;
            }
        } else if (c == '"') {
            enTexto = true;
        } else if (c == '[' || c == '{') {
            if (++nivel > limite) return true;
        } else if ((c == ']' || c == '}') && nivel > 0) {
            --nivel;
        }
    }
    return false;
}

std::string Extracto(const std::string& texto) {
    return platform::Excerpt(texto);
}

std::string ExtractoDe(const Json& valor) {
    // The replace handler keeps invalid UTF-8 in a value from throwing while an error is being
    // built.
    return Extracto(valor.dump(-1, ' ', false, Json::error_handler_t::replace));
}

Json Parsear(const std::string& texto) {
    if (AnidadoMasDe(texto, kAnidamientoMaximo))
        throw EWebServiceError("Invalid json: más de " + std::to_string(kAnidamientoMaximo) +
                               " niveles de anidamiento: " + Extracto(texto));
    // With exceptions off, a parse failure comes back as a discarded value instead of throwing.
    Json j = Json::parse(texto, nullptr, false);
    if (j.is_discarded()) throw EWebServiceError("Invalid json: " + Extracto(texto));
    return j;
}

}  // namespace json_lectura
