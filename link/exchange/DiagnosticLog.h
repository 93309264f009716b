#pragma once
// Installs the diagnostic log: a rotating file in <documents>/TavorixLink/Diagnostico, and
// standard error as well when the program runs without windows.
#include <filesystem>

std::filesystem::path CarpetaDiagnosticoPorDefecto();
void InstalarLogDiagnostico(const std::filesystem::path& carpeta, bool tambienStderr);
