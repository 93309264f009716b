/*
 * Creates a request file under a name nothing else has. The content is written once to a temporary
 * file, and that one file is then offered the names nombre(0), nombre(1), and so on until one is
 * free. Only a taken name moves the search on.
 */
#include "common/EscrituraPeticion.h"

#include <unistd.h>

#include "platform/Files.h"

namespace {

bool EsNombreSimple(const std::string& nombre) {
    return !nombre.empty() && nombre.front() != '.' && nombre.find('/') == std::string::npos &&
           nombre.find('\0') == std::string::npos;
}

// A name carries the time to the second: a day of them covers every name it can take.
constexpr int kSegundosProbados = 86400;

}  // namespace

std::optional<std::string> EscribirFicheroPeticion(const std::filesystem::path& carpeta,
                                                   const TNombrePeticion& nombre,
                                                   std::string_view contenido) {
    std::string primero = nombre(0);
    if (!EsNombreSimple(primero)) return std::nullopt;
    auto preparado = platform::StageFile(carpeta / primero, contenido);
    if (!preparado) return std::nullopt;
    // Any result other than Taken, or a candidate that is not a plain name, ends the search. The
    // temporary file is then unlinked.
    for (int segundos = 0; segundos < kSegundosProbados; ++segundos) {
        std::string candidato = segundos == 0 ? primero : nombre(segundos);
        if (!EsNombreSimple(candidato)) break;
        auto colocado = platform::PutInPlaceNew(carpeta, *preparado, candidato);
        if (colocado == platform::Placing::Placed) {
            platform::SyncFolder(carpeta);
            return candidato;
        }
        if (colocado != platform::Placing::Taken) break;
    }
    ::unlink((carpeta / *preparado).c_str());
    return std::nullopt;
}
