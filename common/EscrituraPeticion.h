#pragma once
// Writes a request file into the requests folder, which the POS and other programs share.
#include <filesystem>
#include <string>
#include <string_view>

// Creates `nombre` in `carpeta` with `contenido`, so the worker never sees a partial request:
// the bytes go first to a fresh temporary name that starts with a dot (the request listing
// skips such names), created exclusively without following links, flushed to disk, then
// renamed over `nombre` (an existing request of that name is replaced). `nombre` must be a
// plain file name. False, with nothing left behind, when any step fails.
bool EscribirFicheroPeticion(const std::filesystem::path& carpeta, const std::string& nombre,
                             std::string_view contenido);
