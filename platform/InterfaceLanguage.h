#pragma once
// The interface language of a program: the texts in the code are Spanish; another language
// is a translation catalogue embedded in the program (resource ":/i18n/tavorix_xx.qm") and
// installed for the whole application, together with Qt's own texts in that language.
#include <string>

namespace platform {

// The code as the catalogues are named: blanks trimmed, upper case, the three-letter codes
// some installations keep ("ELL", "ROM", "RUS", "PTG", "CAT", "KOR", "HEB", "UKR", "TRK",
// "BGR", "JPN") turned into their two-letter ones. Empty for the built-in Spanish ("", "ES",
// "NTV").
std::string NormalizarCodigoIdioma(const std::string& codigo);

// Makes `codigo` the interface language of the running application (UI thread, after the
// application object exists); replaces whatever an earlier call installed. True for the
// built-in Spanish and for a language whose catalogue the program carries; false, with the
// Spanish texts in use and a diagnostic line, for any other code. Nothing is ever read from
// or removed in the program's folder.
bool ActivarIdioma(const std::string& codigo);

// True for the built-in Spanish and for a language whose catalogue the program carries: the
// languages ActivarIdioma can make active.
bool IdiomaDisponible(const std::string& codigo);

// Back to the built-in Spanish texts.
void QuitarIdioma();

// The normalised code of the language in use; empty for Spanish.
std::string IdiomaActivo();

}  // namespace platform
