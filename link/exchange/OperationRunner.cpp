/*
 * Runs one device operation at a time: SendOperacion looks the operation's name up in the kinds
 * table and takes one of four paths (a levels query, a closing batch, a plain operation, or an
 * unload operation whose progress page is the unload page). For operations, IniciarOperacion
 * snapshots the device, starts the operation, recovers a start whose answer was lost, records the
 * id through OnRegistrar and acknowledges it; Seguir then polls the record until it ends and fills
 * the reply. The runner keeps state between calls: resuelta_ is cleared at each entry point and
 * set only when an operation's end is read, and seguidas_ holds the ids already followed, so that
 * a start answered with one of them is refused. Every wait goes through Esperar, which checks the
 * stop function and throws EDetenido.
 */
#include "link/exchange/OperationRunner.h"

#include <optional>
#include <thread>

#include "link/device/BL_HttpClientTavorix.h"
#include "link/device/ResultJudge.h"
#include "platform/Diagnostics.h"

using T = TTipoOperacionTavorix;
using RO = TResultadoOperacion;

namespace {

// Works in 64 bits; it compares amounts regardless of sign and sends an amount's magnitude.
int64_t Abs(int64_t v) {
    return v < 0 ? -v : v;
}

// A growing pause for repeats that yield nothing: 10 ms doubling up to the cap.
class TPausaCreciente {
  public:
    explicit TPausaCreciente(std::chrono::milliseconds maxima) : maxima_(maxima) {}
    // Returns the current pause, then doubles it. With a cap of 1000 ms the sequence is 10, 20,
    // 40, …, 640, 1000, 1000; a cap under 10 ms gives the cap every time.
    std::chrono::milliseconds Siguiente() {
        auto actual = actual_;
        actual_ = std::min(actual_ * 2, maxima_);
        return std::min(actual, maxima_);
    }
    // Called once the device answers, so that the next silence starts again from 10 ms.
    void Reiniciar() { actual_ = std::chrono::milliseconds(10); }

  private:
    std::chrono::milliseconds maxima_;
    std::chrono::milliseconds actual_{10};
};

// What a device operation name becomes on the device: the type number, its parameters and
// the way it is followed, from the kinds table. Payment by pieces is the one operation no
// kind names.
constexpr std::string_view kPagoPorPiezas = "PayDenomination";
struct TEnvio {
    TOperacionDispositivo operacion;
    TEnvioDispositivo forma;
    bool piezas;  // parameters are the pieces text, not an amount
    TParametrosDispositivo parametros;
};

// Turns a device operation name into how it is sent, or nullopt for a name no kind has.
// "PayDenomination" borrows the payment kind's device type but sends the pieces text.
std::optional<TEnvio> BuscarEnvio(const std::string& nombre) {
    if (nombre == kPagoPorPiezas)
        return TEnvio{{kPagoPorPiezas, InfoTipo(T::toPago).Operacion.Tipo},
                      TEnvioDispositivo::Operacion,
                      true,
                      TParametrosDispositivo::Ninguno};
    // The coins and the bills operation of each kind are tried in table order, and the first whose
    // name matches wins. Empty names are skipped, so an empty name never matches a kind that lacks
    // one of the two variants.
    for (const auto& info : TablaTipos())
        for (const auto& operacion : {info.Operacion, info.OperacionBilletes})
            if (!operacion.Nombre.empty() && operacion.Nombre == nombre)
                return TEnvio{operacion, info.Envio, false, info.Parametros};
    return std::nullopt;
}

// Builds the JSON sent with the start. Pieces take precedence over the kind's parameter setting; a
// kind without parameters sends an empty string.
std::string ParametrosDe(const TEnvio& envio, const TBEOperacionTavorix& op) {
    if (envio.piezas) return TBLHttpClientTavorix::GetJSONPiezasPago(op.Request.ValorString1);
    switch (envio.parametros) {
        case TParametrosDispositivo::Importe:
            return TBLHttpClientTavorix::GetJSONImporte(op.Request.Importe);
        case TParametrosDispositivo::ImporteAbsoluto:
            // The amount is sent without its sign, so a request of -500 sends 500.
            return TBLHttpClientTavorix::GetJSONImporte(
                static_cast<int32_t>(Abs(op.Request.Importe)));
        case TParametrosDispositivo::Ninguno:
            break;
    }
    return {};
}

// The device type of an operation, and whether its "total" is the amount sent.
OperationRunner::TFirma FirmaDe(const TEnvio& envio) {
    return {envio.operacion.Tipo,
            !envio.piezas && envio.parametros != TParametrosDispositivo::Ninguno};
}

// The way a request's operation is sent, from its kind.
std::optional<TEnvio> EnvioDe(const TBEOperacionTavorix& op) {
    // Looks the request up by the name of the device operation for its effective kind and its
    // bills flag.
    return BuscarEnvio(std::string(OperacionDispositivo(op.TipoEfectivo(), op.DeBilletes).Nombre));
}

// What a request's operation looks like on the device when only the request is known.
OperationRunner::TFirma FirmaDeLaPeticion(const TBEOperacionTavorix& op) {
    auto envio = EnvioDe(op);
    // With conocida false, Corresponde accepts any record, so a kind with no device operation is
    // never refused.
    if (!envio) return {.conocida = false};
    auto firma = FirmaDe(*envio);
    // The other coins/bills variant, when it exists, is also accepted, because a recovered record
    // does not say which one was chosen.
    const auto otra = OperacionDispositivo(op.TipoEfectivo(), !op.DeBilletes);
    if (!otra.Nombre.empty()) firma.otroTipo = otra.Tipo;
    return firma;
}

// Sets only the result and the message; the reply's amounts are left as they are.
void Fallo(TBEOperacionTavorix& op, const std::string& mensaje) {
    op.Response.Resultado = RO::roKO;
    op.Response.MensajeError = mensaje;
}

}  // namespace

// cliente_ and config_ are kept as references, so both must outlive the runner.
OperationRunner::OperationRunner(IDeviceClient& cliente, const TRegWinTavorix5& config,
                                 OperationEvents eventos, OperationPauses pausas,
                                 std::function<bool()> detener)
    : cliente_(cliente),
      config_(config),
      eventos_(std::move(eventos)),
      pausas_(pausas),
      detener_(std::move(detener)) {}

TCriteriosRespuesta OperationRunner::Criterios() const {
    return {config_.UsarRespuestasNativasWS(), config_.GenerarRespuestaVentaAlSuperarTotal()};
}

void OperationRunner::ComprobarDetener() const {
    if (detener_ && detener_()) throw EDetenido{};
}

void OperationRunner::Esperar(std::chrono::milliseconds pausa) const {
    // Sleeps in short steps so that a stop request is seen at once.
    auto fin = std::chrono::steady_clock::now() + pausa;
    // A pause of zero or less does not enter the loop, so it does not check the stop function
    // either.
    while (std::chrono::steady_clock::now() < fin) {
        ComprobarDetener();
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(20), fin - std::chrono::steady_clock::now()));
    }
}

// A diagnosis with no answer is logged and counted as not operative. In either failing case the
// diagnosis page is shown and the request ends KO.
bool OperationRunner::DispositivoOperativo(TBEOperacionTavorix& op) {
    auto operativo = cliente_.DoGetDiagnosis();
    if (!operativo)
        platform::Diagnostic("Diagnóstico del dispositivo sin respuesta: " +
                             operativo.Error().Texto);
    if (operativo.ValorO(false)) return true;
    if (eventos_.OnShowDiagnosis) eventos_.OnShowDiagnosis();
    Fallo(op, "Tavorix no operativo");
    return false;
}

// Order matters here. A levels query needs no diagnosis. Every other name is checked against the
// device before it is even known to exist, so an unknown name is only refused with "Not
// Implemented" on an operative device. Cassette removal needs the operator's yes, and a missing
// handler cancels.
void OperationRunner::SendOperacion(const std::string& tipoOp, TBEOperacionTavorix& op) {
    // Cleared first, so that every early return leaves Resuelta() false and nothing gets marked
    // imported.
    resuelta_ = false;
    op.UrlProgreso = cliente_.UrlSplash();
    auto envio = BuscarEnvio(tipoOp);
    if (envio && envio->forma == TEnvioDispositivo::Niveles) return ConsultarNiveles(op);
    if (!DispositivoOperativo(op)) return;
    // Only the coins variant's name of cassette removal asks the operator.
    if (tipoOp == OperacionDispositivo(T::toRetirarCassette, false).Nombre) {
        if (!eventos_.OnAskCaseteCoins || !eventos_.OnAskCaseteCoins())
            return Fallo(op, "Operación cancelada");
    }
    if (!envio) return Fallo(op, "Not Implemented");
    if (envio->forma == TEnvioDispositivo::Cierre) return SendOperacionCierre(op);

    const int32_t tipoDispositivo = envio->operacion.Tipo;
    const TFirma firma = FirmaDe(*envio);
    // On failure op.OperationId is left as IniciarOperacion set it, and the diagnosis page is
    // shown before the KO reply.
    auto id = IniciarOperacion(tipoDispositivo, ParametrosDe(*envio, op), op, firma);
    if (!id) {
        if (eventos_.OnShowDiagnosis) eventos_.OnShowDiagnosis();
        return Fallo(op, id.Error().Texto);
    }
    // Unload operations show the device's unload page. Its result is not needed, since Seguir
    // reads the end either way.
    if (envio->forma == TEnvioDispositivo::OperacionDescarga) {
        const bool retirada = tipoDispositivo == InfoTipo(T::toRetirada).Operacion.Tipo;
        op.UrlProgreso = cliente_.UrlDescarga(*id, retirada);
        // An operation already over has no page to show; the follow-up reads its end.
        (void)EsperarOperacionEnEjecucion(*id);
    }
    // Partial amounts are shown only for sales, and the device states are always shown.
    if (eventos_.OnShowProgress)
        eventos_.OnShowProgress(op.UrlProgreso, op.EnPrimerPlano, op.Tipo == T::toVenta, true);
    Seguir(op, firma);
    if (eventos_.OnHideProgress) eventos_.OnHideProgress(op.UrlProgreso, op.EnPrimerPlano);
}

bool OperationRunner::TAntesDelInicio::Contiene(int32_t id) const {
    return id == ejecutando ||
           std::find(pendientes.begin(), pendientes.end(), id) != pendientes.end();
}

// Returns nullopt unless both the running id and the pending list are read, so a snapshot is never
// partial.
std::optional<OperationRunner::TAntesDelInicio> OperationRunner::LeerAntesDelInicio() {
    auto ejecutando = cliente_.AskOperationExecuting();
    if (!ejecutando) return std::nullopt;
    auto pendientes = cliente_.GetTransactionsFromTavorix();
    if (!pendientes) return std::nullopt;
    return TAntesDelInicio{*ejecutando, std::move(*pendientes)};
}

TResultado<int32_t> OperationRunner::IniciarOperacion(int32_t tipo, const std::string& parametros,
                                                      TBEOperacionTavorix& op,
                                                      const TFirma& firma) {
    // intentos goes 3, 2, 1, 0, which allows at most four passes. A failed snapshot or a start
    // that never left the link is retried only while intentos is above 0.
    for (int intentos = 3;; --intentos) {
        ComprobarDetener();
        auto antes = LeerAntesDelInicio();
        if (!antes) {
            // Without knowing what was there, a lost answer could not be told apart from an
            // earlier operation: the start is not sent.
            if (intentos > 0) continue;
            return TErrorDispositivo{kSinRespuesta, kTextoInicioSinRespuesta};
        }
        // The snapshot is taken right before the start, so that any id found later and absent from
        // it is known to have appeared after the start.
        auto id = cliente_.StartOperacion(tipo, parametros);
        if (id.NoEnviada() && intentos > 0) continue;  // the device never saw it
        // The start may have reached the device, so it is not sent again. The device is searched
        // for the operation it made, and when none is found the request fails without an id.
        if (id.SinRespuesta() && !id.NoEnviada()) {
            platform::Diagnostic("El dispositivo no respondió al inicio de la operación (" +
                                 id.Error().Texto + "); se busca si la inició");
            auto hallada = BuscarTrasInicioPerdido(op, firma, *antes);
            if (!hallada) {
                platform::Diagnostic(
                    "No se encontró ninguna operación iniciada; la petición se "
                    "responde sin ella");
                return TErrorDispositivo{kSinRespuesta, kTextoInicioSinRespuesta};
            }
            platform::Diagnostic("Operación " + std::to_string(*hallada) +
                                 " hallada tras el inicio sin respuesta");
            id = *hallada;
        }
        // Errors end here, including a fourth NoEnviada, which falls through the retry guard.
        if (!id) return id.Error();
        // A device answering with an id already followed would pair this request with another
        // request's operation.
        if (YaSeguida(*id)) {
            platform::Diagnostic("El dispositivo respondió al inicio con la operación " +
                                 std::to_string(*id) + ", que ya se había seguido");
            return TErrorDispositivo{kSinRespuesta, kTextoNoCorresponde};
        }
        // The id is recorded before the acknowledgement, so an interruption between the two still
        // leaves the operation traceable.
        op.OperationId = *id;
        if (eventos_.OnRegistrar) eventos_.OnRegistrar(op);
        auto confirmado = cliente_.DoAcknowledgeOperation(*id);
        if (confirmado || SeguirTrasConfirmacionFallida(*id)) return id;
        // The set-aside operation is unrecorded again before the start is retried or the error
        // returned.
        op.OperationId = -1;
        if (eventos_.OnRegistrar) eventos_.OnRegistrar(op);
        if (intentos <= 0) return confirmado.Error();
    }
}

std::optional<int32_t> OperationRunner::BuscarTrasInicioPerdido(const TBEOperacionTavorix& op,
                                                                const TFirma& firma,
                                                                const TAntesDelInicio& antes) {
    // An id counts only if it is positive, absent before the start, never followed, and matches
    // this request's terminal, type and amount.
    auto nueva = [&](int32_t id) {
        if (id < 1 || antes.Contiene(id) || YaSeguida(id)) return false;
        auto info = cliente_.GetInfoOperation(id);
        return info && Corresponde(*info, op, firma);
    };
    // The device is looked at least once even with a zero InicioPerdido. With the default pauses
    // that is about 120 looks over 60 s, plus the time the calls take.
    const auto fin = std::chrono::steady_clock::now() + pausas_.InicioPerdido;
    for (;;) {
        ComprobarDetener();
        if (auto enCurso = cliente_.AskOperationExecuting(); enCurso && nueva(*enCurso))
            return *enCurso;
        if (auto pendientes = cliente_.GetTransactionsFromTavorix())
            for (int32_t id : *pendientes)
                if (nueva(id)) return id;
        if (std::chrono::steady_clock::now() >= fin) return std::nullopt;
        Esperar(pausas_.SondeoInicioPerdido);
    }
}

bool OperationRunner::SeguirTrasConfirmacionFallida(int32_t id) {
    // An unreadable record, or one not in state "F", is followed. A running one is acknowledged
    // again and the answer to that is ignored.
    auto info = cliente_.GetInfoOperation(id);
    if (!info || info->State != "F") {
        if (info)
            (void)cliente_.DoAcknowledgeOperation(id);  // running: told again, followed anyway
        return true;
    }
    // Ended with money in or out: the reply is owed, so the operation is followed rather than
    // restarted.
    if (info->ImporteIn != 0 || info->ImporteOut != 0) return true;  // its reply is owed
    platform::Diagnostic("La operación " + std::to_string(id) +
                         " terminó sin confirmar y sin mover dinero; se inicia de nuevo");
    // Only a confirmed mark lets the start be repeated. Otherwise the ended operation would still
    // be pending import alongside a new one.
    if (MarcarImportada(id) != TMarcado::Marcada) return true;  // cannot be set aside: followed
    // Noted as followed, so a device answering the next start with this id is refused by
    // YaSeguida.
    AnotarSeguida(id);
    return false;
}

bool OperationRunner::Corresponde(const TInfoOperationTavorix& info, const TBEOperacionTavorix& op,
                                  const TFirma& firma) const {
    if (!firma.conocida) return true;
    bool tipo = info.Tipo == firma.tipo || (firma.otroTipo != 0 && info.Tipo == firma.otroTipo);
    // The amount is compared by absolute value, so a request of -500 matches a device total of 500
    // and of -500.
    return info.PosId == cliente_.NombreTerminal() && tipo &&
           (!firma.conImporte || Abs(info.Importe) == Abs(op.Request.Importe));
}

bool OperationRunner::YaSeguida(int32_t id) const {
    return std::find(seguidas_.begin(), seguidas_.end(), id) != seguidas_.end();
}

// Keeps each id once. Past 1000 ids the oldest is dropped, so YaSeguida only remembers recent
// operations.
void OperationRunner::AnotarSeguida(int32_t id) {
    constexpr size_t kSeguidasRecordadas = 1000;
    if (YaSeguida(id)) return;
    seguidas_.push_back(id);
    if (seguidas_.size() > kSeguidasRecordadas) seguidas_.pop_front();
}

// A recovery path: nothing is started, and the record is checked against what the request's kind
// would send.
void OperationRunner::GetStateOperation(int32_t id, TBEOperacionTavorix& op) {
    resuelta_ = false;
    op.OperationId = id;
    EsperarFinOperacion(op);
}

std::optional<int32_t> OperationRunner::BuscarOperacionIniciada(
    const TBEOperacionTavorix& op, const std::function<bool(int32_t)>& yaRespondida) {
    auto envio = EnvioDe(op);
    // Closings and level queries have no operation id to find.
    if (!envio || envio->forma == TEnvioDispositivo::Cierre ||
        envio->forma == TEnvioDispositivo::Niveles)
        return std::nullopt;
    const TFirma firma = FirmaDeLaPeticion(op);
    auto esDeEsta = [&](int32_t id) {
        if (yaRespondida && yaRespondida(id)) return false;
        auto info = cliente_.GetInfoOperation(id);
        return info && Corresponde(*info, op, firma);
    };
    // The running operation is preferred over the pending list. Its acknowledgement may fail
    // without stopping it from being followed.
    if (auto enCurso = cliente_.AskOperationExecuting();
        enCurso && *enCurso > 0 && esDeEsta(*enCurso)) {
        // The one it may have missed; it is followed all the same, as after a failed one at
        // the start.
        if (auto confirmado = cliente_.DoAcknowledgeOperation(*enCurso); !confirmado)
            platform::Diagnostic("La operación en curso " + std::to_string(*enCurso) +
                                 " no se pudo confirmar (" + confirmado.Error().Texto +
                                 "); se sigue igualmente");
        return *enCurso;
    }
    // Without the pending list nothing can be found, so nullopt is returned.
    auto pendientes = cliente_.GetTransactionsFromTavorix();
    if (!pendientes) return std::nullopt;
    std::optional<int32_t> encontrada;
    // Among the matching pending ids the highest wins. For example, with pending 7, 12 and 9 all
    // matching, 12 is returned.
    for (int32_t id : *pendientes)
        if ((!encontrada || id > *encontrada) && esDeEsta(id)) encontrada = id;
    return encontrada;
}

bool OperationRunner::SendOperacionPagoPorDenominacion(const std::string& JSONPiezas,
                                                       std::string& MSGError) {
    MSGError.clear();
    TBEOperacionTavorix op(T::toPago, TTipoEjecucion::teManual, 0);
    op.Request.ValorString1 = JSONPiezas;
    op.EnPrimerPlano = true;
    // A check that cannot be answered counts as impossible, and nothing is started.
    auto posible =
        cliente_.GetIsPosiblePagarPiezas(TBLHttpClientTavorix::GetJSONPiezasPago(JSONPiezas));
    if (!posible.ValorO(false)) {
        MSGError = "Pago no disponible";
        return false;
    }
    SendOperacion(std::string(kPagoPorPiezas), op);
    // Unlike SendOperacion, this path marks its own operation imported once its end is read. The
    // outcome of the marking is not used.
    if (resuelta_) MarcarImportada(op.OperationId);
    MSGError = op.Response.MensajeError;
    return MSGError.empty();
}

// Unanswered reads wait with a growing pause and are not counted.
bool OperationRunner::EsperarOperacionEnEjecucion(int32_t id) {
    TPausaCreciente pausa(pausas_.Maxima);
    for (int otras = 0;;) {
        ComprobarDetener();
        auto info = cliente_.GetInfoOperation(id);
        if (!info) {
            Esperar(pausa.Siguiente());
            continue;
        }
        pausa.Reiniciar();
        if (info->State == "E") return true;
        // At the tenth read in a state other than "E" the wait gives up. With the default 200 ms
        // pause that is nine pauses, about 1.8 s.
        if (++otras == 10) return false;
        Esperar(pausas_.Ejecucion);
    }
}

namespace {

// Counts the answers that say the device does not know the operation followed: state "I",
// or a refusal of askOperation. The operation is taken as gone at the 20th such answer over
// the whole follow-up, once OperacionDesconocida has passed since the first: a device that
// restarts forgets its operations for a while, and may answer many polls in that time.
class TDesconocida {
  public:
    TDesconocida(int32_t id, std::chrono::milliseconds plazo) : id_(id), plazo_(plazo) {}
    // Notes one such answer; true when the operation is to be taken as gone.
    bool Contar() {
        auto ahora = std::chrono::steady_clock::now();
        if (veces_++ == 0) {
            primera_ = ahora;
            platform::Diagnostic("El dispositivo dice no conocer la operación " +
                                 std::to_string(id_) + "; se cuenta hasta darla por perdida");
        }
        // Both limits must be passed. If the 20th answer comes 3 s after the first, answers keep
        // returning false until 10 s have gone by; the count is never reset, even after known
        // records come in between.
        if (veces_ < kVeces || ahora - primera_ < plazo_) return false;
        platform::Diagnostic("La operación " + std::to_string(id_) + " se da por perdida tras " +
                             std::to_string(veces_) + " respuestas que no la conocen");
        return true;
    }

  private:
    static constexpr int kVeces = 20;
    int32_t id_;
    std::chrono::milliseconds plazo_;
    int veces_ = 0;
    std::chrono::steady_clock::time_point primera_;
};

}  // namespace

void OperationRunner::EsperarFinOperacion(TBEOperacionTavorix& op) {
    Seguir(op, FirmaDeLaPeticion(op));
}

// Two separate pauses are kept, one for polls with no answer and one for answers that do not know
// the operation, so each backs off and resets on its own.
void OperationRunner::Seguir(TBEOperacionTavorix& op, const TFirma& firma) {
    TPausaCreciente pausa(pausas_.Maxima), pausaDesconocida(pausas_.Maxima);
    TDesconocida desconocida(op.OperationId, pausas_.OperacionDesconocida);
    platform::RepeatedDiagnostic silencio;  // polls the device did not answer
    bool cancelada = false, anticipadaHecha = false, anticipadaEsperada = false, comprobada = false;
    const auto criterios = Criterios();
    const bool venta = EsVenta(op.Tipo);
    // Noted before any poll, so a later start answered with this id is refused even if this
    // follow-up is interrupted by a stop.
    AnotarSeguida(op.OperationId);
    for (;;) {
        ComprobarDetener();
        auto info = cliente_.GetInfoOperation(op.OperationId);
        // Only a poll with no answer waits here. A refusal is treated below like state "I".
        if (!info && info.SinRespuesta()) {
            silencio.Happened("El dispositivo no responde al seguimiento de la operación " +
                              std::to_string(op.OperationId) + " (" + info.Error().Texto +
                              "); se sigue esperando");
            Esperar(pausa.Siguiente());
            continue;
        }
        if (silencio.Count() > 0)
            silencio.Ended("El dispositivo responde de nuevo al seguimiento de la operación " +
                           std::to_string(op.OperationId));
        pausa.Reiniciar();
        // Counted toward giving up; the growing pause keeps a restarting device from being polled
        // every 10 ms throughout.
        if (!info || info->State == "I") {
            if (desconocida.Contar()) return Fallo(op, kTextoNoExiste);
            Esperar(pausaDesconocida.Siguiente());
            continue;
        }
        pausaDesconocida.Reiniciar();
        if (!comprobada) {
            // The first record read is the request's own before anything is answered for it.
            comprobada = true;
            if (!Corresponde(*info, op, firma)) {
                platform::Diagnostic("La operación " + std::to_string(op.OperationId) +
                                     " del dispositivo no corresponde a la petición (terminal, "
                                     "tipo o importe); se deja para la importación");
                // Amounts are zeroed and resuelta_ stays false, so the operation is not marked
                // imported and is left for the import.
                op.Response.ImporteIn = op.Response.ImporteOut = 0;
                return Fallo(op, kTextoNoCorresponde);
            }
        }
        // Once a record reports the operation cancelled, it stays cancelled for the rest of the
        // follow-up, even if later records do not say so.
        cancelada = cancelada || info->Canceled;
        if (eventos_.OnShowProgressOperation)
            eventos_.OnShowProgressOperation(info->Importe, info->ImporteIn, info->ImporteOut,
                                             info->EstadoMonedero, info->EstadoBilletero);
        // The early reply needs a positive sale amount, the configuration flag, the sale paid,
        // neither device state equal to 4, and no cancellation. It is sent at most once.
        if (venta && op.Request.Importe > 0 && criterios.RespuestaAlSuperarTotal &&
            VentaPagada(op.Request.Importe, *info) && info->EstadoValidadorMonedas != 4 &&
            info->EstadoBilletero != 4 && !anticipadaHecha && !cancelada) {
            // The first time the conditions hold it only waits VentaAnticipada and polls again, so
            // the reply is built from a later record that must still meet every condition.
            if (!anticipadaEsperada) {
                anticipadaEsperada = true;
                Esperar(pausas_.VentaAnticipada);
                continue;
            }
            anticipadaHecha = true;
            if (eventos_.OnGenerarRespuestaVentaAnticipada)
                eventos_.OnGenerarRespuestaVentaAnticipada(
                    {info->Importe, info->ImporteOperacionRedondeado, info->ImporteIn,
                     info->ValorRedondeado, PiezasDeOperacion(info->Pieces),
                     NivelesDeOperacion(info->Pieces, moneda_)});
        }
        op.ImporteCambioNoDisponible = info->ImporteCambioNoDisponible;
        // Ending needs state "F" and a bill box state other than 11; otherwise polling goes on
        // every Sondeo, 20 ms by default.
        if (info->State == "F" && info->EstadoBilletero != 11) {
            RellenarRespuesta(*info, cancelada, criterios, moneda_, op);
            resuelta_ = true;
            return;
        }
        Esperar(pausas_.Sondeo);
    }
}

// Same four passes as IniciarOperacion, but a lost answer is not searched for: the closing fails
// at once.
TResultado<int32_t> OperationRunner::IniciarCierre(TBEOperacionTavorix& op) {
    for (int intentos = 3;; --intentos) {
        ComprobarDetener();
        auto lote = cliente_.StartBach();
        if (lote.NoEnviada() && intentos > 0) continue;  // the device never saw it
        if (lote.SinRespuesta() && !lote.NoEnviada())
            return TErrorDispositivo{kSinRespuesta, kTextoInicioSinRespuesta};
        if (!lote) return lote;
        // The batch number is recorded through OnRegistrar before it is followed.
        op.Lote = *lote;
        if (eventos_.OnRegistrar) eventos_.OnRegistrar(op);
        return lote;
    }
}

void OperationRunner::SendOperacionCierre(TBEOperacionTavorix& op) {
    auto id = IniciarCierre(op);
    if (!id) return Fallo(op, id.Error().Texto);
    SeguirCierre(*id, op);
}

TResultado<TInfoBatch> OperationRunner::ConsultarLote(int32_t lote) {
    TPausaCreciente pausa(pausas_.Maxima);
    platform::RepeatedDiagnostic silencio;
    for (;;) {
        ComprobarDetener();
        auto estado = cliente_.GetInfoBatch(lote);
        // A refusal returns as well as a success. Only silence is retried, with no limit other
        // than the stop function.
        if (estado || !estado.SinRespuesta()) {
            if (silencio.Count() > 0)
                silencio.Ended("El dispositivo responde de nuevo a la consulta del cierre " +
                               std::to_string(lote));
            return estado;
        }
        silencio.Happened("El dispositivo no responde a la consulta del cierre " +
                          std::to_string(lote) + " (" + estado.Error().Texto +
                          "); se sigue esperando");
        Esperar(pausa.Siguiente());
    }
}

// The closing page is shown without partials or device states. This path does not set resuelta_.
void OperationRunner::SeguirCierre(int32_t lote, TBEOperacionTavorix& op) {
    op.Lote = lote;
    op.UrlProgreso = cliente_.UrlCierre(lote);
    if (eventos_.OnShowProgress)
        eventos_.OnShowProgress(op.UrlProgreso, op.EnPrimerPlano, false, false);
    for (;;) {
        auto estado = ConsultarLote(lote);
        // ConsultarLote returns an error only when the device refuses, so the follow-up ends KO.
        if (!estado) {
            platform::Diagnostic("Estado del cierre " + std::to_string(lote) + ": " +
                                 estado.Error().Texto);
            Fallo(op, "No se ha podido consultar el estado del cierre");
            break;
        }
        // Only the amount out, the pieces and the levels are copied from the batch.
        if (estado->State == "F") {
            op.Response.ImporteOut = estado->ImporteOut;
            op.Response.PiezasOperacion = PiezasDeOperacion(estado->Pieces);
            op.Response.NivelesOperacion = NivelesDeOperacion(estado->Pieces, moneda_);
            op.Response.Resultado = RO::roOK;
            break;
        }
        Esperar(pausas_.Sondeo);
    }
    if (eventos_.OnHideProgress) eventos_.OnHideProgress(op.UrlProgreso, op.EnPrimerPlano);
}

void OperationRunner::ConsultarNiveles(TBEOperacionTavorix& op) {
    auto& r = op.Response;
    r.ImporteIn = 0;
    auto niveles = cliente_.LoadNivelesActuales();
    if (!niveles) return Fallo(op, niveles.Error().Texto);
    r.Piezas = *niveles;
    // The total held is each piece's cassette level times its value. For example, 10 × 200 plus 5
    // × 50 gives 2250. It was zeroed first, so a failed read leaves 0.
    for (const auto& p : r.Piezas) r.ImporteIn += p.NivelCassette * p.Valor;
    r.Resultado = RO::roOK;
}

TMarcado OperationRunner::MarcarImportada(int32_t id) {
    constexpr int kIntentos = 5;
    TPausaCreciente pausa(pausas_.Maxima);
    // Up to five requests, with pauses of 10, 20, 40 and 80 ms between refusals. Stop requests are
    // seen only during those pauses.
    for (int intento = 1;; ++intento) {
        auto marcada = cliente_.SetOperationImported(id);
        if (marcada) return TMarcado::Marcada;
        if (marcada.SinRespuesta()) return TMarcado::SinRespuesta;
        if (intento == kIntentos) {
            platform::Diagnostic("El dispositivo no acepta marcar como importada la operación " +
                                 std::to_string(id) + ": " + marcada.Error().Texto);
            return TMarcado::Rechazada;
        }
        Esperar(pausa.Siguiente());
    }
}
