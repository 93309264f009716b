#pragma once
// Device operations this link has answered to the POS whose marking as imported on the device
// is still owed (the device did not answer) or was refused. The import never makes a journal of
// them: the POS has its reply already. Kept in a file of the link's own, because the marking
// may wait across restarts.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>

class ImportMarks {
  public:
    enum class Estado : char { Pendiente = 'P', Rechazada = 'R' };

    explicit ImportMarks(std::filesystem::path fichero);

    // Reads the file; an unreadable line is skipped with a diagnostic line.
    void Cargar();
    // Durable before it returns: false when it could not be written.
    [[nodiscard]] bool Anadir(int32_t id, Estado estado);
    void Quitar(int32_t id);
    std::optional<Estado> Buscar(int32_t id) const;
    // How many still wait for their marking (the refused ones are not retried).
    size_t Pendientes() const;

  private:
    bool Guardar() const;

    std::filesystem::path fichero_;
    std::map<int32_t, Estado> ids_;
};
