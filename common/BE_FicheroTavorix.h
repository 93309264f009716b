#pragma once
// A file found in the requests folder.
#include <chrono>
#include <filesystem>
#include <string>

class TBEFicheroTavorix {
  public:
    using FechaHora = std::filesystem::file_time_type;

    TBEFicheroTavorix(std::string nombre, std::string extension, std::filesystem::path directorio,
                      FechaHora fecha);

    std::string Nombre;                // name up to the first dot
    std::string Extension;             // text after the last dot, may be empty
    std::filesystem::path Directorio;  // folder, without trailing separator
    FechaHora Fecha;                   // last-write time

    std::string NombreCompleto() const;
    std::filesystem::path RutaCompleta() const;

    // Splits a file name as the request rules do: base name up to the first dot,
    // extension after the last dot (empty without a dot).
    static std::pair<std::string, std::string> PartirNombre(const std::string& nombreFichero);
};
