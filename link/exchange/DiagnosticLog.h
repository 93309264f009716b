#pragma once
// Installs the diagnostic log: a rotating file in <documents>/TavorixLink/Diagnostico, and
// standard error as well when the program runs without windows.
#include <cstddef>
#include <filesystem>

// The rotation of the diagnostic file: tavorix.log and tavorix.1.log ... tavorix.10.log.
inline constexpr size_t kBytesPorFichero = size_t(4) << 20;
inline constexpr size_t kFicherosGuardados = 10;

std::filesystem::path CarpetaDiagnosticoPorDefecto();
void InstalarLogDiagnostico(const std::filesystem::path& carpeta, bool tambienStderr);
