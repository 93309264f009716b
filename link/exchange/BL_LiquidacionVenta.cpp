// Sale settlement: the early sale reply, the end of a sale answered early, and the import of
// operations made on the machine's own screen.
#include <cstdlib>
#include <optional>

#include "link/exchange/BL_ThreadFiles.h"

using T = TTipoOperacionTavorix;
using RO = TResultadoOperacion;

namespace {

int32_t Abs32(int32_t v) {
    return static_cast<int32_t>(std::abs(int64_t{v}));
}

}  // namespace

void TBLThreadFiles::RespuestaVentaAnticipada(const TVentaPagada& venta) {
    // Once per sale, also when recovery follows a sale answered early before an interruption.
    if (!operacion_ || respuestaAnticipadaHecha_) return;
    const int32_t importeOp = venta.ImporteOperacion, importeIn = venta.ImporteIn,
                  valorRedondeado = venta.ValorRedondeado;
    TBEOperacionTavorix copia;
    copia.Assign(*operacion_);
    copia.Response = TBEOperacionTavorixResponse{};
    copia.Response.Resultado = RO::roOK;
    copia.Request.Importe = importeOp;
    copia.Response.ImporteIn = importeIn;
    copia.IdMonedaPrincipal = idMonedaPrincipal_;
    if (config_->UsarRespuestasNativasWS()) {
        copia.Response.ImporteOut = importeIn - importeOp;
    } else if (valorRedondeado < 0) {
        copia.Response.ImporteIn = importeOp;
        copia.Response.ImporteOut = 0;
    } else {
        copia.Response.ImporteOut = importeIn - importeOp;
    }
    copia.Response.ImporteRedondeado = valorRedondeado;
    copia.Response.PiezasOperacion = venta.Piezas;
    copia.Response.NivelesOperacion = venta.Niveles;
    // Recorded with the delivery, with the rounding its journals book, so that recovery owes
    // only the settlement.
    registro_.RespuestaAnticipada = true;
    auto generar = [&] { registro_.RedondeoAnotado = generador_.GenerarRespuesta(copia); };
    if (EntregarRegistrado(generar, false) == TEntrega::NoPreparada) {
        registro_.RespuestaAnticipada = false;  // the whole reply comes at the end
        registro_.RedondeoAnotado = 0;
        return;
    }
    respuestaAnticipadaHecha_ = true;
}

int32_t TBLThreadFiles::RedondeoAnotado() const {
    return respuestaAnticipadaHecha_ ? registro_.RedondeoAnotado : 0;
}

void TBLThreadFiles::ResponderFinVenta(TBEOperacionTavorix& op) {
    const auto& r = op.Response;
    bool cambioCorto = !r.IsCanceled && r.CambioNoDisponible && r.ImporteIn >= op.Request.Importe;
    bool nativas = config_->UsarRespuestasNativasWS();
    if (cambioCorto && (nativas || r.Resultado != RO::roOK)) {
        op.Tipo = T::toCambioNoDisponible;
        BorrarMarcaVenta();
        generador_.GenerarRespuesta(op);
        return;
    }
    // Without native amounts an ended sale was answered early; one that was never answered
    // early gets its reply now, so the POS always has one. The early reply booked the
    // rounding it knew: only a change of it is booked now.
    if (!nativas && r.Resultado == RO::roOK && respuestaAnticipadaHecha_) {
        if (Abs32(r.ImporteOut) > 0)
            generador_.AnotarRedondeo(int64_t{r.ImporteRedondeado} - RedondeoAnotado());
        return;
    }
    BorrarMarcaVenta();
    generador_.GenerarRespuesta(op, RedondeoAnotado());
}

void TBLThreadFiles::ImportarOperaciones() {
    auto ids = cliente_->GetTransactionsFromTavorix();
    if (!ids) return;  // asked again next cycle
    // The journals are recorded like a request's answer: the in-progress folder must be usable.
    if (ids->empty() || !EnCursoUtilizable()) return;
    for (int32_t id : *ids) {
        if (Parar()) return;
        ImportarOperacion(id);
    }
}

void TBLThreadFiles::ImportarOperacion(int32_t id) {
    // Answered already: only its marking may still be owed.
    if (auto marca = marcas_.Buscar(id)) {
        if (*marca == ImportMarks::Estado::Pendiente) MarcarTrasRespuesta(id);
        return;
    }
    auto info = cliente_->GetInfoOperation(id);
    if (!info) return;  // not marked: offered again
    auto tipo = TipoImportado(info->Tipo);
    if (info->State == "F" && tipo) {
        TBEOperacionTavorix op(*tipo, TTipoEjecucion::teManual, info->Importe);
        op.EsImportada = true;
        op.OperationId = id;
        op.IdMonedaPrincipal = idMonedaPrincipal_;
        auto& r = op.Response;
        std::optional<TBEOperacionTavorix> cambioNoDisponible;
        bool escribir = true;
        if (EsVenta(*tipo)) {
            r.ImporteOperacionRedondeado = info->Importe;
            if (Abs32(info->ImporteIn) < Abs32(info->Importe)) {
                r.ImporteIn = -info->ImporteIn;
            } else {
                r.ImporteIn = info->Importe;
                if (info->ImporteCambioNoDisponible != 0) {
                    cambioNoDisponible.emplace(T::toCambioNoDisponible, TTipoEjecucion::teManual,
                                               0);
                    cambioNoDisponible->EsImportada = true;
                    cambioNoDisponible->OperationId = id;
                    cambioNoDisponible->IdMonedaPrincipal = idMonedaPrincipal_;
                    cambioNoDisponible->Response.ImporteIn = info->ImporteCambioNoDisponible;
                }
            }
            r.ImporteOut = 0;
        } else if (*tipo == T::toDescuadreNiveles || *tipo == T::toDescuadre) {
            int64_t d = int64_t{info->ImporteIn} - std::abs(int64_t{info->ImporteOut});
            escribir = info->ImporteIn != info->ImporteOut;
            op.Tipo = d <= 0 ? T::toRetirada : T::toCarga;
            (d <= 0 ? r.ImporteOut : r.ImporteIn) = static_cast<int32_t>(std::abs(d));
            op.Request.Importe = static_cast<int32_t>(std::abs(d));
        } else {
            op.ImporteCambioNoDisponible = info->ImporteCambioNoDisponible;
            r.ImporteIn = Abs32(info->ImporteIn);
            r.ImporteOut = Abs32(info->ImporteOut);
        }
        if (escribir) {
            // A level correction has no pieces of its own and keeps its computed amounts.
            bool descuadre = *tipo == T::toDescuadreNiveles || *tipo == T::toDescuadre;
            if (!descuadre) {
                r.PiezasOperacion = PiezasDeOperacion(info->Pieces);
                r.NivelesOperacion = NivelesDeOperacion(info->Pieces, ejecutor_->Moneda());
            }
            if (config_->UsarRespuestasNativasWS() && !descuadre) {
                GenerarRespuestaNativaWebservice(*info, op);
            } else {
                GenerarRespuestaEnFuncionImportes(op);
            }
            registro_ = op.RegistroEnCurso();
            registro_.OperationId = id;
            auto entrega = EntregarRegistrado(
                [&] {
                    generador_.GenerarRespuesta(op);
                    if (cambioNoDisponible) generador_.GenerarRespuesta(*cambioNoDisponible);
                },
                true);
            if (entrega == TEntrega::NoPreparada) return;  // offered again next cycle
            if (entrega == TEntrega::Preparada) return;    // recovery puts it in place
        }
    }
    MarcarTrasRespuesta(id);
    VaciarEnCurso();
}
