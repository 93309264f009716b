#pragma once
// The interface languages the operator can choose, each with the code kept in CODIDIOMA.
#include <array>
#include <string>

#include "platform/InterfaceLanguage.h"

struct TIdiomaInterfaz {
    const char* Nombre;  // as the list shows it, in the language itself
    const char* Codigo;  // empty: the built-in Spanish texts
};

// clang-format off
inline constexpr std::array<TIdiomaInterfaz, 15> kIdiomasInterfaz{{
    {"CATALÀ", "CA"},        {"DANSK", "DA"},      {"DEUTSCH", "DE"},
    {"ESPAÑOL", ""},         {"ESPAÑOL_CHILE", "EST"}, {"ENGLISH", "EN"},
    {"EESTI", "ET"},         {"FRANÇAIS", "FR"},   {"ελληνικά", "EL"},
    {"עברית", "HE"},         {"ITALIANO", "IT"},   {"NEDERLANDS", "NL"},
    {"русский", "RU"},       {"SVENSKA", "SV"},    {"PORTUGUÊS", "PT"},
}};
// clang-format on

// The position of a stored code in the list, or -1 for a code the list does not have.
inline int IndiceIdioma(const std::string& codigo) {
    const std::string buscado = platform::NormalizarCodigoIdioma(codigo);
    for (size_t i = 0; i < kIdiomasInterfaz.size(); ++i)
        if (buscado == kIdiomasInterfaz[i].Codigo) return static_cast<int>(i);
    return -1;
}
