#pragma once
// Reading the device's JSON onto records: exact keys, numbers also from strings, true and
// false as 1 and 0, null leaves the default, and an object or array where a text belongs
// makes the whole answer unreadable.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "link/device/HttpTransport.h"

namespace json_lectura {

using Json = nlohmann::json;

int32_t Entero(const Json& objeto, const char* clave);
double Real(const Json& objeto, const char* clave);
std::string Texto(const Json& objeto, const char* clave);
// A member that must be an object (or missing: an empty object).
const Json& Objeto(const Json& objeto, const char* clave);
// A member that must be an array (or missing: an empty array).
const Json& Lista(const Json& objeto, const char* clave);
// The same rules for a value on its own.
int32_t EnteroDe(const Json& valor);
const Json& ObjetoDe(const Json& valor);
const Json& ListaDe(const Json& valor);
// Arrays and objects nested deeper than this make a text unreadable; the web service's
// answers use a handful of levels.
inline constexpr int kAnidamientoMaximo = 64;
// A figure worked out from the device's numbers, which must fit an int32_t (its lowest value
// left out, as for every number read); otherwise `fuente`
// (the value it came from) is an invalid value.
int32_t Acotado(int64_t n, const Json& fuente);
// Parses a JSON text; throws "Invalid json" quoting its start. A text nested deeper than
// kAnidamientoMaximo is refused before it is parsed, so nothing recursive ever sees it.
Json Parsear(const std::string& texto);
// Whether a text opens more than `limite` arrays or objects inside each other (strings
// skipped); a linear scan, without recursion.
bool AnidadoMasDe(const std::string& texto, int limite);
// The start of a text from outside (at most 256 bytes, not cut inside a UTF-8 character),
// marked when cut: what an error quotes of an answer, never the whole of it.
std::string Extracto(const std::string& texto);
// A value written as JSON, cut the same way.
std::string ExtractoDe(const Json& valor);
// A value as text by the mapping rules (the "data" of text answers).
std::string ComoTexto(const Json& valor);

}  // namespace json_lectura
