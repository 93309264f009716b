/*
 * Decides which entries of a requests folder are requests and lists them. ListarPeticiones walks
 * the folder once and skips subfolders and entries whose type cannot be read. It keeps a name only
 * if EsFicheroPeticion accepts it. Names that pass that test but fail EsNombreTratable go to the
 * optional `intratables` vector instead of the list. Both tests split the name with
 * TBEFicheroTavorix::PartirNombre, and a request's first letter must map through TipoPorLetra to a
 * defined operation kind.
 */
#include "link/exchange/BL_FicherosPeticion.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "common/ctConstantesTavorix.h"

namespace {

bool IgualSinMayusculas(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

constexpr std::array<std::string_view, 4> kExtensionesPropias{"rqs", "rsp", "cd", "blc"};

}  // namespace

bool EsFicheroPeticion(const std::string& nombreFichero) {
    auto [nombre, extension] = TBEFicheroTavorix::PartirNombre(nombreFichero);
    // An empty base name, such as a file named only ".OK", and the name "Cancel" are never
    // requests, whatever their extension.
    if (nombre.empty() || nombre == "Cancel") return false;
    // OK and KO match in any case, so "V1.ok" is refused too; the extensions in
    // kExtensionesPropias below match only as written.
    if (IgualSinMayusculas(extension, "OK") || IgualSinMayusculas(extension, "KO")) return false;
    if (std::find(kExtensionesPropias.begin(), kExtensionesPropias.end(), extension) !=
        kExtensionesPropias.end())
        return false;
    return TipoPorLetra(nombre.front()) != TTipoOperacionTavorix::toNoDefinida;
}

bool EsNombreTratable(const std::string& nombreFichero) {
    auto [nombre, extension] = TBEFicheroTavorix::PartirNombre(nombreFichero);
    // Rebuilds the name from its two parts; any name whose parts do not rejoin into exactly the
    // same text is refused.
    std::string rehecho = extension.empty() ? nombre : nombre + "." + extension;
    return rehecho == nombreFichero && nombreFichero.size() <= kMaxNombrePeticion;
}

std::vector<std::shared_ptr<TBEFicheroTavorix>> ListarPeticiones(
    const std::filesystem::path& carpeta, std::vector<std::string>* intratables) {
    std::vector<std::shared_ptr<TBEFicheroTavorix>> lista;
    std::error_code ec;
    // An error opening or advancing the iterator ends the loop without throwing, so the caller
    // gets whatever was gathered up to then.
    for (std::filesystem::directory_iterator it(carpeta, ec), fin; !ec && it != fin;
         it.increment(ec)) {
        // Anything but a folder is listed, links, FIFOs and the like included, so that the
        // worker answers it instead of skipping it for ever.
        std::error_code ecTipo;
        auto tipo = it->symlink_status(ecTipo).type();
        if (ecTipo || tipo == std::filesystem::file_type::directory) continue;
        std::string nombreFichero = it->path().filename().string();
        if (!EsFicheroPeticion(nombreFichero)) continue;
        if (!EsNombreTratable(nombreFichero)) {
            if (intratables) intratables->push_back(nombreFichero);
            continue;
        }
        auto fecha = it->last_write_time(ecTipo);  // a dangling link has none: it goes first
        if (ecTipo) fecha = std::filesystem::file_time_type::min();
        auto [nombre, extension] = TBEFicheroTavorix::PartirNombre(nombreFichero);
        lista.push_back(std::make_shared<TBEFicheroTavorix>(nombre, extension, carpeta, fecha));
    }
    return lista;
}
