#include "link/exchange/OperationRunner.h"

#include <optional>
#include <thread>

#include "link/device/BL_HttpClientTavorix.h"
#include "link/device/ResultJudge.h"
#include "platform/Diagnostics.h"

using T = TTipoOperacionTavorix;
using RO = TResultadoOperacion;

namespace {

int64_t Abs(int64_t v) {
    return v < 0 ? -v : v;
}

// A growing pause for repeats that yield nothing: 10 ms doubling up to the cap.
class TPausaCreciente {
  public:
    explicit TPausaCreciente(std::chrono::milliseconds maxima) : maxima_(maxima) {}
    std::chrono::milliseconds Siguiente() {
        auto actual = actual_;
        actual_ = std::min(actual_ * 2, maxima_);
        return std::min(actual, maxima_);
    }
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

std::optional<TEnvio> BuscarEnvio(const std::string& nombre) {
    if (nombre == kPagoPorPiezas)
        return TEnvio{{kPagoPorPiezas, InfoTipo(T::toPago).Operacion.Tipo},
                      TEnvioDispositivo::Operacion,
                      true,
                      TParametrosDispositivo::Ninguno};
    for (const auto& info : TablaTipos())
        for (const auto& operacion : {info.Operacion, info.OperacionBilletes})
            if (!operacion.Nombre.empty() && operacion.Nombre == nombre)
                return TEnvio{operacion, info.Envio, false, info.Parametros};
    return std::nullopt;
}

std::string ParametrosDe(const TEnvio& envio, const TBEOperacionTavorix& op) {
    if (envio.piezas) return TBLHttpClientTavorix::GetJSONPiezasPago(op.Request.ValorString1);
    switch (envio.parametros) {
        case TParametrosDispositivo::Importe:
            return TBLHttpClientTavorix::GetJSONImporte(op.Request.Importe);
        case TParametrosDispositivo::ImporteAbsoluto:
            return TBLHttpClientTavorix::GetJSONImporte(
                static_cast<int32_t>(Abs(op.Request.Importe)));
        case TParametrosDispositivo::Ninguno:
            break;
    }
    return {};
}

void Fallo(TBEOperacionTavorix& op, const std::string& mensaje) {
    op.Response.Resultado = RO::roKO;
    op.Response.MensajeError = mensaje;
}

}  // namespace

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
    while (std::chrono::steady_clock::now() < fin) {
        ComprobarDetener();
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(20), fin - std::chrono::steady_clock::now()));
    }
}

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

void OperationRunner::SendOperacion(const std::string& tipoOp, TBEOperacionTavorix& op) {
    resuelta_ = false;
    op.UrlProgreso = cliente_.UrlSplash();
    auto envio = BuscarEnvio(tipoOp);
    if (envio && envio->forma == TEnvioDispositivo::Niveles) return ConsultarNiveles(op);
    if (!DispositivoOperativo(op)) return;
    if (tipoOp == OperacionDispositivo(T::toRetirarCassette, false).Nombre) {
        int32_t accion = 0;
        if (eventos_.OnAskCaseteCoins) eventos_.OnAskCaseteCoins(accion);
        if (accion == 0) return Fallo(op, "Operación cancelada");
    }
    if (!envio) return Fallo(op, "Not Implemented");
    if (envio->forma == TEnvioDispositivo::Cierre) return SendOperacionCierre(op);

    const int32_t tipoDispositivo = envio->operacion.Tipo;
    const std::string parametros = ParametrosDe(*envio, op);
    auto id =
        Iniciar([&] { return cliente_.StartOperacion(tipoDispositivo, parametros); }, op, true, 3);
    if (!id) {
        if (eventos_.OnShowDiagnosis) eventos_.OnShowDiagnosis();
        return Fallo(op, id.Error().Texto);
    }
    if (envio->forma == TEnvioDispositivo::OperacionDescarga) {
        const bool retirada = tipoDispositivo == InfoTipo(T::toRetirada).Operacion.Tipo;
        op.UrlProgreso = cliente_.UrlDescarga(*id, retirada);
        EsperarOperacionEnEjecucion(*id);
    }
    if (eventos_.OnShowProgress)
        eventos_.OnShowProgress(op.UrlProgreso, op.EnPrimerPlano, op.Tipo == T::toVenta, true);
    EsperarFinOperacion(op);
    if (eventos_.OnHideProgress) eventos_.OnHideProgress(op.UrlProgreso, op.EnPrimerPlano);
}

TResultado<int32_t> OperationRunner::Iniciar(const std::function<TResultado<int32_t>()>& iniciar,
                                             TBEOperacionTavorix& op, bool confirmar,
                                             int intentos) {
    for (;; --intentos) {
        ComprobarDetener();
        auto id = iniciar();
        if (!id && (!id.SinRespuesta() || intentos <= 0)) return id;  // a refusal is final
        if (!id) continue;
        if (confirmar) op.OperationId = *id;
        if (eventos_.OnRegistrar) eventos_.OnRegistrar(op);
        if (!confirmar) return id;
        auto confirmado = cliente_.DoAcknowledgeOperation(*id);
        if (confirmado) return id;
        op.OperationId = -1;
        if (intentos <= 0) return confirmado.Error();
    }
}

void OperationRunner::GetStateOperation(int32_t id, TBEOperacionTavorix& op) {
    resuelta_ = false;
    op.OperationId = id;
    EsperarFinOperacion(op);
}

std::optional<int32_t> OperationRunner::BuscarOperacionIniciada(
    const TBEOperacionTavorix& op, const std::function<bool(int32_t)>& yaRespondida) {
    const auto operacion = OperacionDispositivo(op.TipoEfectivo(), op.DeBilletes);
    auto envio = BuscarEnvio(std::string(operacion.Nombre));
    if (!envio || envio->forma == TEnvioDispositivo::Cierre ||
        envio->forma == TEnvioDispositivo::Niveles)
        return std::nullopt;
    auto esDeEsta = [&](int32_t id) {
        if (yaRespondida && yaRespondida(id)) return false;
        auto info = cliente_.GetInfoOperation(id);
        return info && info->PosId == cliente_.NombreTerminal() &&
               info->Tipo == envio->operacion.Tipo && Abs(info->Importe) == Abs(op.Request.Importe);
    };
    if (auto enCurso = cliente_.AskOperationExecuting();
        enCurso && *enCurso > 0 && esDeEsta(*enCurso)) {
        cliente_.DoAcknowledgeOperation(*enCurso);  // the one it may have missed
        return *enCurso;
    }
    auto pendientes = cliente_.GetTransactionsFromTavorix();
    if (!pendientes) return std::nullopt;
    std::optional<int32_t> encontrada;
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
    auto posible =
        cliente_.GetIsPosiblePagarPiezas(TBLHttpClientTavorix::GetJSONPiezasPago(JSONPiezas));
    if (!posible.ValorO(false)) {
        MSGError = "Pago no disponible";
        return false;
    }
    SendOperacion(std::string(kPagoPorPiezas), op);
    if (resuelta_) MarcarImportada(op.OperationId);
    MSGError = op.Response.MensajeError;
    return MSGError.empty();
}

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
        if (++otras == 10) return false;
        Esperar(pausas_.Ejecucion);
    }
}

void OperationRunner::EsperarFinOperacion(TBEOperacionTavorix& op) {
    TPausaCreciente pausa(pausas_.Maxima);
    bool cancelada = false, anticipadaHecha = false, anticipadaEsperada = false;
    // "I" (unknown) answers are spread out and must last: a restarting device forgets its
    // operations for a while.
    int estadosI = 0;
    auto primerI = std::chrono::steady_clock::time_point::min();  // min: not in an "I" run
    TPausaCreciente pausaI(pausas_.Maxima);
    const auto criterios = Criterios();
    const bool venta = EsVenta(op.Tipo);
    for (;;) {
        ComprobarDetener();
        auto info = cliente_.GetInfoOperation(op.OperationId);
        if (!info) {
            Esperar(pausa.Siguiente());
            continue;
        }
        pausa.Reiniciar();
        cancelada = cancelada || info->Canceled;
        if (eventos_.OnShowProgressOperation)
            eventos_.OnShowProgressOperation(info->Importe, info->ImporteIn, info->ImporteOut,
                                             info->EstadoMonedero, info->EstadoBilletero);
        if (venta && op.Request.Importe > 0 && criterios.RespuestaAlSuperarTotal &&
            VentaPagada(op.Request.Importe, *info) && info->EstadoValidadorMonedas != 4 &&
            info->EstadoBilletero != 4 && !anticipadaHecha && !cancelada) {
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
        if (info->State == "F" && info->EstadoBilletero != 11) {
            RellenarRespuesta(*info, cancelada, criterios, moneda_, op);
            resuelta_ = true;
            return;
        }
        if (info->State != "I") {
            primerI = std::chrono::steady_clock::time_point::min();
            estadosI = 0;
            pausaI.Reiniciar();
            Esperar(pausas_.Sondeo);
            continue;
        }
        if (primerI == std::chrono::steady_clock::time_point::min())
            primerI = std::chrono::steady_clock::now();
        if (++estadosI >= 20 &&
            std::chrono::steady_clock::now() - primerI >= pausas_.OperacionDesconocida)
            return Fallo(op, "La operación no existe");
        Esperar(pausaI.Siguiente());
    }
}

void OperationRunner::SendOperacionCierre(TBEOperacionTavorix& op) {
    auto id = Iniciar(
        [&] {
            auto lote = cliente_.StartBach();
            if (lote) op.UrlProgreso = cliente_.UrlCierre(*lote);
            return lote;
        },
        op, false, 3);
    if (!id) return Fallo(op, id.Error().Texto);
    if (eventos_.OnShowProgress)
        eventos_.OnShowProgress(op.UrlProgreso, op.EnPrimerPlano, false, false);
    for (;;) {
        ComprobarDetener();
        auto lote = cliente_.GetInfoBatch(*id);
        if (!lote) {
            platform::Diagnostic("Estado del cierre " + std::to_string(*id) + ": " +
                                 lote.Error().Texto);
            Fallo(op, "No se ha podido consultar el estado del cierre");
            break;
        }
        if (lote->State == "F") {
            op.Response.ImporteOut = lote->ImporteOut;
            op.Response.PiezasOperacion = PiezasDeOperacion(lote->Pieces);
            op.Response.NivelesOperacion = NivelesDeOperacion(lote->Pieces, moneda_);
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
    for (const auto& p : r.Piezas) r.ImporteIn += p.NivelCassette * p.Valor;
    r.Resultado = RO::roOK;
}

TMarcado OperationRunner::MarcarImportada(int32_t id) {
    constexpr int kIntentos = 5;
    TPausaCreciente pausa(pausas_.Maxima);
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
