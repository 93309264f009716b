#pragma once
// Both programs use their settings file only when it is the user's own.
#include <QString>
#include <filesystem>
#include <string>

#include "platform/SettingsStore.h"  // platform::kExitSettingsNotOwn

// True when the settings file `fichero` and its folder are the user's own (see
// platform::CheckSettingsTrust); otherwise a message says what is wrong and the command that
// mends it, and the program must not start.
bool AjustesDelUsuario(const std::filesystem::path& fichero);
// The operator's text of that message, for the settings file `fichero` and the command `arreglo`.
QString TextoAjustesAjenos(const std::string& fichero, const std::string& arreglo);
