#pragma once
// Enumerations shared by the whole link program. Ordinals are fixed: they are written
// into files and compared numerically.
#include <array>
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

// How the worker sends a kind to the device.
enum class TEnvioDispositivo : int32_t {
    Ninguno,            // nothing to send (answered without the device, or not implemented)
    Operacion,          // startOperation, then follow it
    OperacionDescarga,  // startOperation, follow it on the device's unload page
    Niveles,            // a levels query, no operation
    Cierre,             // startBatch: the closing
};

// When a kind marks the responses folder busy while it runs.
enum class TMarcaOcupado : int32_t { Nunca, Siempre, SiAutomatica };

// The parameters a device operation takes.
enum class TParametrosDispositivo : int32_t { Ninguno, Importe, ImporteAbsoluto };

// A device operation: its name in the web service's vocabulary and its type number.
struct TOperacionDispositivo {
    std::string_view Nombre;
    int32_t Tipo = -1;
};

// What each kind means to the whole program: one row per kind, read by the request
// interpreter, the worker, the device client, the response writer and the import.
// Empty texts mean "none".
struct TInfoTipoOperacion {
    TTipoOperacionTavorix Tipo;
    std::string_view LetrasPeticion;  // request-file letters that ask for it
    std::string_view LetraNombre;     // LetraInicialFichero: first letter of its journals
    bool ConImporte;                  // its request carries an amount line
    bool NecesitaPermiso;             // runs in the foreground, the user's permission checked
    bool EsVenta;                     // a sale: rounding, busy marker, early reply
    TMarcaOcupado MarcaOcupado;       // the sale marker while it runs
    int32_t PosicionPermiso;          // 1-based position in the user's permissions; 0 never
    int32_t PosicionPermisoBilletes;  // the same for its bills variant
    TEnvioDispositivo Envio;
    TParametrosDispositivo Parametros;
    TOperacionDispositivo Operacion;          // what the worker sends
    TOperacionDispositivo OperacionBilletes;  // its bills variant, when it has one
    std::array<int32_t, 4> TiposImportados;   // device types imported as this kind; 0 ends
    std::string_view ElementoRespuesta;       // root element of the response body
    std::string_view Nombre;  // English, lower case with underscores: how metrics name it
};

// The kinds table, indexed by ordinal.
const TInfoTipoOperacion& InfoTipo(TTipoOperacionTavorix tipo);
const std::array<TInfoTipoOperacion, kNumTiposOperacion>& TablaTipos();

// The kind a request letter asks for; toNoDefinida for any other character.
TTipoOperacionTavorix TipoPorLetra(char letra);

// The kind with this ordinal, or nullopt when the ordinal is out of range.
std::optional<TTipoOperacionTavorix> TipoPorOrdinal(int64_t ordinal);

// The kind an operation of the device's own history (its type number) is imported as.
std::optional<TTipoOperacionTavorix> TipoImportado(int32_t tipoDispositivo);

// The device operation a kind runs as; `deBilletes` picks the bills variant where one exists.
TOperacionDispositivo OperacionDispositivo(TTipoOperacionTavorix tipo, bool deBilletes);

// Sale, pending sale and charge by amount: the kinds settled as a sale.
inline bool EsVenta(TTipoOperacionTavorix tipo) {
    return InfoTipo(tipo).EsVenta;
}

template <typename E>
constexpr int32_t Ordinal(E e) {
    return static_cast<int32_t>(e);
}
