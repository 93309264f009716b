#pragma once
// Runs one operation on the device: checks the device, starts the operation, has its id
// recorded, acknowledges it, follows it to its end and judges the result. The worker owns one
// and calls it on its own thread; the events run on that thread.
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/BE_OperacionTavorix.h"
#include "link/config/Class_RegWinTavorix5.h"
#include "link/device/IDeviceClient.h"
#include "link/device/ResultJudge.h"

// Thrown out of the waits when the owner stops: the operation is left on the device, and its
// in-progress record lets the next start follow it. The one exception the worker expects.
struct EDetenido {};

// A sale paid in full before the device closed it: what the early reply is made of.
struct TVentaPagada {
    int32_t ImporteOperacion = 0;
    int32_t ImporteOperacionRedondeado = 0;
    int32_t ImporteIn = 0;
    int32_t ValorRedondeado = 0;
    TPiezasOperacion Piezas;
    std::vector<TBEPiezaTavorix> Niveles;
};

// What the runner tells its owner; an unassigned event is skipped.
struct OperationEvents {
    std::function<void(const std::string& url, bool enPrimerPlano, bool mostrarParciales,
                       bool mostrarEstadoDispositivos)>
        OnShowProgress;
    std::function<void(const std::string& url, bool enPrimerPlano)> OnHideProgress;
    std::function<bool()> OnAskCaseteCoins;  // false (the default) cancels
    std::function<void(int32_t total, int32_t totalin, int32_t totalout, int32_t estadoMonedero,
                       int32_t estadoBilletero)>
        OnShowProgressOperation;
    std::function<void(const TVentaPagada& venta)> OnGenerarRespuestaVentaAnticipada;
    std::function<void()> OnShowDiagnosis;
    // The device accepted the operation (op.OperationId is set, or op.Lote for a closing):
    // record it durably now, before it is acknowledged or followed.
    std::function<void(const TBEOperacionTavorix& op)> OnRegistrar;
};

struct OperationPauses {
    std::chrono::milliseconds Sondeo{20};  // between polls of a running operation or batch
    // Cap of the growing pause after a poll (of an operation or a batch) with no answer.
    std::chrono::milliseconds Maxima{1000};
    std::chrono::milliseconds VentaAnticipada{1000};  // before answering a paid sale early
    std::chrono::milliseconds Ejecucion{200};  // between polls waiting for an unload to start
    // How long a device must keep saying it does not know an operation before it is taken as
    // gone (a device restarting forgets its operations for a while).
    std::chrono::milliseconds OperacionDesconocida{10000};
    // How long the operation of a start whose answer was lost is looked for: longer than a
    // device call may last, so that a start the device took late is found.
    std::chrono::milliseconds InicioPerdido{60000};
    std::chrono::milliseconds SondeoInicioPerdido{500};  // between looks for it
};

// Texts of the replies the runner ends an operation with.
inline constexpr const char* kTextoInicioSinRespuesta =
    "El dispositivo no ha respondido al inicio de la operación";
inline constexpr const char* kTextoNoCorresponde =
    "La operación del dispositivo no corresponde a la petición";
inline constexpr const char* kTextoNoExiste = "La operación no existe";

// How marking an operation imported ended.
enum class TMarcado { Marcada, Rechazada, SinRespuesta };

class OperationRunner {
  public:
    // How a device operation is told apart from others: its device type, and whether the
    // device's "total" is the request's amount. A record recovered after a restart does not
    // say whether coins or bills were chosen (a cassette removal): either type is its own.
    struct TFirma {
        int32_t tipo = 0;
        int32_t otroTipo = 0;  // 0: none
        bool conImporte = false;
        bool conocida = true;  // false: a kind with no device operation, nothing to check
    };

    // `detener` is asked during every wait; when it is true the wait throws EDetenido.
    OperationRunner(IDeviceClient& cliente, const TRegWinTavorix5& config, OperationEvents eventos,
                    OperationPauses pausas, std::function<bool()> detener);

    // The main currency's denominations, for the levels of a reply.
    void SetMoneda(std::vector<TPieceCurrency> moneda) { moneda_ = std::move(moneda); }
    const std::vector<TPieceCurrency>& Moneda() const { return moneda_; }

    // Runs the device operation named (the kinds table's names, or "PayDenomination"). It is
    // not marked imported: the owner does that once the reply is out (MarcarImportada).
    void SendOperacion(const std::string& tipoOp, TBEOperacionTavorix& op);
    // Follows an operation already on the device (recovery).
    void GetStateOperation(int32_t id, TBEOperacionTavorix& op);
    // Follows a closing's batch already open on the device to its end, showing its page
    // (recovery: the operator may still be working on it).
    void SeguirCierre(int32_t lote, TBEOperacionTavorix& op);
    // Whether the last operation sent or followed reached its end on the device, so that its
    // id is to be marked imported. An operation never started, or one the device kept saying
    // it does not know, is not: should it exist after all, the import brings it to the POS.
    bool Resuelta() const { return resuelta_; }
    // The operation of this terminal the device is running, or has ended without it being
    // imported, that matches the operation's kind and amount: one that was started before an
    // interruption left no record of its id. A running one is acknowledged. Ids `yaRespondida`
    // accepts are not taken.
    std::optional<int32_t> BuscarOperacionIniciada(
        const TBEOperacionTavorix& op, const std::function<bool(int32_t)>& yaRespondida);
    // Pays exactly the pieces given ({"pay":[...]} as the POS writes them).
    [[nodiscard]] bool SendOperacionPagoPorDenominacion(const std::string& JSONPiezas,
                                                        std::string& MSGError);

    // The steps, for the owner and for tests. EsperarFinOperacion follows the record's
    // OperationId, which must be an operation of the record's kind.
    void EsperarFinOperacion(TBEOperacionTavorix& op);
    [[nodiscard]] bool EsperarOperacionEnEjecucion(int32_t id);
    // Marks an operation imported. A refusal is repeated a few times with growing pauses, then
    // given up with one diagnostic line; no answer at all returns at once, for the owner to
    // repeat later.
    TMarcado MarcarImportada(int32_t id);

  private:
    // What the device held just before a start, so that a start whose answer was lost is only
    // ever matched with an operation that appeared after it.
    struct TAntesDelInicio {
        int32_t ejecutando = -1;
        std::vector<int32_t> pendientes;
        bool Contiene(int32_t id) const;
    };
    TCriteriosRespuesta Criterios() const;
    // startOperation, recorded and acknowledged. At most one operation ever comes of it: the
    // start is sent again only when it never left the link, or when an operation whose
    // acknowledgement failed ended with nothing moved.
    TResultado<int32_t> IniciarOperacion(int32_t tipo, const std::string& parametros,
                                         TBEOperacionTavorix& op, const TFirma& firma);
    std::optional<TAntesDelInicio> LeerAntesDelInicio();
    // The operation a start whose answer was lost made: one of this till, type and amount
    // that was not on the device before the start, looked for within InicioPerdido.
    std::optional<int32_t> BuscarTrasInicioPerdido(const TBEOperacionTavorix& op,
                                                   const TFirma& firma,
                                                   const TAntesDelInicio& antes);
    // After a failed acknowledgement: true when the operation is to be followed (running,
    // ended with money moved, or not readable); false when it ended with nothing moved and
    // has been set aside, so that the start may be made again.
    [[nodiscard]] bool SeguirTrasConfirmacionFallida(int32_t id);
    // Whether a device operation is the request's: this till, the device type and, where the
    // kind carries one, the amount.
    bool Corresponde(const TInfoOperationTavorix& info, const TBEOperacionTavorix& op,
                     const TFirma& firma) const;
    // Follows an operation to its end; the first record read must be the request's own.
    void Seguir(TBEOperacionTavorix& op, const TFirma& firma);
    // Whether an id is one this runner has followed before (a device that answers a start with
    // an earlier operation's id).
    bool YaSeguida(int32_t id) const;
    void AnotarSeguida(int32_t id);
    // startBatch: sent again only when it never left the link.
    TResultado<int32_t> IniciarCierre(TBEOperacionTavorix& op);
    void SendOperacionCierre(TBEOperacionTavorix& op);
    // askBatch until the device answers it or refuses to: a poll with no answer tells nothing
    // of the batch and is made again, with a growing pause, as a sale's is.
    TResultado<TInfoBatch> ConsultarLote(int32_t lote);
    void ConsultarNiveles(TBEOperacionTavorix& op);
    [[nodiscard]] bool DispositivoOperativo(TBEOperacionTavorix& op);
    void Esperar(std::chrono::milliseconds pausa) const;
    void ComprobarDetener() const;

    IDeviceClient& cliente_;
    const TRegWinTavorix5& config_;
    const OperationEvents eventos_;
    const OperationPauses pausas_;
    const std::function<bool()> detener_;
    std::vector<TPieceCurrency> moneda_;
    bool resuelta_ = false;
    std::deque<int32_t> seguidas_;  // the ids followed lately, oldest first
};
