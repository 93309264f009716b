/*
 * Turns the device's report on an ended operation into the POS response. RellenarRespuesta copies
 * the amounts. It adjusts a sale's amounts unless sales are answered on reaching their total, then
 * lists the pieces that moved and the finishing level of each denomination. Last, it either
 * accepts the device's figures as they are or judges OK/KO from the amounts by operation kind.
 * Amounts are compared as int64_t, so taking the absolute value of an int32_t amount cannot
 * overflow.
 */
#include "link/device/ResultJudge.h"

#include <algorithm>

using T = TTipoOperacionTavorix;
using RO = TResultadoOperacion;

namespace {

int64_t Abs(int64_t v) {
    return v < 0 ? -v : v;
}

// Only the text "1" maps to tpBillete; any other text, empty included, maps to tpMoneda.
TTipoPiezaTavorix TipoPieza(const std::string& tipo) {
    return tipo == "1" ? TTipoPiezaTavorix::tpBillete : TTipoPiezaTavorix::tpMoneda;
}

}  // namespace

TPiezasOperacion PiezasDeOperacion(const std::vector<TPiezaOperacion>& piezas) {
    TPiezasOperacion resultado;
    for (const auto& p : piezas) {
        // A piece can add two entries, one to Entradas for its UnitsIn and one to Salidas for its
        // UnitsOut. Zero or negative units add nothing, so UnitsIn 2 with UnitsOut 0 gives one
        // entry of Cantidad 2.
        for (auto [unidades, lista] : {std::pair{p.UnitsIn, &resultado.Entradas},
                                       std::pair{p.UnitsOut, &resultado.Salidas}}) {
            if (unidades <= 0) continue;
            TBEPiezaTavorix pieza(p.VAlor, TipoPieza(p.Tipo));
            pieza.Cantidad = unidades;
            lista->push_back(pieza);
        }
    }
    return resultado;
}

std::vector<TBEPiezaTavorix> NivelesDeOperacion(const std::vector<TPiezaOperacion>& piezas,
                                                const std::vector<TPieceCurrency>& moneda) {
    std::vector<TBEPiezaTavorix> niveles;
    for (const auto& denominacion : moneda) {
        // The currency's numeric Tipo is compared as text with the piece's Tipo (1 against "1").
        // The first matching piece is used.
        std::string tipo = std::to_string(denominacion.Tipo);
        auto p = std::find_if(piezas.begin(), piezas.end(), [&](const TPiezaOperacion& x) {
            return x.VAlor == denominacion.Value && x.Tipo == tipo;
        });
        TBEPiezaTavorix nivel(denominacion.Value,
                              static_cast<TTipoPiezaTavorix>(denominacion.Tipo));
        if (p != piezas.end()) {
            nivel.NivelReciclador = p->FinishLevelRecycler;
            nivel.NivelCassette = p->FinishLevelCasete;
        }
        // For example, recycler 10 and cassette 5 give Cantidad 15.
        nivel.Cantidad = nivel.NivelReciclador + nivel.NivelCassette;
        niveles.push_back(nivel);
    }
    return niveles;
}

bool VentaPagada(int64_t importe, const TInfoOperationTavorix& info) {
    int64_t in = info.ImporteIn, r = info.ValorRedondeado;
    // Rounding counts toward payment: importe 1000, in 990 and r -10 give 10 + 990 = 1000, so the
    // sale is paid.
    return in >= importe || Abs(r) + in >= importe || (in == 0 && r < 0 && Abs(r) == importe);
}

void RellenarRespuesta(const TInfoOperationTavorix& info, bool cancelada,
                       const TCriteriosRespuesta& criterios,
                       const std::vector<TPieceCurrency>& moneda, TBEOperacionTavorix& op) {
    auto& r = op.Response;
    r.ImporteIn = info.ImporteIn;
    r.ImporteOut = info.ImporteOut;
    r.IsCanceled = cancelada;
    // Adjusted only for a sale (as EsVenta decides) with a positive amount, and only while sales
    // wait for their end.
    if (EsVenta(op.Tipo) && op.Request.Importe > 0 && !criterios.RespuestaAlSuperarTotal)
        AjustarImportesVenta(info, op);
    r.PiezasOperacion = PiezasDeOperacion(info.Pieces);
    r.NivelesOperacion = NivelesDeOperacion(info.Pieces, moneda);
    r.ImporteOperacionRedondeado = info.ImporteOperacionRedondeado;
    r.CambioNoDisponible = info.ImporteCambioNoDisponible != 0;
    // Any nonzero amount sets the flag; the amount is divided by 100, so 250 becomes 2.5.
    r.ImporteCambioNoDisponible = info.ImporteCambioNoDisponible / 100.0;
    r.ImporteRedondeado = info.ValorRedondeado;
    if (criterios.RespuestasNativas) {
        GenerarRespuestaNativaWebservice(info, op);
    } else {
        GenerarRespuestaEnFuncionImportes(op);
    }
}

void AjustarImportesVenta(const TInfoOperationTavorix& info, TBEOperacionTavorix& op) {
    const int64_t I = op.Request.Importe, in = info.ImporteIn, out = Abs(info.ImporteOut),
                  r = info.ValorRedondeado;
    // Examples with I 1000. In 995 and r 5 report in as 1000. In 1200, out 205 and r 5 report out
    // as -200. In 1005, out 0 and r 5 report out as 5.
    if (in < I) {
        if (Abs(r) + in == I) op.Response.ImporteIn = static_cast<int32_t>(I);
    } else if (in > I && out > 0) {
        if (out > in - I && Abs(r) > 0 && Abs(r) + (in - I) == out)
            op.Response.ImporteOut = static_cast<int32_t>(-(in - I));
    } else if (in > I && out == 0) {
        if (r > 0 && in - r == I) op.Response.ImporteOut = static_cast<int32_t>(r);
    }
}

void GenerarRespuestaNativaWebservice(const TInfoOperationTavorix& info, TBEOperacionTavorix& op) {
    // Replaces the requested amount with the device's own and reports both amounts as positive.
    op.Request.Importe = info.Importe;
    op.Response.Resultado = RO::roOK;
    op.Response.ImporteIn = static_cast<int32_t>(Abs(op.Response.ImporteIn));
    op.Response.ImporteOut = static_cast<int32_t>(Abs(op.Response.ImporteOut));
}

void GenerarRespuestaEnFuncionImportes(TBEOperacionTavorix& op) {
    auto& r = op.Response;
    const int64_t I = op.Request.Importe;
    // OK only when the absolute amount out equals the expected one; out is made positive either
    // way.
    auto pagoExacto = [&](int64_t esperado) {
        r.Resultado = esperado == Abs(r.ImporteOut) ? RO::roOK : RO::roKO;
        r.ImporteOut = static_cast<int32_t>(Abs(r.ImporteOut));
    };
    switch (op.Tipo) {
        case T::toPago:
            return pagoExacto(Abs(I));
        case T::toCambioManual:
        case T::toCambioAutomatico:
            // A change must give out exactly what came in.
            return pagoExacto(Abs(r.ImporteIn));
        case T::toCarga:
        case T::toRetirada:
        case T::toRetirarCassette:
        case T::toIngreso:
        case T::toTraspasarACassette:
            r.Resultado = RO::roOK;
            return;
        case T::toVenta:
        case T::toIngresoImporte:
            break;
        default:
            r.Resultado = RO::roKO;
            return;
    }
    if (I < 0) {
        // A negative sale or charge pays the amount out: judged as the payment it runs as.
        pagoExacto(Abs(I));
    } else {
        const int64_t in = r.ImporteIn, out = r.ImporteOut, OR = r.ImporteOperacionRedondeado,
                      r2 = r.ImporteRedondeado;
        auto ok = [&] { r.Resultado = RO::roOK; };
        // Checked in order with I 1000. In 1500 and out 500 net to 1000, which is OK. In 500 below
        // a rounded amount of 1000 with out 500 means all was returned: KO, both zeroed. In 500
        // with out 0: KO, in shown as -500. In 995 with rounding 5 makes 1000: OK.
        if (Abs(in) - Abs(out) == Abs(I)) {
            ok();
        } else if (Abs(in) < Abs(OR) && Abs(in) == Abs(out)) {
            r.Resultado = RO::roKO;
            r.ImporteIn = r.ImporteOut = 0;
        } else if (Abs(in) < Abs(OR)) {
            r.Resultado = RO::roKO;
            r.ImporteIn = static_cast<int32_t>(-Abs(in));
        } else if (r2 != 0 && (in - Abs(r2) == I || in + Abs(r2) == I)) {
            ok();
        } else if (r2 != 0 && out != 0 &&
                   (in + Abs(r2) - Abs(out) == I || in - Abs(out) - Abs(r2) == I)) {
            ok();
        } else {
            r.Resultado = RO::roKO;
            if (Abs(in) == Abs(out)) r.ImporteIn = r.ImporteOut = 0;
        }
    }
    if (r.Resultado == RO::roOK) {
        // For example, I 1000 with a rounded amount of 995 sets both flags.
        r.CambioRedondeado = I != r.ImporteOperacionRedondeado;
        r.RedondeadoFavorCliente = r.ImporteOperacionRedondeado < I;
    }
}
