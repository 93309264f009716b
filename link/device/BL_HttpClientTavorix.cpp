/*
 * Talks to the cash device over HTTPS and maps its answers onto the link's records. Each call
 * builds its parameters (usually with the configured name and password through Credenciales), then
 * goes through Llamar, which sends one GET to the device's operation page and reads the JSON
 * envelope into code, descError and data. LlamarCorrecta also turns any code other than 1 into an
 * error. Mapear turns the HTTP and JSON layers' exceptions into TErrorDispositivo results. When
 * config_ is null, the host, credentials and terminal name are empty and the config flags read
 * false. The same file builds the links to the device's web pages.
 */
#include "link/device/BL_HttpClientTavorix.h"

#include <algorithm>
#include <cstdlib>

#include "common/BE_OperacionTavorix.h"
#include "link/device/JsonLectura.h"

namespace jl = json_lectura;
using Json = nlohmann::json;

namespace {

// Used as the text of an empty answer, and as the start of ServiceCDRunning's final message, where
// the device's IP follows it.
constexpr const char* kSinConexion = "Sin conexión";

int64_t Abs(int64_t v) {
    return v < 0 ? -v : v;
}

// The search resumes just after the inserted text, so a replacement that contains the searched
// text is not replaced again. For example, replacing "pay" with "pieza" in "pay pay" gives "pieza
// pay" and resumes at offset 5, finding the second "pay" at 6.
void ReemplazarTodo(std::string& texto, const std::string& buscado, const std::string& nuevo) {
    for (size_t p = texto.find(buscado); p != std::string::npos;
         p = texto.find(buscado, p + nuevo.size()))
        texto.replace(p, buscado.size(), nuevo);
}

// Units moved from the recycler into the cassette during a batch count once: while units are
// in the cassette and the recycler's figure is not zero, one of each is set against the other.
void NetearCasete(int64_t& inCas, int64_t& outRec) {
    // Worked numbers: inCas 3, outRec 2 gives n 3, so inCas 0 and outRec 5. Next, inCas 3, outRec
    // -5 gives n 3, so inCas 0 and outRec -2. Then inCas 5, outRec -2 gives n 2, so inCas 3 and
    // outRec 0. When outRec is 0, n is 0 and nothing changes.
    int64_t n = outRec > 0 ? inCas : std::min(inCas, -outRec);
    inCas -= n;
    outRec += n;
}

// The error every unreadable or missing answer becomes, with the cause as its text.
TErrorDispositivo SinRespuesta(const std::string& causa) {
    return {kSinRespuesta, causa};
}

// Runs one call's mapping: an answer that cannot be read onto the records is "no answer",
// with the reason as its text. Only the HTTP and JSON layers' own errors are turned so.
template <typename F>
auto Mapear(F&& f) -> decltype(f()) {
    // Only these two exception types are caught; any other escapes to the caller. An HTTP error
    // whose request never left is kept apart from one that got no usable answer, through its own
    // code kNoEnviada.
    try {
        return f();
    } catch (const EWebServiceError& e) {
        if (!e.Enviada()) return TErrorDispositivo{kNoEnviada, e.what()};
        return SinRespuesta(e.what());
    } catch (const Json::exception& e) {
        return SinRespuesta(std::string("Invalid json: ") + e.what());
    }
}

// The empty value of calls that return only success.
TNada Nada() {
    return {};
}

// The outcome of a call whose answer carries nothing but its success.
template <typename S>
TResultado<TNada> SoloExito(const TResultado<S>& s) {
    // An error passes through unchanged; a success drops its value.
    if (!s) return s.Error();
    return Nada();
}

}  // namespace

// Known refusal codes of a start request get fixed texts; any other code shows the device's own
// data text. For example, -3 gives "Importe incorrecto", while code 0 or -9 returns `data` as it
// came.
std::string TextoFalloInicio(int32_t code, const std::string& data) {
    switch (code) {
        case -2:
            return "No se ha podido ejecutar la operación. Otra se encuentra activa";
        case -3:
            return "Importe incorrecto";
        case -4:
            return "El usuario no tiene permiso";
        case -5:
            return "Se ha superado el importe de pago";
        default:
            return data;
    }
}

// Permission positions are 1-based into the permissions text, and the character '1' grants.
// Example: position 3 with "1101" reads '0', so false. A position of 0, or a text shorter than the
// position, also gives false. `existe` is true whenever login succeeded, even with an empty
// permissions text.
bool IDeviceClient::UsuarioTienePermiso(const std::string& usuario, const std::string& password,
                                        TTipoOperacionTavorix tipo, bool deBilletes, bool& existe) {
    auto permisos = Login(usuario, password);
    existe = permisos.Ok();
    if (!existe) return false;
    const auto& info = InfoTipo(tipo);
    int posicion = deBilletes ? info.PosicionPermisoBilletes : info.PosicionPermiso;
    return posicion > 0 && static_cast<int>(permisos->size()) >= posicion &&
           (*permisos)[posicion - 1] == '1';
}

// The transport is given the member detener_ (not the moved-from argument), so the same stop check
// reaches both the transport and ServiceCDRunning's retries.
TBLHttpClientTavorix::TBLHttpClientTavorix(std::function<bool()> detener)
    : detener_(std::move(detener)), http_(detener_) {}

// ---------------------------------------------------------------- frame

std::string TBLHttpClientTavorix::NombreTerminal() const {
    // Without a configuration the terminal name is built from an empty text.
    return TBEOperacionTavorix::GetNombreTerminal(config_ ? config_->NombreTerminal() : "");
}

// Always HTTPS; with no configuration the URL has no host.
std::string TBLHttpClientTavorix::Base() const {
    return "https://" + (config_ ? config_->IP() : std::string());
}

// Built anew for each request, so changes to the configuration take effect on the next call. The
// limits apply even without a configuration.
THttpOptions TBLHttpClientTavorix::Opciones() const {
    THttpOptions o;
    o.limits = limites_;
    if (config_) {
        o.pinnedKey = config_->HuellaDispositivo();
        o.allowLegacyTls = config_->PermitirTlsAntiguo();
    }
    return o;
}

// Name and password come first and `despues` follows in its own order, which is the order the URL
// gets.
TBLHttpClientTavorix::Parametros TBLHttpClientTavorix::Credenciales(
    const Parametros& despues) const {
    auto [usuario, password] =
        config_ ? config_->Credenciales() : std::pair<std::string, std::string>{};
    Parametros p{{"name", usuario}, {"password", password}};
    p.insert(p.end(), despues.begin(), despues.end());
    return p;
}

// The reverse of Credenciales: the caller's parameters first, then name and password.
TBLHttpClientTavorix::Parametros TBLHttpClientTavorix::CredencialesDespuesDe(
    Parametros antes) const {
    auto credenciales = Credenciales();
    antes.insert(antes.end(), credenciales.begin(), credenciales.end());
    return antes;
}

TResultado<TBLHttpClientTavorix::TSobre> TBLHttpClientTavorix::Llamar(
    const std::string& operacion, const Parametros& parametros) {
    return Mapear([&]() -> TResultado<TSobre> {
        // Parameter values are URL-encoded; names and the operation are put in as given.
        std::string url = Base() + "/Tavorix3WS/index.php?operation=" + operacion;
        for (const auto& [nombre, valor] : parametros)
            url += "&" + nombre + "=" + THttpTransport::Encode(valor);
        THttpResult r = http_.Get(url, Opciones());
        // A body made only of whitespace, or an empty one, is reported as an empty answer with the
        // no-connection text, not as invalid JSON.
        if (r.body.find_first_not_of(" \t\r\n") == std::string::npos)
            return TErrorDispositivo{kRespuestaVacia, kSinConexion};
        Json j = jl::Parsear(r.body);
        // Valid JSON that is not an object (an array, a number) counts as no answer, with an
        // excerpt of the body.
        if (!j.is_object()) return SinRespuesta("Invalid json: " + jl::Extracto(r.body));
        TSobre sobre;
        sobre.code = jl::Entero(j, "code");
        sobre.descError = jl::Extracto(jl::Texto(j, "descError"));
        // Without a "data" member the envelope's data stays a null JSON value.
        if (auto it = j.find("data"); it != j.end()) sobre.data = std::move(*it);
        return sobre;
    });
}

// A code other than 1 becomes an error carrying the device's code and an excerpt of data.
// Rendering data runs inside Mapear, so a JSON error there also becomes "no answer".
TResultado<TBLHttpClientTavorix::TSobre> TBLHttpClientTavorix::LlamarCorrecta(
    const std::string& operacion, const Parametros& parametros) {
    auto s = Llamar(operacion, parametros);
    if (s && s->code != 1)
        return Mapear([&]() -> TResultado<TSobre> {
            return TErrorDispositivo{s->code, jl::Extracto(jl::ComoTexto(s->data))};
        });
    return s;
}

// ---------------------------------------------------------------- connection

TResultado<TNada> TBLHttpClientTavorix::DoTest() {
    return SoloExito(LlamarCorrecta("doTest", Credenciales()));
}

// Makes up to 10 doTest calls with no pause between them. It stops early when detener_ asks, and
// returns at the first success.
TResultado<TNada> TBLHttpClientTavorix::ServiceCDRunning() {
    std::optional<TErrorDispositivo> respondido;  // the last refusal the device gave
    for (int intento = 0; intento < 10; ++intento) {
        if (detener_ && detener_()) break;
        auto r = DoTest();
        if (r) return r;
        // Refusals are remembered and the last one wins over the generic no-connection error. For
        // example, nine unanswered tries and one refusal return that refusal.
        if (!r.SinRespuesta()) respondido = r.Error();
    }
    if (respondido) return *respondido;
    return SinRespuesta(std::string(kSinConexion) + " " + (config_ ? config_->IP() : ""));
}

// ---------------------------------------------------------------- single operations

std::string TBLHttpClientTavorix::GetJSONImporte(int32_t importe) {
    // The amount goes as a JSON string, e.g. 1250 gives {"amount":"1250"}.
    return R"({"amount":")" + std::to_string(importe) + "\"}";
}

// Renames the till's piece list into the device's format by plain text replacement. For example,
// {"pay":[{"t":"C","d":"50","q":"3"}]} becomes
// {"piezas":{"pieza":[{"isBillete":"false","valor":"50","nivel":"3"}]}}.
std::string TBLHttpClientTavorix::GetJSONPiezasPago(const std::string& piezasPos) {
    std::string t = piezasPos;
    ReemplazarTodo(t, "pay", "pieza");
    ReemplazarTodo(t, R"("t":"C")", R"("isBillete":"false")");
    ReemplazarTodo(t, R"("t":"B")", R"("isBillete":"true")");
    ReemplazarTodo(t, R"("d")", R"("valor")");
    ReemplazarTodo(t, R"("q")", R"("nivel")");
    return R"({"piezas":)" + t + "}";
}

std::string TBLHttpClientTavorix::UrlSplash() const {
    return Base() + "/Tavorix3Web/index.html#/splash/true";
}

// The unload page takes the id and whether it is a withdrawal in its route, and the credentials as
// its query.
std::string TBLHttpClientTavorix::UrlDescarga(int32_t id, bool retirada) const {
    return Base() + "/Tavorix3Web/index.html#/unload/" + std::to_string(id) +
           (retirada ? "/true" : "/false") + "?" + UsuarioYPassword();
}

std::string TBLHttpClientTavorix::UrlCierre(int32_t batchId) const {
    return Base() + "/Tavorix3Web/#/closingcash?" + UsuarioYPassword() +
           "&batchid=" + std::to_string(batchId);
}

std::string TBLHttpClientTavorix::UsuarioYPassword() const {
    auto [usuario, password] =
        config_ ? config_->Credenciales() : std::pair<std::string, std::string>{};
    return "username=" + THttpTransport::Encode(usuario) +
           "&password=" + THttpTransport::Encode(password);
}

// Query shared by the menu, level adjustment and diagnosis pages: credentials plus the terminal
// name as posid.
std::string TBLHttpClientTavorix::Sesion() const {
    return "?" + UsuarioYPassword() + "&posid=" + THttpTransport::Encode(NombreTerminal());
}

std::string TBLHttpClientTavorix::UrlLogin() const {
    return Base() + "/Tavorix3Web/index.html#/login";
}

std::string TBLHttpClientTavorix::UrlMenu() const {
    return Base() + "/Tavorix3Web/index.html#/menu" + Sesion();
}

std::string TBLHttpClientTavorix::UrlAjusteNiveles() const {
    return Base() + "/Tavorix3Web/index.html#/leveladjust" + Sesion();
}

std::string TBLHttpClientTavorix::UrlSplashAjuste() const {
    return Base() + "/Tavorix3Web/#/splash";
}

std::string TBLHttpClientTavorix::UrlDiagnosis() const {
    return Base() + "/Tavorix3Web/#/diagnosis/true" + Sesion();
}

// A transport or envelope failure passes through unchanged. Code 1 means data holds the new id as
// an integer. Any other code is an error with TextoFalloInicio's text.
TResultado<int32_t> TBLHttpClientTavorix::Iniciar(const std::string& operacion,
                                                  const Parametros& parametros) {
    auto s = Llamar(operacion, parametros);
    if (!s) return s.Error();
    return Mapear([&]() -> TResultado<int32_t> {
        if (s->code != 1)
            return TErrorDispositivo{
                s->code, TextoFalloInicio(s->code, jl::Extracto(jl::ComoTexto(s->data)))};
        return jl::EnteroDe(jl::ComoTexto(s->data));
    });
}

// `parametros` is sent as one encoded value, e.g. the text from GetJSONImporte.
TResultado<int32_t> TBLHttpClientTavorix::StartOperacion(int32_t tipo,
                                                         const std::string& parametros) {
    return Iniciar("startOperation", Credenciales({{"type", std::to_string(tipo)},
                                                   {"parameters", parametros},
                                                   {"posid", NombreTerminal()}}));
}

TResultado<TNada> TBLHttpClientTavorix::DoAcknowledgeOperation(int32_t id) {
    auto s = LlamarCorrecta("acknowledgeOperationId",
                            Credenciales({{"operationId", std::to_string(id)}}));
    // Keeps the device's code and prefixes the text with this call's name.
    if (!s)
        return TErrorDispositivo{s.Error().Codigo,
                                 "Error DoAcknowledgeOperation.Cause: " + s.Error().Texto};
    return Nada();
}

TResultado<int32_t> TBLHttpClientTavorix::AskOperationExecuting() {
    auto s = Llamar("askOperationExecuting", Credenciales());
    if (!s) return s.Error();
    // A code other than 1 is a success with -1, not an error. Only transport and reading failures
    // are errors here.
    if (s->code != 1) return -1;  // the device's way of saying that nothing runs
    return Mapear([&]() -> TResultado<int32_t> {
        // data is turned into text and parsed again before OperationId is read from it.
        return jl::Entero(jl::Parsear(jl::ComoTexto(s->data)), "OperationId");
    });
}

TResultado<TNada> TBLHttpClientTavorix::FinishOperation(int32_t id) {
    // The finish type is always sent as "3".
    return SoloExito(LlamarCorrecta(
        "finishOperation", Credenciales({{"operationId", std::to_string(id)}, {"type", "3"}})));
}

TResultado<TInfoOperationTavorix> TBLHttpClientTavorix::GetInfoOperation(int32_t id) {
    auto s = LlamarCorrecta("askOperation", Credenciales({{"operationId", std::to_string(id)}}));
    if (!s) return s.Error();
    // The flag is read before mapping so that MapearInfoOperacion stays independent of config_.
    bool alSuperarTotal = config_ && config_->GenerarRespuestaVentaAlSuperarTotal();
    return Mapear([&]() -> TResultado<TInfoOperationTavorix> {
        return MapearInfoOperacion(s->data, alSuperarTotal);
    });
}

TInfoOperationTavorix TBLHttpClientTavorix::MapearInfoOperacion(const Json& data,
                                                                bool alSuperarTotal) {
    std::string texto = jl::ComoTexto(data);
    // A null roundValue is rewritten to 0 in the text, so the integer read below gets 0 instead of
    // failing.
    ReemplazarTodo(texto, R"("roundValue":null)", R"("roundValue":0)");
    Json doc = jl::Parsear(texto);
    const Json& o = jl::Objeto(doc, "operation");
    TInfoOperationTavorix info;
    info.Tipo = jl::Entero(o, "type");
    info.Importe = jl::Entero(o, "total");
    info.ImporteIn = jl::Entero(o, "totalin");
    info.ImporteOut = jl::Entero(o, "totalout");
    info.State = jl::Texto(o, "state");
    info.ImporteCambioNoDisponible = jl::Entero(o, "amountchangenotavailable");
    info.ImporteOperacionRedondeado = jl::Entero(o, "totalrounded");
    info.ValorRedondeado = jl::Entero(o, "roundValue");
    info.PosId = jl::Texto(o, "posid");
    const Json& dispositivos = jl::Lista(doc, "devices");
    // Device types 1 to 3 fill the three states; a type missing from the answer leaves its state
    // at the default 99.
    for (const auto& d : dispositivos) {
        int32_t tipo = jl::Entero(d, "type"), estado = jl::Entero(d, "state");
        if (tipo == 1) info.EstadoValidadorMonedas = estado;
        if (tipo == 2) info.EstadoMonedero = estado;
        if (tipo == 3) info.EstadoBilletero = estado;
    }
    // A sale answered as soon as it is paid reports the levels it started with.
    bool inicio =
        info.Tipo == InfoTipo(TTipoOperacionTavorix::toVenta).Operacion.Tipo && alSuperarTotal;
    info.Pieces = PiezasDeDispositivos(dispositivos, false, inicio);
    // Found by searching the whole answer text for "canceled":"1", not by reading a field of the
    // operation object.
    info.Canceled = texto.find(R"("canceled":"1")") != std::string::npos;
    return info;
}

// ---------------------------------------------------------------- batches and closing

TResultado<int32_t> TBLHttpClientTavorix::StartBach() {
    return Iniciar("startBatch", Credenciales());
}

// Only coin devices (type 2, piece Tipo "0") and bill devices (type 3, Tipo "1") give pieces.
// Example without netting: unitsincassette 2, unitsinrecycler 3, unitsoutcassette 0,
// unitsoutrecycler -4 gives UnitsIn 5 and UnitsOut 4. With netting, NetearCasete(2, -4) leaves 0
// and -2, giving UnitsIn 3 and UnitsOut 2.
std::vector<TPiezaOperacion> TBLHttpClientTavorix::PiezasDeDispositivos(const Json& dispositivos,
                                                                        bool nettingCassette,
                                                                        bool nivelesInicio) {
    std::vector<TPiezaOperacion> piezas;
    for (const auto& d : dispositivos) {
        int32_t tipo = jl::Entero(d, "type");
        if (tipo != 2 && tipo != 3) continue;
        for (const auto& p : jl::Lista(d, "pieces")) {
            int64_t inCas = jl::Entero(p, "unitsincassette"),
                    outRec = jl::Entero(p, "unitsoutrecycler");
            if (nettingCassette && inCas > 0) NetearCasete(inCas, outRec);
            TPiezaOperacion pieza;
            pieza.Tipo = tipo == 2 ? "0" : "1";
            pieza.VAlor = jl::Entero(p, "value");
            // Figures that do not fit are an answer no machine gives: refused, never wrapped.
            pieza.UnitsIn = jl::Acotado(inCas + jl::Entero(p, "unitsinrecycler"), p);
            pieza.UnitsOut = jl::Acotado(Abs(jl::Entero(p, "unitsoutcassette") + outRec), p);
            pieza.FinishLevelRecycler = jl::Acotado(
                Abs(jl::Entero(p, nivelesInicio ? "startlevelrecycler" : "finishlevelrecycler")),
                p);
            pieza.FinishLevelCasete = jl::Acotado(
                Abs(jl::Entero(p, nivelesInicio ? "startlevelcassette" : "finishlevelcassette")),
                p);
            // The two levels' sum is checked too, so an answer whose levels fit alone but not
            // together is refused; the sum itself is not kept.
            jl::Acotado(int64_t{pieza.FinishLevelRecycler} + pieza.FinishLevelCasete, p);  // units
            piezas.push_back(pieza);
        }
    }
    return piezas;
}

TResultado<TInfoBatch> TBLHttpClientTavorix::GetInfoBatch(int32_t id) {
    auto s = LlamarCorrecta("askBatch", Credenciales({{"batchid", std::to_string(id)}}));
    if (!s) return s.Error();
    return Mapear([&]() -> TResultado<TInfoBatch> { return MapearInfoBatch(s->data); });
}

// A batch's state is read from "status", not "state", and its pieces are netted between cassette
// and recycler.
TInfoBatch TBLHttpClientTavorix::MapearInfoBatch(const Json& data) {
    Json doc = jl::Parsear(jl::ComoTexto(data));
    const Json& batch = jl::Objeto(doc, "batch");
    TInfoBatch info;
    info.ImporteIn = jl::Entero(batch, "amountin");
    info.ImporteOut = jl::Entero(batch, "amountout");
    info.ImporteTransferred = jl::Entero(batch, "amounttransferred");
    info.State = jl::Texto(batch, "status");
    info.Pieces = PiezasDeDispositivos(jl::Lista(doc, "devices"), true, false);
    return info;
}

TResultado<TNada> TBLHttpClientTavorix::FinishRunningBatch() {
    return SoloExito(LlamarCorrecta("finishRunningBatch", Credenciales()));
}

TResultado<TNada> TBLHttpClientTavorix::FinishPosOperations() {
    return SoloExito(
        LlamarCorrecta("finishPosOperations", Credenciales({{"posid", NombreTerminal()}})));
}

// ---------------------------------------------------------------- currency, pieces and levels

TResultado<TMonedaPrincipal> TBLHttpClientTavorix::LoadPiezasMonedaPrincipal() {
    // Two requests in turn: the main currency's id, then its pieces without images or levels. The
    // first answer's data must be an object.
    auto moneda = LlamarCorrecta("getMainCurrency", Credenciales());
    if (!moneda) return moneda.Error();
    return Mapear([&]() -> TResultado<TMonedaPrincipal> {
        if (!moneda->data.is_object())
            return SinRespuesta("Invalid value: " + jl::ExtractoDe(moneda->data));
        TMonedaPrincipal principal;
        principal.Id = jl::Texto(moneda->data, "CurrencyId");
        auto piezas = LlamarCorrecta(
            "getPiecesCurrency",
            Credenciales(
                {{"currencyId", principal.Id}, {"includeImages", "0"}, {"includeLevels", "0"}}));
        if (!piezas) return piezas.Error();
        for (const auto& item : jl::ListaDe(piezas->data)) {
            principal.Piezas.push_back({jl::Texto(item, "CurrencyId"), jl::Entero(item, "Value"),
                                        jl::Acotado(int64_t{jl::Entero(item, "Type")} - 1, item),
                                        jl::Entero(item, "Destination")});
        }
        return principal;
    });
}

TResultado<std::vector<TBEPiezaTavorix>> TBLHttpClientTavorix::LoadNivelesActuales() {
    auto s = Llamar("askActualLevel", Credenciales());
    if (!s) return s.Error();
    // Unlike LlamarCorrecta, a refusal here carries descError as its text instead of data.
    if (s->code != 1) return TErrorDispositivo{s->code, s->descError};
    return Mapear([&]() -> TResultado<std::vector<TBEPiezaTavorix>> {
        std::vector<TBEPiezaTavorix> piezas;
        const Json lista = jl::Parsear(jl::ComoTexto(s->data));
        for (const auto& item : jl::ListaDe(lista)) {
            // DeviceId 2 is a coin; any other id is a bill.
            TBEPiezaTavorix p(jl::Entero(item, "Value"), jl::Entero(item, "DeviceId") == 2
                                                             ? TTipoPiezaTavorix::tpMoneda
                                                             : TTipoPiezaTavorix::tpBillete);
            p.NivelReciclador = jl::Entero(item, "LevelRecycler");
            p.NivelCassette = jl::Entero(item, "LevelCassette");
            p.Cantidad = jl::Acotado(int64_t{p.NivelReciclador} + p.NivelCassette, item);
            piezas.push_back(p);
        }
        return piezas;
    });
}

TResultado<bool> TBLHttpClientTavorix::GetIsPosiblePagarPiezas(const std::string& jsonPiezas) {
    auto s = LlamarCorrecta("haveLevels",
                            Credenciales({{"levels", jsonPiezas}, {"posid", NombreTerminal()}}));
    if (!s) return s.Error();
    // True only when data reads exactly "1"; any other text is false, not an error.
    return Mapear([&]() -> TResultado<bool> { return jl::ComoTexto(s->data) == "1"; });
}

// Lists what each recycler lacks up to its deposit level. Pieces with no positive deposit level,
// or already at or above it, are skipped. Example: a coin of 50 with deposit 10 and level 7 gives
// {"t":"C","d":"50","q":"3"}.
TResultado<std::string> TBLHttpClientTavorix::GetJSONPiezasCargaFaltante() {
    auto moneda = LlamarCorrecta("getMainCurrency", Credenciales());
    if (!moneda) return moneda.Error();
    return Mapear([&]() -> TResultado<std::string> {
        Parametros p =
            Credenciales({{"currencyId", jl::Texto(jl::ObjetoDe(moneda->data), "CurrencyId")},
                          {"includeImages", "0"},
                          {"includeLevels", "1"}});
        auto piezas = LlamarCorrecta("getPiecesCurrency", p);
        if (!piezas) return piezas.Error();
        std::string monedas, billetes;
        for (const auto& item : jl::ListaDe(piezas->data)) {
            int64_t deposito = jl::Entero(item, "DepositLevel"),
                    nivel = jl::Entero(item, "LevelRecycler");
            if (deposito <= 0 || nivel >= deposito) continue;
            bool esMoneda = jl::Entero(item, "Type") == 1;
            std::string& lista = esMoneda ? monedas : billetes;
            if (!lista.empty()) lista += ",";
            lista += std::string(R"({"t":")") + (esMoneda ? "C" : "B") + R"(","d":")" +
                     std::to_string(jl::Entero(item, "Value")) + R"(","q":")" +
                     std::to_string(deposito - nivel) + "\"}";
        }
        // Coins always come before bills whatever the device's order. With nothing missing the
        // result is an empty text, not an empty list.
        std::string todo = monedas + (!monedas.empty() && !billetes.empty() ? "," : "") + billetes;
        return todo.empty() ? std::string() : R"({"pay":[)" + todo + "]}";
    });
}

// ---------------------------------------------------------------- users and parameters

TResultado<std::string> TBLHttpClientTavorix::Login(const std::string& usuario,
                                                    const std::string& password) {
    // Logs in with the given user, not the configured credentials.
    auto s = LlamarCorrecta("login", {{"name", usuario}, {"password", password}});
    if (!s) return s.Error();
    // The user exists; without a readable permissions text it may do nothing.
    if (!s->data.is_object()) return std::string();
    return Mapear([&]() -> TResultado<std::string> {
        return jl::Texto(jl::ObjetoDe(s->data), "Permissions");
    });
}

TResultado<std::vector<TUserList>> TBLHttpClientTavorix::DoGetUserList() {
    // Sent without credentials. A code other than 1 is an error with descError as text.
    auto s = Llamar("getUserList", {});
    if (!s) return s.Error();
    if (s->code != 1) return TErrorDispositivo{s->code, s->descError};
    return Mapear([&]() -> TResultado<std::vector<TUserList>> {
        std::vector<TUserList> usuarios;
        for (const auto& u : jl::ListaDe(s->data))
            usuarios.push_back({jl::Entero(u, "UserId"), jl::Texto(u, "Name")});
        return usuarios;
    });
}

TResultado<TBEConfigService> TBLHttpClientTavorix::LoadConfigService() {
    auto s = LlamarCorrecta("getTavorixParams", Credenciales());
    if (!s) return s.Error();
    return Mapear([&]() -> TResultado<TBEConfigService> {
        if (!s->data.is_object()) return SinRespuesta("Invalid value: " + jl::ExtractoDe(s->data));
        TBEConfigService servicio;
        servicio.Version = jl::Texto(s->data, "versionSistema");
        // Rounding favours the customer only when the device's value is exactly 1.
        servicio.RedondeoFavorCliente = jl::Entero(s->data, "redondeoFaltaMonedasBeneficiado") == 1;
        return servicio;
    });
}

TResultado<TNada> TBLHttpClientTavorix::SetParametroRedondeoEnPago(bool activar) {
    Parametros p =
        CredencialesDespuesDe({{"param", "disablePayRounding"}, {"value", activar ? "0" : "1"}});
    // Asked once more when the first answer is missing or a refusal.
    auto s = Llamar("setTavorixParam", p);
    // Any code of 0 or above is success here, not only 1.
    if (!s || s->code < 0) s = Llamar("setTavorixParam", p);
    if (!s) return s.Error();
    if (s->code < 0) return TErrorDispositivo{s->code, s->descError};
    return Nada();
}

TResultado<bool> TBLHttpClientTavorix::DoGetDiagnosis() {
    auto s = LlamarCorrecta("getDiagnosis", {});
    if (!s) return s.Error();
    const Json& d = s->data;
    // A missing diagnosis is a valid "not operative" answer, not an error. WithError 0 means
    // operative.
    if (!d.is_object() || !d.contains("WithError")) return false;  // no diagnosis: not operative
    return Mapear([&]() -> TResultado<bool> { return jl::Entero(d, "WithError") == 0; });
}

// ---------------------------------------------------------------- alerts

TResultado<TListaAlertas> TBLHttpClientTavorix::GetAlerts() {
    auto s = LlamarCorrecta("getAlerts", {});
    if (!s) return s.Error();
    // Alerts must come as an array; each entry gives its Source and Type, and AlertasDeDispositivo
    // builds the list from them.
    if (!s->data.is_array()) return SinRespuesta("Invalid value: " + jl::ExtractoDe(s->data));
    return Mapear([&]() -> TResultado<TListaAlertas> {
        std::vector<TAlertaDispositivo> alertas;
        for (const auto& a : s->data)
            alertas.push_back({jl::Entero(a, "Source"), jl::Entero(a, "Type")});
        return AlertasDeDispositivo(alertas);
    });
}

// ---------------------------------------------------------------- pending operations and reports

TResultado<std::vector<int32_t>> TBLHttpClientTavorix::GetTransactionsFromTavorix() {
    // The manual-operations option decides whether the device also lists operations not started
    // from this till.
    bool manuales = config_ && config_->ImportarOperacionesManuales();
    auto s =
        LlamarCorrecta("askPendingOperations",
                       Credenciales({{"terminal", NombreTerminal()},
                                     {"importManualOperations", manuales ? "true" : "false"}}));
    if (!s) return s.Error();
    return Mapear([&]() -> TResultado<std::vector<int32_t>> { return MapearPendientes(s->data); });
}

// data is turned into text and parsed again; each entry gives one OperationId, in the device's
// order.
std::vector<int32_t> TBLHttpClientTavorix::MapearPendientes(const Json& data) {
    std::vector<int32_t> ids;
    const Json lista = jl::Parsear(jl::ComoTexto(data));
    for (const auto& item : jl::ListaDe(lista)) ids.push_back(jl::Entero(item, "OperationId"));
    return ids;
}

TResultado<TNada> TBLHttpClientTavorix::SetOperationImported(int32_t id) {
    return SoloExito(LlamarCorrecta("setOperationImported",
                                    Credenciales({{"operationId", std::to_string(id)}})));
}

TResultado<std::vector<TReportTavorix>> TBLHttpClientTavorix::GetImpresionesFromTavorix() {
    // The same manual-operations option also asks for the device's own reports, sent as "1" or
    // "0".
    bool todos = config_ && config_->ImportarOperacionesManuales();
    auto s = LlamarCorrecta("getPendingPrintReports",
                            CredencialesDespuesDe({{"posid", NombreTerminal()},
                                                   {"gettavorixreports", todos ? "1" : "0"}}));
    if (!s) return s.Error();
    if (!s->data.is_array()) return SinRespuesta("Invalid value: " + jl::ExtractoDe(s->data));
    return Mapear(
        [&]() -> TResultado<std::vector<TReportTavorix>> { return MapearInformes(s->data); });
}

std::vector<TReportTavorix> TBLHttpClientTavorix::MapearInformes(const Json& data) {
    std::vector<TReportTavorix> informes;
    for (const auto& r : jl::ListaDe(data)) {
        informes.push_back({jl::Entero(r, "ReportId"), jl::Entero(r, "ReportType"),
                            jl::Texto(r, "ReportDate"), jl::Texto(r, "PosId"),
                            jl::Texto(r, "Contents")});
    }
    return informes;
}

// Credentials go after the report id, as with the pending-report request.
TResultado<TNada> TBLHttpClientTavorix::MarkReportAsPrinted(int32_t id) {
    return SoloExito(LlamarCorrecta("markReportAsPrinted",
                                    CredencialesDespuesDe({{"reportid", std::to_string(id)}})));
}
