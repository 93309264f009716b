#pragma once
// Turns a request file into an operation record.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/BE_OperacionTavorix.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

class TInterpreteFicherosTavorix {
  public:
    TInterpreteFicherosTavorix() = default;
    explicit TInterpreteFicherosTavorix(TTipoFicheroTavorix tipo) : TipoFichero(tipo) {}

    TTipoFicheroTavorix TipoFichero = TTipoFicheroTavorix::tfNoDefinido;
    std::string CodePage = platform::kDefaultCodePage;  // the 8-bit code page of request files
    // Pause between attempts to open a file that a writer still holds.
    std::chrono::milliseconds PausaReintento{5};
    // When set and true, the wait for a held file gives up (the worker is stopping).
    std::function<bool()> Cancelado;

    // A new operation owned by the caller, or none (other families, or the file vanished).
    // The file is opened once, never through a link; only a regular file of at most 64 KiB is
    // read, anything else is an operation whose FicheroCorrecto is false. `leido`, when given,
    // receives exactly the bytes read.
    std::unique_ptr<TBEOperacionTavorix> InterpretarFichero(
        const std::shared_ptr<TBEFicheroTavorix>& fichero, std::string* leido = nullptr) const;

  private:
    bool EsperarEscritor(const platform::UntrustedFile& fichero,
                         const std::filesystem::path& ruta) const;
    std::unique_ptr<TBEOperacionTavorix> LeerTavorix(
        const std::shared_ptr<TBEFicheroTavorix>& fichero, TTipoOperacionTavorix tipo,
        const std::optional<std::string>& texto) const;
};
