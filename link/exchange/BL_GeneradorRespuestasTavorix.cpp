/*
 * Turns a finished operation into the XML text the POS reads and routes it as reply and journal
 * files. GenerarRespuesta asks QueFicheros which files the operation's kind needs and settles sale
 * rounding. It then builds one body with ConstruirCuerpo and passes it to EscribirDiario and
 * EscribirRespuesta, which both go through Entregar. ConstruirCuerpo builds the levels,
 * change-unavailable and signature-control bodies by hand, and every other kind from the Formatos
 * table keyed by the kind's response element. Entregar either appends to the open batch lote_ or
 * hands the file to entrega_, whose folder and codepage lambdas read config_ only when they run.
 */
#include "link/exchange/BL_GeneradorRespuestasTavorix.h"

#include <cstdlib>
#include <map>
#include <vector>

#include "common/XmlText.h"
#include "link/exchange/ClassGenerarFirma.h"
#include "platform/CodePage.h"
#include "platform/Diagnostics.h"
#include "platform/Files.h"
#include "platform/LocalTime.h"
#include "platform/Reachability.h"
#include "platform/SafeText.h"
#include "platform/SystemInfo.h"

namespace {

using T = TTipoOperacionTavorix;
using Op = TBEOperacionTavorix;

std::string Tag(std::string_view nombre, const std::string& valor) {
    return XmlElement(nombre, valor);
}
std::string Bool(bool b) {
    return b ? "true" : "false";
}
std::string Num(int64_t n) {
    return std::to_string(n);
}

// A leading field of a main response: its element and how its value is read.
struct TCampoInicial {
    const char* nombre;
    // Every reader takes the date as well, so date readers and amount readers fit in the same
    // table; only Fecha uses it.
    std::string (*valor)(const Op&, int32_t fecha);
};

std::string Solicitado(const Op& o, int32_t) {
    return Num(o.Request.Importe);
}
std::string In(const Op& o, int32_t) {
    return Num(o.Response.ImporteIn);
}
std::string Out(const Op& o, int32_t) {
    return Num(o.Response.ImporteOut);
}
// A negative ImporteOut of -500 is written as 500.
std::string AbsOut(const Op& o, int32_t) {
    return Num(std::abs(int64_t{o.Response.ImporteOut}));
}
std::string Redondeo(const Op& o, int32_t) {
    return Bool(o.Response.CambioRedondeado);
}
std::string FavorCliente(const Op& o, int32_t) {
    return Bool(o.Response.RedondeadoFavorCliente);
}
std::string Redondeado(const Op& o, int32_t) {
    return Num(o.Response.ImporteRedondeado);
}
std::string Fecha(const Op&, int32_t f) {
    return Num(f);
}
std::string Ejecucion(const Op& o, int32_t) {
    return Num(Ordinal(o.TipoEjecucion));
}

// One row of Formatos: the leading fields in order, then whether FicheroOrigen is dropped when
// there is no request file, whether a Firma is appended, and which piece blocks are allowed.
struct TFormato {
    std::vector<TCampoInicial> campos;
    bool omitirFicheroOrigenVacio;  // no FicheroOrigen element without a request file
    bool firma;
    bool entradas, salidas;
};

// The map is a function-local static built on the first call; the local field lists above it only
// feed that first build.
const std::map<std::string_view, TFormato>& Formatos() {
    const std::vector<TCampoInicial> venta{{"ImporteTransaccion", Solicitado},
                                           {"ImporteCobrado", In},
                                           {"ImporteCambio", AbsOut},
                                           {"RedondeoCambio", Redondeo},
                                           {"RedondeoFavorCliente", FavorCliente},
                                           {"ImporteRedondeado", Redondeado},
                                           {"Fecha", Fecha},
                                           {"TipoEjecucion", Ejecucion}};
    const TCampoInicial fecha{"Fecha", Fecha}, ejecucion{"TipoEjecucion", Ejecucion};
    // Columns: the leading fields; FicheroOrigen left out without a request file; signed;
    // Entradas block; Salidas block.
    // clang-format off
    static const std::map<std::string_view, TFormato> formatos{
        {"VentaResponse",           {venta, true, true, true, true}},
        {"IngresoImporteResponse",  {venta, false, false, true, true}},
        {"PagoResponse",            {{{"ImporteTransaccion", Solicitado}, {"ImportePagado", Out}, fecha, ejecucion}, false, false, false, true}},
        {"CambioResponse",          {{{"ImporteIntroducido", In}, {"ImportePagado", Out}, fecha, ejecucion}, false, false, true, true}},
        {"CargaResponse",           {{{"ImporteCargado", In}, fecha, ejecucion}, false, false, true, false}},
        {"RetirarCassetteResponse", {{{"ImporteRetirado", AbsOut}, fecha, ejecucion}, false, false, false, true}},
        {"CargaRetiradaResponse",   {{{"ImporteCargado", In}, {"ImporteRetirado", Out}, fecha, ejecucion}, false, false, true, true}},
        {"CierreResponse",          {{{"ImporteRetirado", AbsOut}, fecha, ejecucion}, true, false, true, true}},
        {"EnvioResponse",           {{{"ImporteEnviado", Out}, fecha, ejecucion}, false, false, false, true}},
        {"RetiradaResponse",        {{{"ImporteRetirado", AbsOut}, fecha, ejecucion}, false, false, false, true}},
        {"IngresoResponse",         {{{"ImporteIngreso", In}, fecha, ejecucion}, false, false, true, false}},
    };
    // clang-format on
    return formatos;
}

// A piece in or out: "<Pieza> <Valor>v</Valor> <Cantidad>n</Cantidad> <Tipo>t</Tipo></Pieza>".
std::string BloquePiezas(std::string_view bloque, const std::vector<TBEPiezaTavorix>& piezas) {
    // An empty list still yields the opening and closing tags, for example <Salidas></Salidas>.
    std::string out = "<" + std::string(bloque) + ">";
    for (const auto& p : piezas)
        out += "<Pieza> " + XmlElement("Valor", p.Valor) + " " +
               XmlElement("Cantidad", p.Cantidad) + " " + XmlElement("Tipo", Ordinal(p.Tipo)) +
               "</Pieza>";
    return out + "</" + std::string(bloque) + ">";
}

// A denomination with its levels, as the levels block and the levels reply list them.
std::string PiezaConNiveles(const TBEPiezaTavorix& p) {
    return "<Pieza>" + XmlElement("Valor", p.Valor) + XmlElement("Cantidad", p.Cantidad) +
           XmlElement("NivelReciclador", p.NivelReciclador) +
           XmlElement("NivelCassette", p.NivelCassette) + XmlElement("Tipo", Ordinal(p.Tipo)) +
           "</Pieza>";
}

// Each denomination is written by PiezaConNiveles, the same form the levels reply uses; an empty
// vector gives <Niveles></Niveles>.
std::string BloqueNiveles(const std::vector<TBEPiezaTavorix>& niveles) {
    std::string out = "<Niveles>";
    for (const auto& p : niveles) out += PiezaConNiveles(p);
    return out + "</Niveles>";
}

// The error text may quote the device: one line, short, no secret. A device's refusal is
// headed by its own line "TAVORIX", which stays.
std::string MensajeError(const Op& op) {
    constexpr std::string_view kCabecera = "TAVORIX\r\n";
    std::string_view texto = op.Response.MensajeError;
    // The header is cut off before SafeLine, so its CR LF is kept; only the text after it goes
    // through platform::SafeLine.
    const bool cabecera = texto.starts_with(kCabecera);
    if (cabecera) texto.remove_prefix(kCabecera.size());
    return (cabecera ? std::string(kCabecera) : "") + platform::SafeLine(texto);
}

std::string FicheroOrigen(const Op& op) {
    // Without a request file this is empty, which gives an empty FicheroOrigen element wherever it
    // is written.
    return op.FicheroAsociado ? op.FicheroAsociado->NombreCompleto() : "";
}

// The levels reply does not use Formatos: its piece list, taken from Response.Piezas, comes before
// the fixed fields, and ImporteIn is reported as ImporteCassette.
std::string CuerpoNiveles(const Op& op, int32_t fecha) {
    std::string piezas;
    for (const auto& p : op.Response.Piezas) piezas += PiezaConNiveles(p);
    return "<NivelesResponse><DetallePiezas>" + piezas + "</DetallePiezas>" +
           Tag("ImporteCassette", Num(op.Response.ImporteIn)) + Tag("Fecha", Num(fecha)) +
           Tag("TipoEjecucion", Num(Ordinal(op.TipoEjecucion))) +
           Tag("FicheroOrigen", FicheroOrigen(op)) + Tag("MensajeError", MensajeError(op)) +
           "</NivelesResponse>";
}

// Which files an operation kind produces; with the two RespuestaSi values, whether a reply is
// written depends on how the operation was executed and, for the first, on whether its request
// file was well formed.
enum class Ficheros {
    Nada,
    RespuestaSiAutomaticaODefectuosa,
    RespuestaSiAutomatica,
    SoloDiario,
    SoloRespuesta
};

// Any kind not listed gives Nada, and GenerarRespuesta then writes nothing for it.
Ficheros QueFicheros(T tipo) {
    switch (tipo) {
        case T::toVenta:
        case T::toVentaPendiente:
        case T::toPago:
        case T::toIngresoImporte:
            return Ficheros::RespuestaSiAutomaticaODefectuosa;
        case T::toCambioManual:
        case T::toCambioAutomatico:
        case T::toCarga:
        case T::toRetirarCassette:
        case T::toCargaRetirada:
        case T::toTotalNivelPorPieza:
        case T::toCierre:
        case T::toTraspasarACassette:
        case T::toRetirada:
        case T::toIngreso:
            return Ficheros::RespuestaSiAutomatica;
        case T::toCambioNoDisponible:
            return Ficheros::SoloDiario;
        case T::toControlFirma:
        case T::toMenuTavorix:
            return Ficheros::SoloRespuesta;
        default:
            return Ficheros::Nada;
    }
}

// Prefixed to every reply and journal that has content; the empty reply of an opened menu is the
// only file written without it.
constexpr const char* kBom = "\xEF\xBB\xBF";

}  // namespace

// The folder and codepage lambdas read config_ each time they run, so a SetConfig made after
// construction still decides where replies go; with no config the folder path is empty.
TGeneradorRespuestasTavorix::TGeneradorRespuestasTavorix(std::string sExtensionOK,
                                                         std::string sExtensionKO)
    : ExtensionOK(std::move(sExtensionOK)),
      ExtensionKO(std::move(sExtensionKO)),
      log_(std::make_shared<TLogOperaciones>()),
      entrega_(CarpetaSpoolPorDefecto()),
      reloj_([] { return Reloj::now(); }) {
    entrega_.SetCarpetaRespuestas(
        [this] { return config_ ? std::filesystem::path(config_->DirRespuestas()) : ""; });
    entrega_.SetLog(log_, [this] { return CodePage(); });
}

// entrega_ gets the new log too, so the generator and its delivery keep writing to the same
// TLogOperaciones.
void TGeneradorRespuestasTavorix::SetLog(std::shared_ptr<TLogOperaciones> log) {
    log_ = std::move(log);
    entrega_.SetLog(log_, [this] { return CodePage(); });
}

std::vector<ReplyFile> TGeneradorRespuestasTavorix::CerrarLote() {
    // Moving the vector out leaves the optional engaged, so reset is needed or Entregar would keep
    // collecting; calling this with no batch open returns an empty vector.
    auto lote = std::move(lote_).value_or(std::vector<ReplyFile>{});
    lote_.reset();
    return lote;
}

std::filesystem::path TGeneradorRespuestasTavorix::CarpetaSpoolPorDefecto() {
    return platform::DataFolder() / "TavorixLink" / "Spool";
}

std::string TGeneradorRespuestasTavorix::CodePage() const {
    return config_ ? config_->CodePage() : platform::kDefaultCodePage;
}

void TGeneradorRespuestasTavorix::AjustarRedondeo(TBEOperacionTavorix& op,
                                                  bool respuestaAlSuperarTotal,
                                                  bool redondeoFavorCliente) {
    auto& r = op.Response;
    int32_t redondeo = r.ImporteRedondeado;
    r.RedondeadoFavorCliente = redondeoFavorCliente;
    // A sale answered when its total is reached shows no rounding: GenerarRespuesta books that
    // rounding in an automatic journal instead.
    if (respuestaAlSuperarTotal) {
        r.CambioRedondeado = false;
        r.ImporteRedondeado = 0;
        return;
    }
    // The sign sets the favour flag: -3 gives ImporteRedondeado 3, CambioRedondeado true and
    // favour true; +3 gives favour false; 0 keeps the configured preference, with CambioRedondeado
    // false.
    r.ImporteRedondeado = std::abs(redondeo);
    r.CambioRedondeado = redondeo != 0;
    if (redondeo < 0) r.RedondeadoFavorCliente = true;
    if (redondeo > 0) r.RedondeadoFavorCliente = false;
}

std::string TGeneradorRespuestasTavorix::ConstruirCuerpo(const TBEOperacionTavorix& op,
                                                         int32_t fecha) const {
    // Looked up for every kind but used only after the three bodies built by hand, as the Formatos
    // key and the root element.
    std::string_view raiz = InfoTipo(op.Tipo).ElementoRespuesta;
    if (op.Tipo == T::toTotalNivelPorPieza) return CuerpoNiveles(op, fecha);
    if (op.Tipo == T::toCambioNoDisponible)
        return "<CambioNoDisponibleResponse>  " + Tag("Importe", Num(op.CambioNoEntregado())) +
               "</CambioNoDisponibleResponse>";
    if (op.Tipo == T::toControlFirma) {
        // A request whose text could not be read signs nothing: an empty text's signature
        // would vouch for a text the POS never sent.
        std::string firma =
            config_ && op.Response.Resultado == TResultadoOperacion::roOK
                ? CalcularFirmaTexto(op.Request.ValorString1, config_->ClaveFirma(), CodePage())
                : "";
        return "<ControlFirma>" + Tag("Mensaje", op.Request.ValorString1) + Tag("Firma", firma) +
               "</ControlFirma>";
    }
    auto formato = Formatos().find(raiz);
    // A kind whose element has no row gets an empty body; GenerarRespuesta still writes it, so
    // those files hold only the BOM and CR LF.
    if (formato == Formatos().end()) return {};
    const TFormato& f = formato->second;
    std::string cuerpo = "<" + std::string(raiz) + ">";
    for (const auto& campo : f.campos) cuerpo += "  " + Tag(campo.nombre, campo.valor(op, fecha));
    // VentaResponse and CierreResponse leave FicheroOrigen out when there is no request file;
    // every other row writes it, empty in that case.
    if (op.FicheroAsociado || !f.omitirFicheroOrigenVacio)
        cuerpo += Tag("FicheroOrigen", FicheroOrigen(op));
    cuerpo += Tag("MensajeError", MensajeError(op));
    if (f.firma) {
        // The signature covers the requested amount, amount in, absolute amount out, date and
        // request file name; without config the Firma element is written empty.
        std::string firma =
            config_ ? CalcularFirmaOperacion(op.Request.Importe, op.Response.ImporteIn,
                                             std::abs(op.Response.ImporteOut), fecha,
                                             FicheroOrigen(op), config_->ClaveFirma(), CodePage())
                    : "";
        cuerpo += Tag("Firma", firma);
    }
    // A block appears only when the response carries the pieces and the row allows it; a
    // CargaResponse, for example, can list Entradas but never Salidas.
    if (const auto& piezas = op.Response.PiezasOperacion) {
        if (f.entradas) cuerpo += BloquePiezas("Entradas", piezas->Entradas);
        if (f.salidas) cuerpo += BloquePiezas("Salidas", piezas->Salidas);
    }
    if (const auto& niveles = op.Response.NivelesOperacion) cuerpo += BloqueNiveles(*niveles);
    return cuerpo + "<Incidencia></Incidencia></" + std::string(raiz) + ">";
}

// A clock name is used when there is no request file, or when the request was well formed and run
// by hand; a malformed or automatic one is journaled under its request's name.
bool TGeneradorRespuestasTavorix::DiarioDeReloj(const TBEOperacionTavorix& op) {
    return !op.FicheroAsociado ||
           (op.FicheroCorrecto && op.TipoEjecucion == TTipoEjecucion::teManual);
}

std::string TGeneradorRespuestasTavorix::NombreDiario(const TBEOperacionTavorix& op) const {
    const auto& fichero = op.FicheroAsociado;
    std::string nombre;
    if (!DiarioDeReloj(op)) {
        nombre = fichero->Nombre;
    } else {
        std::string fechaHora = platform::FormatLocalTime(reloj_(), "%Y%m%d%H%M%S");
        nombre = op.LetraInicialFichero() + fechaHora;
        if (fichero) {
            // Keeps the text between the first two underscores: a request named P_123_9 gives a
            // journal named letter, "_123_", then the clock time; with fewer than two underscores
            // only the letter and time are used.
            auto primero = fichero->Nombre.find('_');
            auto segundo = primero == std::string::npos ? std::string::npos
                                                        : fichero->Nombre.find('_', primero + 1);
            if (segundo != std::string::npos)
                nombre = op.LetraInicialFichero() + "_" +
                         fichero->Nombre.substr(primero + 1, segundo - primero - 1) + "_" +
                         fechaHora;
        }
    }
    // An imported operation with id 17 gets NOP17 appended.
    if (op.EsImportada) nombre += "NOP" + Num(op.OperationId);
    return nombre;
}

int32_t TGeneradorRespuestasTavorix::GenerarRespuesta(TBEOperacionTavorix& op,
                                                      int32_t redondeoAnotado) {
    Ficheros ficheros = QueFicheros(op.Tipo);
    if (ficheros == Ficheros::Nada) return redondeoAnotado;
    // Change-unavailable is always treated as a well-formed manual run, so its journal takes a
    // clock name; SoloDiario means it never gets a reply.
    if (op.Tipo == T::toCambioNoDisponible) {
        op.FicheroCorrecto = true;
        op.TipoEjecucion = TTipoEjecucion::teManual;
    }
    const bool venta = EsVenta(op.Tipo);
    const bool alSuperarTotal = config_ && config_->GenerarRespuestaVentaAlSuperarTotal();
    // Read before AjustarRedondeo zeroes it or drops its sign, because the booking below needs the
    // signed value.
    const int32_t redondeo = op.Response.ImporteRedondeado;
    if (venta)
        AjustarRedondeo(op, alSuperarTotal,
                        !configService_ || configService_->RedondeoFavorCliente);
    // The menu writes only its own reply, never a journal, and needs no body.
    if (op.Tipo == T::toMenuTavorix) {
        EscribirRespuestaMenu(op);
        return redondeoAnotado;
    }
    // One date for the whole body, so journal, reply and signature all carry the same Fecha.
    std::string cuerpo = ConstruirCuerpo(op, TBEOperacionTavorix::Fecha());
    bool automatica = op.TipoEjecucion != TTipoEjecucion::teManual;
    // A sale run by hand from a well-formed request gets only a journal; the same sale run
    // automatically, or from a malformed request, also gets a reply.
    bool respuesta = ficheros == Ficheros::SoloRespuesta ||
                     (ficheros == Ficheros::RespuestaSiAutomatica && automatica) ||
                     (ficheros == Ficheros::RespuestaSiAutomaticaODefectuosa &&
                      (automatica || !op.FicheroCorrecto));
    // The journal goes first: a reply in the folder then means its journal is there too, so
    // recovery, which stops at an existing reply, never leaves an operation without one.
    if (ficheros != Ficheros::SoloRespuesta) EscribirDiario(op, cuerpo);
    if (respuesta) EscribirRespuesta(op, cuerpo);
    // A sale answered as soon as the total was reached books its rounding apart, once.
    if (!venta || !alSuperarTotal) return redondeoAnotado;
    AnotarRedondeo(int64_t{redondeo} - redondeoAnotado);
    return redondeo;
}

void TGeneradorRespuestasTavorix::AnotarRedondeo(int64_t redondeo) {
    // The sign picks the kind and GenerarAutomatico writes the absolute value, so -7 becomes a
    // PagoResponse of 7; zero writes nothing.
    if (redondeo < 0) GenerarAutomatico(T::toPago, redondeo);
    if (redondeo > 0) GenerarAutomatico(T::toIngreso, redondeo);
}

void TGeneradorRespuestasTavorix::EscribirRespuesta(const TBEOperacionTavorix& op,
                                                    const std::string& cuerpo) {
    // No reply without a request file to name it after, or while the result is still undefined;
    // the result picks the OK or KO extension.
    if (!op.FicheroAsociado || op.Response.Resultado == TResultadoOperacion::roNoDefinido) return;
    const std::string& ext =
        op.Response.Resultado == TResultadoOperacion::roOK ? ExtensionOK : ExtensionKO;
    // Replies are logged and are never named from the clock.
    Entregar(op.FicheroAsociado->Nombre + "." + ext, kBom + cuerpo + "\r\n", true);
}

void TGeneradorRespuestasTavorix::EscribirRespuestaMenu(const TBEOperacionTavorix& op) {
    if (!op.FicheroAsociado || op.Response.Resultado == TResultadoOperacion::roNoDefinido) return;
    const std::string& nombre = op.FicheroAsociado->Nombre;
    if (op.Response.Resultado == TResultadoOperacion::roOK)
        return Entregar(nombre + "." + ExtensionOK, "", false);
    Entregar(nombre + "." + ExtensionKO,
             kBom + std::string("<MenuResponse>") + Tag("MensajeError", MensajeError(op)) +
                 "</MenuResponse>\r\n",
             false);
}

void TGeneradorRespuestasTavorix::EscribirDiario(const TBEOperacionTavorix& op,
                                                 const std::string& cuerpo) {
    // Journals are logged only for imported operations, and a clock-named journal is marked so
    // that delivery can move it to a free second.
    Entregar(NombreDiario(op) + ".cd", kBom + cuerpo + "\r\n", op.EsImportada, DiarioDeReloj(op));
}

void TGeneradorRespuestasTavorix::GenerarAutomatico(TTipoOperacionTavorix tipo, int64_t importe) {
    // This operation only decides the journal's name; the body is written by hand, with a
    // payment's amount in both ImporteTransaccion and ImportePagado.
    TBEOperacionTavorix op(tipo, TTipoEjecucion::teManual, 0);
    std::string a = Num(std::abs(importe));
    std::string fecha = Num(TBEOperacionTavorix::Fecha());
    std::string cola =
        "  <TipoEjecucion>0</TipoEjecucion>  "
        "<FicheroOrigen></FicheroOrigen><MensajeError></MensajeError>"
        "<Incidencia></Incidencia>";
    std::string cuerpo = tipo == T::toPago
                             ? "<PagoResponse>  " + Tag("ImporteTransaccion", a) + "  " +
                                   Tag("ImportePagado", a) + "  " + Tag("Fecha", fecha) + cola +
                                   "</PagoResponse>"
                             : "<IngresoResponse>  " + Tag("ImporteIngreso", a) + "  " +
                                   Tag("Fecha", fecha) + cola + "</IngresoResponse>";
    EscribirDiario(op, cuerpo);
}

void TGeneradorRespuestasTavorix::GenerarFicheroAutomaticoCDPago(int32_t importe) {
    GenerarAutomatico(T::toPago, importe);
}
void TGeneradorRespuestasTavorix::GenerarFicheroAutomaticoCDIngreso(int32_t importe) {
    GenerarAutomatico(T::toIngreso, importe);
}

void TGeneradorRespuestasTavorix::Entregar(const std::string& nombre, const std::string& contenido,
                                           bool anotarEnLog, bool deReloj) {
    // While a batch is open nothing reaches entrega_; CerrarLote hands the files back in the order
    // they were produced.
    if (lote_) return lote_->push_back({nombre, contenido, anotarEnLog, deReloj});
    // A file that could not be put in place stays staged, and is placed at a later try.
    (void)entrega_.Entregar({{nombre, contenido, anotarEnLog, deReloj}});
}
