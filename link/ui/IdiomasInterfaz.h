#pragma once
// The interface languages of the settings, each with the code kept in CODIDIOMA; the
// operator is offered those the program carries a catalogue for.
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
