/*
 * Holds one constant row per operation kind and the lookups the program runs on it. The rows are
 * in ordinal order, which is checked at compile time, so InfoTipo is a bounds-checked array read
 * that falls back to the undefined row. TipoPorLetra, TipoImportado and OperacionDispositivo read
 * the same rows to map request letters, the device's history type numbers and the bills variant to
 * a kind or a device operation. Everything here is constexpr data with no state, so these
 * functions need no order of calls.
 */
#include "common/ctConstantesTavorix.h"

namespace {
using T = TTipoOperacionTavorix;
using E = TEnvioDispositivo;
using P = TParametrosDispositivo;
using M = TMarcaOcupado;

// One row per kind, in ordinal order. Columns: kind, request letters, journal letter, amount
// line, permission, sale, busy marker, permission positions (coins, bills), how it is sent,
// parameters, device operation, its bills variant, imported device types, response element,
// name (in the metrics).
// clang-format off
constexpr std::array<TInfoTipoOperacion, kNumTiposOperacion> kTipos{{
    {T::toNoDefinida,              "",   "",  false, false, false, M::Nunca,        0,  0,  E::Ninguno,           P::Ninguno,         {},                            {},                            {},               "",                           "unknown"},
    {T::toVenta,                   "V",  "V", true , false, true , M::SiAutomatica, 4,  4,  E::Operacion,         P::Importe,         {"Sell", 4},                   {},                            {4},              "VentaResponse",              "sale"},
    {T::toPago,                    "P",  "P", true , true , false, M::Nunca,        6,  6,  E::Operacion,         P::ImporteAbsoluto, {"Pay", 3},                    {},                            {3},              "PagoResponse",               "payment"},
    {T::toCambioManual,            "CT", "C", false, true , false, M::Nunca,        31, 31, E::Operacion,         P::Ninguno,         {"ChangeManual", 18},          {},                            {18},             "CambioResponse",             "manual_change"},
    {T::toCarga,                   "L",  "L", false, true , false, M::Nunca,        5,  5,  E::Operacion,         P::Ninguno,         {"Load", 1},                   {},                            {1},              "CargaResponse",              "load"},
    {T::toRetirarCassette,         "U",  "U", false, true , false, M::Nunca,        21, 14, E::Operacion,         P::Ninguno,         {"WithdrawCassetteCoins", 11}, {"WithdrawCassetteBills", 10}, {10, 11, 33, 34}, "RetirarCassetteResponse",    "cassette_removal"},
    {T::toCargaRetirada,           "S",  "S", false, true , false, M::Nunca,        0,  0,  E::Ninguno,           P::Ninguno,         {},                            {},                            {},               "CargaRetiradaResponse",      "load_withdrawal"},
    {T::toTotalNivelPorPieza,      "I",  "I", false, false, false, M::Nunca,        0,  0,  E::Niveles,           P::Ninguno,         {"AskLevels", 0},              {},                            {},               "NivelesResponse",            "levels"},
    {T::toCambioAutomatico,        "",   "T", false, true , false, M::Nunca,        31, 31, E::Operacion,         P::Ninguno,         {"ChangeAutomatic", 19},       {},                            {19},             "CambioResponse",             "automatic_change"},
    {T::toCierre,                  "Z",  "Z", false, true , false, M::Nunca,        39, 39, E::Cierre,            P::Ninguno,         {"closingCash", 35},           {},                            {},               "CierreResponse",             "closing"},
    {T::toTraspasarACassette,      "N",  "N", false, false, false, M::Nunca,        0,  0,  E::OperacionDescarga, P::Ninguno,         {"TransferBills", 8},          {},                            {8, 32},          "EnvioResponse",              "transfer_to_cassette"},
    {T::toConfigPiezasEfectivo,    "",   "",  false, false, false, M::Nunca,        0,  0,  E::Ninguno,           P::Ninguno,         {},                            {},                            {},               "",                           "cash_pieces_setup"},
    {T::toConfigAlertas,           "",   "",  false, false, false, M::Nunca,        0,  0,  E::Ninguno,           P::Ninguno,         {},                            {},                            {},               "",                           "alerts_setup"},
    {T::toConsultaMovimientos,     "",   "D", false, false, false, M::Nunca,        0,  0,  E::Ninguno,           P::Ninguno,         {},                            {},                            {},               "",                           "movements_query"},
    {T::toMenuTavorix,             "M",  "",  false, false, false, M::Nunca,        0,  0,  E::Ninguno,           P::Ninguno,         {},                            {},                            {},               "",                           "menu"},
    {T::toCargarLogsYMasOpciones,  "",   "",  false, false, false, M::Nunca,        0,  0,  E::Ninguno,           P::Ninguno,         {},                            {},                            {},               "",                           "logs_and_options"},
    {T::toImprimirTestComprobante, "",   "",  false, false, false, M::Nunca,        0,  0,  E::Ninguno,           P::Ninguno,         {},                            {},                            {},               "",                           "test_receipt"},
    {T::toRecargarConfiguracion,   "",   "",  false, false, false, M::Nunca,        0,  0,  E::Ninguno,           P::Ninguno,         {},                            {},                            {},               "",                           "settings_reload"},
    {T::toRetirada,                "R",  "R", false, true , false, M::Nunca,        7,  7,  E::OperacionDescarga, P::Ninguno,         {"Unload", 2},                 {},                            {2},              "RetiradaResponse",           "withdrawal"},
    {T::toPagoCambioNoDisponible,  "",   "P", false, false, false, M::Nunca,        0,  0,  E::Ninguno,           P::Ninguno,         {},                            {},                            {},               "",                           "unavailable_change_payment"},
    {T::toConsultaEfectivo,        "",   "",  false, false, false, M::Nunca,        0,  0,  E::Ninguno,           P::Ninguno,         {},                            {},                            {},               "",                           "cash_query"},
    {T::toVentaPendiente,          "B",  "B", true , false, true , M::SiAutomatica, 0,  0,  E::Ninguno,           P::Ninguno,         {},                            {},                            {},               "VentaResponse",              "pending_sale"},
    {T::toIngreso,                 "G",  "G", false, false, false, M::Nunca,        29, 29, E::Operacion,         P::Ninguno,         {"Charge", 16},                {},                            {16},             "IngresoResponse",            "charge"},
    {T::toFianza,                  "",   "",  false, false, false, M::Nunca,        0,  0,  E::Ninguno,           P::Ninguno,         {},                            {},                            {},               "",                           "deposit"},
    {T::toIngresoImporte,          "E",  "E", true , false, true , M::SiAutomatica, 30, 30, E::Operacion,         P::Importe,         {"ChargeByAmount", 17},        {},                            {17},             "IngresoImporteResponse",     "charge_by_amount"},
    {T::toCambioNoDisponible,      "",   "H", false, false, false, M::Siempre,      0,  0,  E::Ninguno,           P::Ninguno,         {},                            {},                            {},               "CambioNoDisponibleResponse", "unavailable_change"},
    {T::toCambioPredefinido,       "",   "",  false, false, false, M::Nunca,        0,  0,  E::Ninguno,           P::Ninguno,         {},                            {},                            {},               "",                           "preset_change"},
    {T::toControlFirma,            "W",  "W", false, false, false, M::Nunca,        0,  0,  E::Ninguno,           P::Ninguno,         {},                            {},                            {},               "ControlFirma",               "signature_check"},
    {T::toDescuadreNiveles,        "",   "",  false, false, false, M::Nunca,        0,  0,  E::Ninguno,           P::Ninguno,         {},                            {},                            {-2},             "",                           "levels_mismatch"},
    {T::toDescuadre,               "",   "",  false, false, false, M::Nunca,        0,  0,  E::Ninguno,           P::Ninguno,         {},                            {},                            {-1},             "",                           "mismatch"},
}};
// clang-format on

constexpr bool OrdinalsMatch() {
    // Compares each row's Tipo with its position; for example, row 5 must hold toRetirarCassette,
    // whose ordinal is 5.
    for (size_t i = 0; i < kTipos.size(); ++i)
        if (static_cast<size_t>(kTipos[i].Tipo) != i) return false;
    return true;
}
// Fails the build when a row is out of place. Raising kNumTiposOperacion without adding a row
// fails it too: the missing rows are value-initialized with Tipo 0, which does not match their
// index. One row too many does not compile at all.
static_assert(OrdinalsMatch(), "the kinds table must be in ordinal order");
}  // namespace

// Row i is the kind with ordinal i.
const std::array<TInfoTipoOperacion, kNumTiposOperacion>& TablaTipos() {
    return kTipos;
}

// Reads the row at the kind's ordinal; the static_assert above makes that the kind's own row.
const TInfoTipoOperacion& InfoTipo(TTipoOperacionTavorix tipo) {
    auto i = static_cast<size_t>(tipo);
    // An ordinal outside 0 to 29, such as one cast from a stored number, gets the toNoDefinida
    // row, with empty texts, no permission and E::Ninguno. A negative ordinal becomes a huge
    // size_t and lands there too. For example, toPago, ordinal 2, reads the row with letter "P"
    // and operation Pay, type 3.
    return i < kTipos.size() ? kTipos[i] : kTipos[0];
}

// Returns the first row whose request letters contain `letra`: 'C' and 'T' both give
// toCambioManual ("CT"), and 'V' gives toVenta. Rows with empty letters never match, because find
// on an empty view returns npos. Each letter appears in one row only, so the scan order matters
// only if a letter is ever listed twice.
TTipoOperacionTavorix TipoPorLetra(char letra) {
    for (const auto& info : kTipos)
        if (info.LetrasPeticion.find(letra) != std::string_view::npos) return info.Tipo;
    // The search is case-sensitive, so 'v' and any unlisted character end here.
    return T::toNoDefinida;
}

// Checks the range before the cast, because casting an out-of-range number would give an enum
// value with no row.
std::optional<TTipoOperacionTavorix> TipoPorOrdinal(int64_t ordinal) {
    // Valid ordinals are 0 to 29: 29 gives toDescuadre, while 30 and -1 give nullopt. 0 is in
    // range and gives toNoDefinida, not nullopt.
    if (ordinal < 0 || ordinal >= kNumTiposOperacion) return std::nullopt;
    return static_cast<TTipoOperacionTavorix>(ordinal);
}

// Scans all four slots of every row and returns the first row holding the device type: 33 and 10
// give toRetirarCassette, 4 gives toVenta, -1 gives toDescuadre and -2 gives toDescuadreNiveles.
std::optional<TTipoOperacionTavorix> TipoImportado(int32_t tipoDispositivo) {
    // Rejects 0 first. Rows list fewer than four types and fill the rest with 0, so without this
    // check 0 would match the toNoDefinida row, whose slots are all 0.
    if (tipoDispositivo == 0) return std::nullopt;
    for (const auto& info : kTipos)
        for (int32_t t : info.TiposImportados)
            if (t == tipoDispositivo) return info.Tipo;
    // A type that no row lists, such as 5, is not imported.
    return std::nullopt;
}

// Goes through InfoTipo, so an unknown kind yields an empty name and Tipo -1, the
// TOperacionDispositivo default.
TOperacionDispositivo OperacionDispositivo(TTipoOperacionTavorix tipo, bool deBilletes) {
    const auto& info = InfoTipo(tipo);
    // Uses the bills variant only when it is asked for and the row names one. toRetirarCassette
    // with deBilletes gives WithdrawCassetteBills, type 10, and without it gives
    // WithdrawCassetteCoins, type 11. toCarga gives Load, type 1, either way.
    return deBilletes && !info.OperacionBilletes.Nombre.empty() ? info.OperacionBilletes
                                                                : info.Operacion;
}
