#pragma once
// Turns a request file into an operation record.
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

    // True while the request is a plain file its writer still withholds (an exclusive lock
    // held, or not readable yet). The interpreter never waits: the worker lets such a request
    // wait its turn for a bounded time and takes the next ones meanwhile.
    bool PorLeer(const TBEFicheroTavorix& fichero) const;

    // A new operation owned by the caller, or none (other families, or the file vanished).
    // The file is opened once, never through a link; only a regular file of at most 64 KiB
    // that no writer withholds is read, anything else is an operation whose FicheroCorrecto
    // is false. `leido`, when given, receives exactly the bytes read.
    std::unique_ptr<TBEOperacionTavorix> InterpretarFichero(
        const std::shared_ptr<TBEFicheroTavorix>& fichero, std::string* leido = nullptr) const;
    // The same for the request already opened (`abierto`, opened on the request's path).
    std::unique_ptr<TBEOperacionTavorix> InterpretarAbierto(
        const std::shared_ptr<TBEFicheroTavorix>& fichero, const platform::UntrustedFile& abierto,
        std::string* leido = nullptr) const;

    // The operation of a request whose bytes were read before (none: it could not be read).
    std::unique_ptr<TBEOperacionTavorix> InterpretarTexto(
        const std::shared_ptr<TBEFicheroTavorix>& fichero,
        const std::optional<std::string>& texto) const;

  private:
    std::unique_ptr<TBEOperacionTavorix> LeerTavorix(
        const std::shared_ptr<TBEFicheroTavorix>& fichero, TTipoOperacionTavorix tipo,
        const std::optional<std::string>& texto) const;
};
