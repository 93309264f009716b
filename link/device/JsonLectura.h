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
// Parses a JSON text; throws "Invalid json" quoting it.
Json Parsear(const std::string& texto);
// A value as text by the mapping rules (the "data" of text answers).
std::string ComoTexto(const Json& valor);

}  // namespace json_lectura
