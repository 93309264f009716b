#pragma once
// Device operations this link has answered to the POS. An in-progress record that comes back
// after its operation was answered (its requests folder moved away during the sale and put back
// later, as a share that comes back) is cleared without a second reply. Kept in the link's
// data folder, not in the requests folder that may move.
//
// Each operation is kept with a tag of the request it answered (its name and the day it was
// taken): a device whose numbering starts again after a reset gives an old id to a new
// operation, and that one must still be answered.
//
// The file is written in place (platform::InPlaceFile): each operation is appended as a line
// "<id> <tag> <E|-> <check>" (E: the device had ended it) and flushed; a line cut short by a crash,
// or old bytes, fail their check and are ignored. The newest kMaximo are kept; the file is
// rewritten whole at start and when its room is used up.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Files.h"

class AnsweredOperations {
  public:
    static constexpr size_t kMaximo = 10000;

    explicit AnsweredOperations(std::filesystem::path fichero, size_t maximo = kMaximo);

    // Reads the file and writes back what it keeps.
    void Cargar();
    // `peticion` names the request answered (see Peticion); `terminada`, the device had ended
    // the operation (its marking as imported was owed). Durable before it returns; false (with
    // a diagnostic line) when it could not be written.
    [[nodiscard]] bool Anadir(int32_t id, std::string_view peticion, bool terminada);
    // Whether the operation was answered for that request, and then whether it had ended.
    std::optional<bool> Buscar(int32_t id, std::string_view peticion) const;

    // What names a request: its full name and the day it was taken.
    static std::string Peticion(const std::string& nombreCompleto, int32_t fecha);

  private:
    struct Entrada {
        int32_t id;
        uint32_t etiqueta;
        bool terminada;
        uint64_t Clave() const { return uint64_t(uint32_t(id)) << 32 | etiqueta; }
    };
    void Recordar(Entrada e);
    [[nodiscard]] bool Reescribir(size_t relleno);
    static std::string Linea(Entrada e);

    std::filesystem::path ruta_;
    size_t maximo_;
    size_t reserva_;
    size_t escritos_ = 0;  // bytes of lines in the file, where the next one goes
    std::deque<Entrada> orden_;
    std::unordered_map<uint64_t, bool> claves_;  // the entries' keys, and whether ended
    platform::InPlaceFile fichero_;
};
