#pragma once
// Writes a request file into the requests folder, which the POS and other programs share.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The name of a request made at a moment, `segundos` seconds later (the name carries the time).
using TNombrePeticion = std::function<std::string(int segundos)>;

// Creates a request with `contenido` in `carpeta` under the first of nombre(0), nombre(1), ...
// that nothing has, so a request is never replaced (two made in one second, or after the clock
// stepped back, both stay). The worker never sees a partial request: the bytes go first to a
// fresh temporary name that starts with a dot (the request listing skips such names), created
// exclusively without following links and flushed to disk, then get the name by a rename that
// never replaces. Each name must be a plain file name. The name written; nullopt, with nothing
// left behind, when any step fails or no name of a day's seconds is free.
std::optional<std::string> EscribirFicheroPeticion(const std::filesystem::path& carpeta,
                                                   const TNombrePeticion& nombre,
                                                   std::string_view contenido);
