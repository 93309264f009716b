#include "common/EscrituraPeticion.h"

#include "platform/Files.h"

namespace {

bool EsNombreSimple(const std::string& nombre) {
    return !nombre.empty() && nombre.front() != '.' && nombre.find('/') == std::string::npos &&
           nombre.find('\0') == std::string::npos;
}

}  // namespace

bool EscribirFicheroPeticion(const std::filesystem::path& carpeta, const std::string& nombre,
                             std::string_view contenido) {
    return EsNombreSimple(nombre) && platform::WriteDurably(carpeta / nombre, contenido);
}
