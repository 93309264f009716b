#pragma once
// Enumerations shared by the whole link program. Ordinals are fixed: they are written
// into files and compared numerically.
#include <cstdint>
#include <optional>
#include <string_view>

enum class TTipoFicheroTavorix : int32_t {
    tfNoDefinido = 0,
    tfTavorix = 1,
    tfTxt = 2,
    tfCsv = 3,
    tfXml = 4
};

enum class TResultadoOperacion : int32_t { roNoDefinido = 0, roOK = 1, roKO = 2 };

enum class TTipoEjecucion : int32_t { teManual = 0, teAutomatica = 1, teAutomaticaPrimerPlano = 2 };

enum class TTipoPiezaTavorix : int32_t { tpMoneda = 0, tpBillete = 1 };

enum class TTipoRetirada : int32_t { trMoneda = 0, trBillete = 1, trNone = 2 };

enum class TOpcionMenu : int32_t {
    tmnNone = 0,
    tmnConfigurar = 1,
    tmnSalir = 2,
    tmnMenuTavorix = 3
};

enum class TTipoOperacionTavorix : int32_t {
    toNoDefinida = 0,
    toVenta = 1,
    toPago = 2,
    toCambioManual = 3,
    toCarga = 4,
    toRetirarCassette = 5,
    toCargaRetirada = 6,
    toTotalNivelPorPieza = 7,
    toCambioAutomatico = 8,
    toCierre = 9,
    toTraspasarACassette = 10,
    toConfigPiezasEfectivo = 11,
    toConfigAlertas = 12,
    toConsultaMovimientos = 13,
    toMenuTavorix = 14,
    toCargarLogsYMasOpciones = 15,
    toImprimirTestComprobante = 16,
    toRecargarConfiguracion = 17,
    toRetirada = 18,
    toPagoCambioNoDisponible = 19,
    toConsultaEfectivo = 20,
    toVentaPendiente = 21,
    toIngreso = 22,
    toFianza = 23,
    toIngresoImporte = 24,
    toCambioNoDisponible = 25,
    toCambioPredefinido = 26,
    toControlFirma = 27,
    toDescuadreNiveles = 28,
    toDescuadre = 29,
};

inline constexpr int32_t kNumTiposOperacion = 30;

// What each kind means to the rest of the program. Empty texts mean "none".
struct TInfoTipoOperacion {
    TTipoOperacionTavorix Tipo;
    std::string_view LetrasPeticion;  // request letters that produce it
    std::string_view LetraNombre;     // LetraInicialFichero
    bool NecesitaPermiso;
    std::string_view OperacionDispositivo;  // device operation the worker sends
    std::string_view ElementoRespuesta;     // root element of the response body
};

// The kinds table, indexed by ordinal.
const TInfoTipoOperacion& InfoTipo(TTipoOperacionTavorix tipo);

// The kind a request letter asks for; toNoDefinida for any other character.
TTipoOperacionTavorix TipoPorLetra(char letra);

// The kind with this ordinal, or nullopt when the ordinal is out of range.
std::optional<TTipoOperacionTavorix> TipoPorOrdinal(int64_t ordinal);

template <typename E>
constexpr int32_t Ordinal(E e) {
    return static_cast<int32_t>(e);
}
