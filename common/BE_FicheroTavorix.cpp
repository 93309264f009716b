/*
 * Holds a request file's name, extension, folder and write time, rebuilds its name and path, and
 * splits raw file names.
 */
#include "common/BE_FicheroTavorix.h"

TBEFicheroTavorix::TBEFicheroTavorix(std::string nombre, std::string extension,
                                     std::filesystem::path directorio, FechaHora fecha)
    : Nombre(std::move(nombre)),
      Extension(std::move(extension)),
      Directorio(std::move(directorio)),
      Fecha(fecha) {}

std::string TBEFicheroTavorix::NombreCompleto() const {
    // An empty extension gives the bare name, with no trailing dot.
    return Extension.empty() ? Nombre : Nombre + "." + Extension;
}

std::filesystem::path TBEFicheroTavorix::RutaCompleta() const {
    return Directorio / NombreCompleto();
}

std::pair<std::string, std::string> TBEFicheroTavorix::PartirNombre(
    const std::string& nombreFichero) {
    // For example, "a.b.txt" gives {"a","txt"}, so any middle part is dropped and rejoining gives
    // "a.txt". "a." gives {"a",""}.
    auto first = nombreFichero.find('.');
    if (first == std::string::npos) return {nombreFichero, ""};
    auto last = nombreFichero.rfind('.');
    return {nombreFichero.substr(0, first), nombreFichero.substr(last + 1)};
}
