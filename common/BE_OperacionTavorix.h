#pragma once
// One cash operation: what was asked, what happened, and where it came from.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/BE_FicheroTavorix.h"
#include "common/BE_PiezaTavorix.h"
#include "common/RegistroEnCurso.h"
#include "common/ctConstantesTavorix.h"

class TBEOperacionTavorixRequest {
  public:
    TBEOperacionTavorixRequest() = default;
    explicit TBEOperacionTavorixRequest(int32_t importe) : Importe(importe) {}
    explicit TBEOperacionTavorixRequest(std::string texto) : ValorString1(std::move(texto)) {}

    int32_t Importe = 0;       // cents; negative on a sale or charge means paying out
    std::string ValorString1;  // text to sign, or the pieces text of a payment by pieces
};

class TBEOperacionTavorixResponse {
  public:
    std::vector<TBEPiezaTavorix> Piezas;
    TResultadoOperacion Resultado = TResultadoOperacion::roNoDefinido;
    int32_t ImporteIn = 0;
    int32_t ImporteOut = 0;
    int32_t ImporteRedondeado = 0;
    int32_t ImporteOperacionRedondeado = 0;
    bool CambioRedondeado = false;
    bool RedondeadoFavorCliente = false;
    bool CambioNoDisponible = false;
    double ImporteCambioNoDisponible = 0.0;  // major units
    // What the device reported of the operation's pieces and finishing levels; none when it
    // reported nothing (the reply then has no such blocks).
    std::optional<TPiezasOperacion> PiezasOperacion;
    std::optional<std::vector<TBEPiezaTavorix>> NivelesOperacion;
    std::string MensajeError;
    bool IsCanceled = false;

    // Copies everything but NivelesOperacion and IsCanceled.
    void Assign(const TBEOperacionTavorixResponse& origen);
};

class TBEOperacionTavorix {
  public:
    using Fichero = std::shared_ptr<TBEFicheroTavorix>;

    TBEOperacionTavorix();
    TBEOperacionTavorix(TTipoOperacionTavorix tipo, Fichero fichero, TTipoEjecucion tipoEjecucion,
                        int32_t importe);
    TBEOperacionTavorix(TTipoOperacionTavorix tipo, TTipoEjecucion tipoEjecucion, int32_t importe);
    TBEOperacionTavorix(TTipoOperacionTavorix tipo, Fichero fichero, bool bFicheroCorrecto);
    TBEOperacionTavorix(TTipoOperacionTavorix tipo, Fichero fichero, std::string sMensaje);

    TTipoOperacionTavorix Tipo = TTipoOperacionTavorix::toNoDefinida;
    TBEOperacionTavorixRequest Request;
    TBEOperacionTavorixResponse Response;
    Fichero FicheroAsociado;  // the request file, shared with the worker's list
    TTipoEjecucion TipoEjecucion = TTipoEjecucion::teManual;
    bool FicheroCorrecto = true;
    int32_t OperationId = -1;
    int32_t Lote = -1;  // the device's batch of a closing, once open
    std::string UrlProgreso;
    bool EnPrimerPlano = false;
    int32_t ImporteCambioNoDisponible = 0;
    bool DeBilletes = false;
    std::string IdMonedaPrincipal;
    bool EsImportada = false;

    bool NecesitaPermiso() const;
    // The change owed and not given: amount in minus the paid-out amount, less the request
    // amount unless the operation was cancelled.
    int32_t CambioNoEntregado() const;
    // The kind checked for permission and sent to the device: a sale or charge by amount with
    // a negative amount pays out, so it runs as a payment.
    TTipoOperacionTavorix TipoEfectivo() const;
    bool UtilizaSemaforo() const;
    static int32_t Fecha();  // today, yyyymmdd, local time
    std::string LetraInicialFichero() const;
    // The till's name as the device knows it (see platform::ComputerName).
    static std::string GetNombreTerminal(const std::string& nombreConfigurado = {});

    // Copies everything but IdMonedaPrincipal (and, in the response, the levels and the
    // cancelled flag).
    void Assign(const TBEOperacionTavorix& origen);

    // The in-progress record of this operation, and writing it durably to
    // <dirPeticiones>/EnCurso/EnCurso.txt. Errors are swallowed; returns whether it was written.
    TRegistroEnCurso RegistroEnCurso() const;
    bool SaveEnCurso(const std::filesystem::path& dirPeticiones) const;
};
