#pragma once
// Puts reply and journal files into the responses folder exactly once, even across a crash.
//
// A file is first staged: written under a hidden unique name beside its final name and
// flushed. The caller records the staged names (the in-progress record), then the files are
// renamed into place. After a crash the record tells what to finish: a staged file still there
// is renamed; one that is gone was delivered (the POS may already have taken it) and is never
// written again.
//
// When the responses folder cannot be reached the files are staged in a local spool instead,
// and moved to the folder, in order, once it is back; that move follows the same rule. A
// folder whose share is not mounted (see FolderMounts) cannot be reached: a staged file missing
// from a bare mount point is still to be delivered.
//
// A name made from the clock is chosen free when its file is staged (in the responses folder,
// or again when it leaves the spool), recorded with the staged name, and placed by a rename that
// never replaces; a delivery finished from its record keeps the recorded name.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/RegistroEnCurso.h"
#include "link/exchange/BL_LogOperaciones.h"
#include "link/exchange/FolderMounts.h"
#include "platform/Diagnostics.h"

struct ReplyFile {
    std::string Nombre;
    std::string Contenido;
    bool Anotar = false;  // its name goes into the operation log once delivered
    // A name made from the clock: its last run of 14 digits is the time, yyyymmddhhmmss. Such a
    // file never replaces another: when its name is taken, the next free second is used.
    bool DeReloj = false;
};

class ReplyDelivery {
  public:
    explicit ReplyDelivery(std::filesystem::path spool);

    void SetCarpetaRespuestas(std::function<std::filesystem::path()> carpeta) {
        carpetaRespuestas_ = std::move(carpeta);
    }
    void SetLog(std::shared_ptr<TLogOperaciones> log, std::function<std::string()> codePage) {
        log_ = std::move(log);
        codePage_ = std::move(codePage);
    }
    void SetSpool(std::filesystem::path spool) {
        spool_ = std::move(spool);
        montajes_.SetMemory(MemoriaMontajes(spool_));
        puedeHaberPendientes_ = true;
    }
    const std::filesystem::path& Spool() const { return spool_; }

    // Stages every file in the responses folder, or all of them in the spool when the folder
    // cannot be reached or files already wait there; nullopt when neither can take them (then
    // nothing is left staged).
    std::optional<std::vector<TEntregaEnCurso>> Preparar(const std::vector<ReplyFile>& ficheros);
    // Renames staged files into place; one whose staged file is gone was delivered already.
    // False when one could not be put in place (it stays staged for a later try).
    [[nodiscard]] bool Colocar(const std::vector<TEntregaEnCurso>& entregas);
    // Both steps at once, for files no record follows.
    [[nodiscard]] bool Entregar(const std::vector<ReplyFile>& ficheros);

    // Moves spooled files into the responses folder, oldest first, while it is reachable.
    // Returns how many are still waiting.
    size_t EntregarPendientes();
    // The responses folder can take files now: it is reachable and its share is mounted.
    bool CarpetaRespuestasDisponible();
    // Every mount point the responses folder depends on is mounted (the folder may be missing).
    bool CarpetaRespuestasMontada();
    // A file of this final name waits in the spool.
    bool EnCola(const std::string& nombre) const;
    // The staged copies in the responses folder that spooled files being moved still need.
    std::vector<std::string> PreparadosEnCamino() const;

  private:
    // Beside the spool: the mount points seen holding the responses folder.
    static std::filesystem::path MemoriaMontajes(const std::filesystem::path& spool) {
        return spool.parent_path() / "Montajes.txt";
    }
    std::filesystem::path CarpetaDe(TEntregaEnCurso::Carpeta carpeta) const;
    std::optional<std::vector<TEntregaEnCurso>> PrepararEn(TEntregaEnCurso::Carpeta carpeta,
                                                           const std::vector<ReplyFile>& ficheros);
    void Anotar(const std::string& nombre) const;
    // `nombre` or, when it is in `elegidos` or something has it where the file is staged (the
    // responses folder, or among the files waiting in the spool), the first later second that
    // is free; nullopt when none is.
    std::optional<std::string> NombreLibre(const std::string& nombre,
                                           const std::vector<std::string>& elegidos,
                                           TEntregaEnCurso::Carpeta carpeta) const;

    std::filesystem::path spool_;
    std::function<std::filesystem::path()> carpetaRespuestas_;
    FolderMounts montajes_;
    std::shared_ptr<TLogOperaciones> log_;
    std::function<std::string()> codePage_;
    platform::RepeatedDiagnostic sinCarpeta_;  // no folder could take files
    // Moving spooled files into the responses folder fails at every cycle while the folder
    // refuses files (read-only, full).
    platform::RepeatedDiagnostic pasoFallido_;
    // A name chosen free that something else took before the file was placed.
    platform::RepeatedDiagnostic nombreOcupado_;
    // Files may wait in the spool: true until it has been found empty, and again once a file
    // is put there (only this program writes it), so an idle cycle does not look for it.
    bool puedeHaberPendientes_ = true;
};
