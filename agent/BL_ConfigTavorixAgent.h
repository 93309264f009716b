#pragma once
// The agent's settings file "ConfigTavorixAgent.xml": loaded once at start, written whole by
// the settings form.
#include <QString>
#include <filesystem>

#include "agent/BE_ConfigTavorixAgent.h"

inline constexpr const char* kNombreFicheroConfigAgente = "ConfigTavorixAgent.xml";

class TBLConfigTavorixAgent {
  public:
    // The settings in `fichero`; its folder is created when missing. Starts with the defaults.
    explicit TBLConfigTavorixAgent(std::filesystem::path fichero);

    // Which file the agent uses: the one beside the executable when it is there and writable
    // (a portable copy), otherwise the one in the user's configuration folder.
    static std::filesystem::path FicheroPorDefecto(const std::filesystem::path& carpetaEjecutable);
    static std::filesystem::path FicheroDeUsuario();

    TBEConfigTavorixAgent& Params() { return params_; }
    const TBEConfigTavorixAgent& Params() const { return params_; }
    const std::filesystem::path& Fichero() const { return fichero_; }

    // Reads the file. A missing file is written with the current values. A file that cannot be
    // read as settings is renamed aside (never replaced), the defaults stay and a new file is
    // written; the answer then says so, for the operator. A value that does not fit its setting
    // is left out and written to the diagnostic log; a folder too long to keep is also told to
    // the operator, and so is an identifier that cannot name requests in the till's code page
    // `paginaCodigos` (it is kept, so that the form shows it, and no request is written with
    // it). Empty when there is nothing to tell.
    QString Cargar(const std::string& paginaCodigos);
    // The same in the till's code page (PaginaCodigosTill).
    QString Cargar();
    // Writes every setting durably (a temporary file, flushed, renamed over the file).
    bool Guardar() const;

  private:
    std::filesystem::path fichero_;
    TBEConfigTavorixAgent params_;
};
