/*
 * Keeps the owed or refused import marks as a map from id to state, mirrored in a file of "id
 * state" lines. Cargar replaces the map from the file. Anadir and Quitar change the map and
 * rewrite the whole file through Guardar. Buscar and Pendientes read only the map.
 */
#include "link/exchange/ImportMarks.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/Diagnostics.h"
#include "platform/Files.h"

namespace {
// Ids are kept until marked (a refused one for good): the oldest go beyond this many. An id is
// not forgotten when the device stops offering it, since a device may list it again later.
constexpr size_t kMaximo = 1000;
}  // namespace

ImportMarks::ImportMarks(std::filesystem::path fichero) : fichero_(std::move(fichero)) {}

void ImportMarks::Cargar() {
    ids_.clear();
    auto texto = platform::ReadWholeFile(fichero_, 1 << 20);
    if (!texto) return;
    std::istringstream lineas(*texto);
    std::string linea;
    while (std::getline(lineas, linea)) {
        long long id = 0;
        char estado = 0;
        std::istringstream campos(linea);
        // Only ids from 1 to INT32_MAX with state P or R are kept, and a later line for the same
        // id overrides an earlier one.
        if (campos >> id >> estado && id > 0 && id <= INT32_MAX &&
            (estado == char(Estado::Pendiente) || estado == char(Estado::Rechazada))) {
            ids_[static_cast<int32_t>(id)] = static_cast<Estado>(estado);
        } else if (!linea.empty()) {
            platform::Diagnostic("Línea ilegible en " + fichero_.string() + ": se ignora");
        }
    }
}

bool ImportMarks::Guardar() const {
    std::string texto;
    for (const auto& [id, estado] : ids_)
        texto += std::to_string(id) + " " + static_cast<char>(estado) + "\n";
    std::error_code ec;
    std::filesystem::create_directories(fichero_.parent_path(), ec);
    if (platform::WriteDurably(fichero_, texto)) return true;
    platform::Diagnostic("No se pudo guardar " + fichero_.string());
    return false;
}

bool ImportMarks::Anadir(int32_t id, Estado estado) {
    // The map is ordered by id, so trimming drops the smallest ids: with ids 1 to 1000 held,
    // adding 1001 erases id 1.
    ids_[id] = estado;
    while (ids_.size() > kMaximo) ids_.erase(ids_.begin());
    return Guardar();
}

void ImportMarks::Quitar(int32_t id) {
    // Nothing is written when the id was not held, and a failed write is only reported.
    if (ids_.erase(id)) Guardar();
}

std::optional<ImportMarks::Estado> ImportMarks::Buscar(int32_t id) const {
    auto it = ids_.find(id);
    if (it == ids_.end()) return std::nullopt;
    return it->second;
}

size_t ImportMarks::Pendientes() const {
    return static_cast<size_t>(std::count_if(ids_.begin(), ids_.end(), [](const auto& marca) {
        return marca.second == Estado::Pendiente;
    }));
}
