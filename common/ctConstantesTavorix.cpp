#include "common/ctConstantesTavorix.h"

#include <array>

namespace {
using T = TTipoOperacionTavorix;

constexpr std::array<TInfoTipoOperacion, kNumTiposOperacion> kTipos{{
    {T::toNoDefinida, "", "", false, "", ""},
    {T::toVenta, "V", "V", false, "Sell", "VentaResponse"},
    {T::toPago, "P", "P", true, "Pay", "PagoResponse"},
    {T::toCambioManual, "CT", "C", true, "ChangeManual", "CambioResponse"},
    {T::toCarga, "L", "L", true, "Load", "CargaResponse"},
    {T::toRetirarCassette, "U", "U", true, "WithdrawCassetteCoins", "RetirarCassetteResponse"},
    {T::toCargaRetirada, "S", "S", true, "", "CargaRetiradaResponse"},
    {T::toTotalNivelPorPieza, "I", "I", false, "AskLevels", "NivelesResponse"},
    {T::toCambioAutomatico, "", "T", true, "ChangeAutomatic", "CambioResponse"},
    {T::toCierre, "Z", "Z", true, "closingCash", "CierreResponse"},
    {T::toTraspasarACassette, "N", "N", false, "TransferBills", "EnvioResponse"},
    {T::toConfigPiezasEfectivo, "", "", false, "", ""},
    {T::toConfigAlertas, "", "", false, "", ""},
    {T::toConsultaMovimientos, "", "D", false, "", ""},
    {T::toMenuTavorix, "M", "", false, "", ""},
    {T::toCargarLogsYMasOpciones, "", "", false, "", ""},
    {T::toImprimirTestComprobante, "", "", false, "", ""},
    {T::toRecargarConfiguracion, "", "", false, "", ""},
    {T::toRetirada, "R", "R", true, "Unload", "RetiradaResponse"},
    {T::toPagoCambioNoDisponible, "", "P", false, "", ""},
    {T::toConsultaEfectivo, "", "", false, "", ""},
    {T::toVentaPendiente, "B", "B", false, "", "VentaResponse"},
    {T::toIngreso, "G", "G", false, "Charge", "IngresoResponse"},
    {T::toFianza, "", "", false, "", ""},
    {T::toIngresoImporte, "E", "E", false, "ChargeByAmount", "IngresoImporteResponse"},
    {T::toCambioNoDisponible, "", "H", false, "", "CambioNoDisponibleResponse"},
    {T::toCambioPredefinido, "", "", false, "", ""},
    {T::toControlFirma, "W", "W", false, "", "ControlFirma"},
    {T::toDescuadreNiveles, "", "", false, "", ""},
    {T::toDescuadre, "", "", false, "", ""},
}};

constexpr bool OrdinalsMatch() {
    for (size_t i = 0; i < kTipos.size(); ++i)
        if (static_cast<size_t>(kTipos[i].Tipo) != i) return false;
    return true;
}
static_assert(OrdinalsMatch(), "the kinds table must be in ordinal order");
}  // namespace

const TInfoTipoOperacion& InfoTipo(TTipoOperacionTavorix tipo) {
    auto i = static_cast<size_t>(tipo);
    return i < kTipos.size() ? kTipos[i] : kTipos[0];
}

TTipoOperacionTavorix TipoPorLetra(char letra) {
    for (const auto& info : kTipos)
        if (info.LetrasPeticion.find(letra) != std::string_view::npos) return info.Tipo;
    return T::toNoDefinida;
}

std::optional<TTipoOperacionTavorix> TipoPorOrdinal(int64_t ordinal) {
    if (ordinal < 0 || ordinal >= kNumTiposOperacion) return std::nullopt;
    return static_cast<TTipoOperacionTavorix>(ordinal);
}
