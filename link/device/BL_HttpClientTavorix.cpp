#include "link/device/BL_HttpClientTavorix.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "link/device/JsonLectura.h"
#include "platform/Diagnostics.h"

namespace jl = json_lectura;
using Json = nlohmann::json;
using T = TTipoOperacionTavorix;

namespace {

constexpr const char* kSinConexion = "Sin conexión";

int64_t Abs(int64_t v) {
    return v < 0 ? -v : v;
}

// What a device operation name becomes on the device: the type number, its parameters and
// the way the worker follows it, from the kinds table. Payment by pieces is the one operation
// no kind names.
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

void ReemplazarTodo(std::string& texto, const std::string& buscado, const std::string& nuevo) {
    for (size_t p = texto.find(buscado); p != std::string::npos;
         p = texto.find(buscado, p + nuevo.size()))
        texto.replace(p, buscado.size(), nuevo);
}

std::string Tag(const char* nombre, int64_t valor) {
    return std::string("<") + nombre + ">" + std::to_string(valor) + "</" + nombre + ">";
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

}  // namespace

TBLHttpClientTavorix::TBLHttpClientTavorix() = default;

// ---------------------------------------------------------------- frame

std::string TBLHttpClientTavorix::NombreTerminal() const {
    return TBEOperacionTavorix::GetNombreTerminal(config_ ? config_->NombreTerminal() : "");
}

std::string TBLHttpClientTavorix::Base() const {
    return "https://" + (config_ ? config_->IP() : std::string());
}

THttpOptions TBLHttpClientTavorix::Opciones() const {
    THttpOptions o;
    if (config_) {
        o.pinnedKey = config_->HuellaDispositivo();
        o.allowLegacyTls = config_->PermitirTlsAntiguo();
    }
    return o;
}

TBLHttpClientTavorix::Parametros TBLHttpClientTavorix::Credenciales(
    const Parametros& despues) const {
    auto [usuario, password] =
        config_ ? config_->Credenciales() : std::pair<std::string, std::string>{};
    Parametros p{{"name", usuario}, {"password", password}};
    p.insert(p.end(), despues.begin(), despues.end());
    return p;
}

TBLHttpClientTavorix::Parametros TBLHttpClientTavorix::CredencialesDespuesDe(
    Parametros antes) const {
    auto credenciales = Credenciales();
    antes.insert(antes.end(), credenciales.begin(), credenciales.end());
    return antes;
}

std::optional<TBLHttpClientTavorix::TSobre> TBLHttpClientTavorix::Llamar(
    const std::string& operacion, const Parametros& parametros) {
    std::string url = Base() + "/Tavorix3WS/index.php?operation=" + operacion;
    for (const auto& [nombre, valor] : parametros)
        url += "&" + nombre + "=" + THttpTransport::Encode(valor);
    THttpResult r = http_.Get(url, Opciones());
    if (r.body.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
    Json j = jl::Parsear(r.body);
    if (!j.is_object()) throw EWebServiceError("Invalid json: " + r.body);
    TSobre sobre;
    sobre.code = jl::Entero(j, "code");
    sobre.descError = jl::Texto(j, "descError");
    if (auto it = j.find("data"); it != j.end()) sobre.data = *it;
    return sobre;
}

void TBLHttpClientTavorix::ComprobarDetener() const {
    if (Detener && Detener()) throw EDetenido{};
}

void TBLHttpClientTavorix::Esperar(std::chrono::milliseconds pausa) const {
    // Sleeps in short steps so that a stop request is seen at once.
    auto fin = std::chrono::steady_clock::now() + pausa;
    while (std::chrono::steady_clock::now() < fin) {
        ComprobarDetener();
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(20), fin - std::chrono::steady_clock::now()));
    }
}

TGenericResponse TBLHttpClientTavorix::DoTest() {
    TGenericResponse r;
    try {
        auto s = Llamar("doTest", Credenciales());
        if (!s) return {-1, kSinConexion};
        r.code = s->code == 1 ? 0 : s->code;
        if (s->code != 1) r.descError = jl::ComoTexto(s->data);
    } catch (const std::exception& e) {
        r = {-1, e.what()};
    }
    return r;
}

bool TBLHttpClientTavorix::ServiceCDRunning(std::string& sError) {
    sError.clear();
    std::optional<TSobre> ultima;
    bool alguna = false;
    for (int intento = 0; intento < 10; ++intento) {
        ComprobarDetener();
        try {
            auto s = Llamar("doTest", Credenciales());
            ultima = s;
            alguna = alguna || s.has_value();
            if (s && s->code == 1) return true;
        } catch (const std::exception&) {
        }
    }
    if (ultima) {
        try {
            sError = jl::ComoTexto(ultima->data);
        } catch (const std::exception& e) {
            sError = e.what();
        }
    } else if (!alguna) {
        sError = std::string(kSinConexion) + " " + (config_ ? config_->IP() : "");
    }
    return false;
}

// ---------------------------------------------------------------- single operations

std::string TBLHttpClientTavorix::GetJSONImporte(int32_t importe) {
    return R"({"amount":")" + std::to_string(importe) + "\"}";
}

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

std::string TBLHttpClientTavorix::UrlDescarga(int32_t id, bool retirada) const {
    auto [usuario, password] =
        config_ ? config_->Credenciales() : std::pair<std::string, std::string>{};
    return Base() + "/Tavorix3Web/index.html#/unload/" + std::to_string(id) +
           (retirada ? "/true" : "/false") + "?username=" + THttpTransport::Encode(usuario) +
           "&password=" + THttpTransport::Encode(password);
}

std::string TBLHttpClientTavorix::UrlCierre(int32_t batchId) const {
    auto [usuario, password] =
        config_ ? config_->Credenciales() : std::pair<std::string, std::string>{};
    return Base() + "/Tavorix3Web/#/closingcash?username=" + THttpTransport::Encode(usuario) +
           "&password=" + THttpTransport::Encode(password) + "&batchid=" + std::to_string(batchId);
}

std::string TBLHttpClientTavorix::TextoFalloInicio(int32_t code, const std::string& data) {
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

void TBLHttpClientTavorix::SendOperacion(const std::string& tipoOp, TBEOperacionTavorix& op) {
    op.UrlProgreso = UrlSplash();
    auto envio = BuscarEnvio(tipoOp);
    if (envio && envio->forma == TEnvioDispositivo::Niveles) return LoadNivelesActuales(op);
    if (!DoGetDiagnosis()) {
        if (OnShowDiagnosis) OnShowDiagnosis();
        op.Response.Resultado = TResultadoOperacion::roKO;
        op.Response.MensajeError = "Tavorix no operativo";
        return;
    }
    auto fallo = [&op](const std::string& mensaje) {
        op.Response.Resultado = TResultadoOperacion::roKO;
        op.Response.MensajeError = mensaje;
    };
    try {
        if (tipoOp == "WithdrawCassetteCoins") {
            int32_t accion = 0;
            if (OnAskCaseteCoins) OnAskCaseteCoins(accion);
            if (accion == 0) return fallo("Operación cancelada");
        }
        if (!envio) return fallo("Not Implemented");
        if (envio->forma == TEnvioDispositivo::Cierre) {
            if (!SendOperacionCierre(op)) op.Response.Resultado = TResultadoOperacion::roKO;
            return;
        }
        std::string parametros;
        if (envio->piezas) parametros = GetJSONPiezasPago(op.Request.ValorString1);
        if (envio->parametros == TParametrosDispositivo::Importe)
            parametros = GetJSONImporte(op.Request.Importe);
        if (envio->parametros == TParametrosDispositivo::ImporteAbsoluto)
            parametros = GetJSONImporte(static_cast<int32_t>(Abs(op.Request.Importe)));
        std::string serror;
        const int32_t tipoDispositivo = envio->operacion.Tipo;
        int32_t id = StartOperacion(tipoDispositivo, parametros, serror, 3, NombreTerminal());
        if (id == -1) {
            if (OnShowDiagnosis) OnShowDiagnosis();
            return fallo(serror);
        }
        if (envio->forma == TEnvioDispositivo::OperacionDescarga) {
            const bool retirada = tipoDispositivo == InfoTipo(T::toRetirada).Operacion.Tipo;
            op.UrlProgreso = UrlDescarga(id, retirada);
            EsperarOperacionEnEjecucion(id);
        }
        op.OperationId = id;
        if (config_) op.SaveEnCurso(config_->DirPeticiones(), config_->CodePage());
        if (OnShowProgress)
            OnShowProgress(op.UrlProgreso, op.EnPrimerPlano, op.Tipo == T::toVenta, true);
        EsperarFinOperacion(op);
        SetOperationImported(op.OperationId);
        if (OnHideProgress) OnHideProgress(op.UrlProgreso, op.EnPrimerPlano);
    } catch (const std::exception& e) {
        fallo(e.what());
    }
}

int32_t TBLHttpClientTavorix::Iniciar(const std::string& operacion, const Parametros& parametros,
                                      std::string& serror, int32_t intentos,
                                      const std::function<void(int32_t)>& confirmar) {
    for (;; --intentos) {
        ComprobarDetener();
        try {
            auto s = Llamar(operacion, parametros);
            if (s && s->code == 1) {
                int32_t id = jl::EnteroDe(jl::ComoTexto(s->data));
                if (confirmar) confirmar(id);
                return id;
            }
            if (s) {
                serror = TextoFalloInicio(s->code, jl::ComoTexto(s->data));
                return -1;  // a refusal is not repeated
            }
            serror = kSinConexion;
        } catch (const std::exception& e) {
            serror = e.what();
        }
        if (intentos <= 0) return -1;
    }
}

int32_t TBLHttpClientTavorix::StartOperacion(int32_t tipo, const std::string& params,
                                             std::string& serror, int32_t intentos,
                                             const std::string& NombreTerminal) {
    Parametros p = Credenciales(
        {{"type", std::to_string(tipo)}, {"parameters", params}, {"posid", NombreTerminal}});
    return Iniciar("startOperation", p, serror, intentos,
                   [this](int32_t id) { DoAcknowledgeOperation(id); });
}

void TBLHttpClientTavorix::DoAcknowledgeOperation(int32_t id) {
    auto s = Llamar("acknowledgeOperationId", Credenciales({{"operationId", std::to_string(id)}}));
    const std::string causa = "Error DoAcknowledgeOperation.Cause: ";
    if (!s) throw EWebServiceError(causa + kSinConexion);
    if (s->code != 1) throw EWebServiceError(causa + jl::ComoTexto(s->data));
}

bool TBLHttpClientTavorix::EsperarOperacionEnEjecucion(int32_t id) {
    TPausaCreciente pausa(PausaMaxima);
    for (int otras = 0;;) {
        ComprobarDetener();
        auto info = GetInfoOperation(id);
        if (!info) {
            Esperar(pausa.Siguiente());
            continue;
        }
        pausa.Reiniciar();
        if (info->State == "E") return true;
        if (++otras == 10) return false;
        Esperar(EsperaEjecucion);
    }
}

int32_t TBLHttpClientTavorix::AskOperationExecuting() {
    try {
        auto s = Llamar("askOperationExecuting", Credenciales());
        if (!s || s->code != 1) return -1;
        return jl::Entero(jl::Parsear(jl::ComoTexto(s->data)), "OperationId");
    } catch (const std::exception&) {
        return -1;
    }
}

bool TBLHttpClientTavorix::FinishOperation(int32_t iOp, std::string&) {
    auto s = Llamar("finishOperation",
                    Credenciales({{"operationId", std::to_string(iOp)}, {"type", "3"}}));
    return s && s->code == 1;
}

void TBLHttpClientTavorix::GetStateOperation(int32_t IdOp, TBEOperacionTavorix& op) {
    op.OperationId = IdOp;
    EsperarFinOperacion(op);
    SetOperationImported(IdOp);
}

bool TBLHttpClientTavorix::SendOperacionPagoPorDenominacion(const std::string& JSONPiezas,
                                                            std::string& MSGError) {
    MSGError.clear();
    TBEOperacionTavorix op(T::toPago, TTipoEjecucion::teManual, 0);
    op.Request.ValorString1 = JSONPiezas;
    op.EnPrimerPlano = true;
    if (!GetIsPosiblePagarPiezas(GetJSONPiezasPago(op.Request.ValorString1))) {
        MSGError = "Pago no disponible";
        return false;
    }
    SendOperacion(std::string(kPagoPorPiezas), op);
    MSGError = op.Response.MensajeError;
    return MSGError.empty();
}

// ---------------------------------------------------------------- batches and closing

int32_t TBLHttpClientTavorix::StartBach(std::string& sError, int32_t intentos, const std::string&) {
    return Iniciar("startBatch", Credenciales(), sError, intentos, nullptr);
}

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
            if (nettingCassette) {
                // Units moved from the recycler into the cassette during a batch count once.
                while (inCas > 0 && outRec != 0) {
                    --inCas;
                    ++outRec;
                }
            }
            TPiezaOperacion pieza;
            pieza.Tipo = tipo == 2 ? "0" : "1";
            pieza.VAlor = jl::Entero(p, "value");
            pieza.UnitsIn = static_cast<int32_t>(inCas + jl::Entero(p, "unitsinrecycler"));
            pieza.UnitsOut = static_cast<int32_t>(Abs(jl::Entero(p, "unitsoutcassette") + outRec));
            pieza.FinishLevelRecycler = static_cast<int32_t>(
                Abs(jl::Entero(p, nivelesInicio ? "startlevelrecycler" : "finishlevelrecycler")));
            pieza.FinishLevelCasete = static_cast<int32_t>(
                Abs(jl::Entero(p, nivelesInicio ? "startlevelcassette" : "finishlevelcassette")));
            piezas.push_back(pieza);
        }
    }
    return piezas;
}

std::optional<TInfoBatch> TBLHttpClientTavorix::GetInfoBatch(int32_t BatchId) {
    try {
        auto s = Llamar("askBatch", Credenciales({{"batchid", std::to_string(BatchId)}}));
        if (!s || s->code != 1) return std::nullopt;
        Json doc = jl::Parsear(jl::ComoTexto(s->data));
        const Json& batch = jl::Objeto(doc, "batch");
        TInfoBatch info;
        info.ImporteIn = jl::Entero(batch, "amountin");
        info.ImporteOut = jl::Entero(batch, "amountout");
        info.ImporteTransferred = jl::Entero(batch, "amounttransferred");
        info.State = jl::Texto(batch, "status");
        info.Pieces = PiezasDeDispositivos(jl::Lista(doc, "devices"), true, false);
        return info;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool TBLHttpClientTavorix::FinishRunningBatch() {
    auto s = Llamar("finishRunningBatch", Credenciales());
    return s && s->code == 1;
}

bool TBLHttpClientTavorix::FinishPosOperations(std::string&) {
    auto s = Llamar("finishPosOperations", Credenciales({{"posid", NombreTerminal()}}));
    return s && s->code == 1;
}

bool TBLHttpClientTavorix::SendOperacionCierre(TBEOperacionTavorix& op) {
    std::string sError;
    int32_t id = StartBach(sError, 3, NombreTerminal());
    if (id == -1) {
        op.Response.MensajeError = sError;
        return false;
    }
    op.UrlProgreso = UrlCierre(id);
    if (config_) op.SaveEnCurso(config_->DirPeticiones(), config_->CodePage());
    if (OnShowProgress) OnShowProgress(op.UrlProgreso, op.EnPrimerPlano, false, false);
    std::optional<TInfoBatch> lote;
    for (;;) {
        ComprobarDetener();
        lote = GetInfoBatch(id);
        if (!lote) {
            op.Response.Resultado = TResultadoOperacion::roKO;
            op.Response.MensajeError = "No se ha podido consultar el estado del cierre";
            if (OnHideProgress) OnHideProgress(op.UrlProgreso, op.EnPrimerPlano);
            return true;
        }
        if (lote->State == "F") break;
        Esperar(PausaSondeo);
    }
    op.Response.ImporteOut = lote->ImporteOut;
    op.Response.PiezasOperacion = ConstruirXMLPiezasOperacion(lote->Pieces);
    op.Response.NivelesOperacion = ConstruirXMLNivelesOperacion(lote->Pieces);
    op.Response.Resultado = TResultadoOperacion::roOK;
    if (OnHideProgress) OnHideProgress(op.UrlProgreso, op.EnPrimerPlano);
    return true;
}

// ---------------------------------------------------------------- currency, pieces and levels

bool TBLHttpClientTavorix::LoadPiezasMonedaPrincipal(std::string& sIdMonedaPrincipal) {
    FPiezas.clear();
    try {
        auto moneda = Llamar("getMainCurrency", Credenciales());
        if (!moneda || moneda->code != 1) return false;
        if (!moneda->data.is_object())
            throw EWebServiceError("Invalid value: " + moneda->data.dump());
        sIdMonedaPrincipal = jl::Texto(moneda->data, "CurrencyId");
        auto piezas = Llamar("getPiecesCurrency", Credenciales({{"currencyId", sIdMonedaPrincipal},
                                                                {"includeImages", "0"},
                                                                {"includeLevels", "0"}}));
        if (!piezas || piezas->code != 1) return false;
        for (const auto& item : jl::ListaDe(piezas->data)) {
            FPiezas.push_back({jl::Texto(item, "CurrencyId"), jl::Entero(item, "Value"),
                               jl::Entero(item, "Type") - 1, jl::Entero(item, "Destination")});
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TBLHttpClientTavorix::LoadNivelesActuales(TBEOperacionTavorix& op) {
    auto& r = op.Response;
    r.ImporteIn = 0;
    auto s = Llamar("askActualLevel", Credenciales());
    if (!s || s->code != 1) {
        r.Resultado = TResultadoOperacion::roKO;
        r.MensajeError = s ? s->descError : "";
        return;
    }
    Json lista = jl::Parsear(jl::ComoTexto(s->data));
    r.Piezas.clear();
    for (const auto& item : jl::ListaDe(lista)) {
        TBEPiezaTavorix p(jl::Entero(item, "Value"), jl::Entero(item, "DeviceId") == 2
                                                         ? TTipoPiezaTavorix::tpMoneda
                                                         : TTipoPiezaTavorix::tpBillete);
        p.NivelReciclador = jl::Entero(item, "LevelRecycler");
        p.NivelCassette = jl::Entero(item, "LevelCassette");
        p.Cantidad = p.NivelReciclador + p.NivelCassette;
        r.ImporteIn += p.NivelCassette * p.Valor;
        r.Piezas.push_back(p);
    }
    r.Resultado = TResultadoOperacion::roOK;
}

bool TBLHttpClientTavorix::GetIsPosiblePagarPiezas(const std::string& JSONPiezas) {
    try {
        auto s = Llamar("haveLevels",
                        Credenciales({{"levels", JSONPiezas}, {"posid", NombreTerminal()}}));
        return s && s->code == 1 && jl::ComoTexto(s->data) == "1";
    } catch (const std::exception&) {
        return false;
    }
}

std::string TBLHttpClientTavorix::GetJSONPiezasCargaFaltante() {
    std::string monedas, billetes;
    try {
        auto moneda = Llamar("getMainCurrency", Credenciales());
        if (!moneda || moneda->code != 1) return {};
        Parametros p =
            Credenciales({{"currencyId", jl::Texto(jl::ObjetoDe(moneda->data), "CurrencyId")},
                          {"includeImages", "0"},
                          {"includeLevels", "1"}});
        auto piezas = Llamar("getPiecesCurrency", p);
        if (!piezas || piezas->code != 1) return {};
        for (const auto& item : jl::ListaDe(piezas->data)) {
            int32_t deposito = jl::Entero(item, "DepositLevel"),
                    nivel = jl::Entero(item, "LevelRecycler");
            if (deposito <= 0 || nivel >= deposito) continue;
            bool moneda = jl::Entero(item, "Type") == 1;
            std::string& lista = moneda ? monedas : billetes;
            if (!lista.empty()) lista += ",";
            lista += std::string(R"({"t":")") + (moneda ? "C" : "B") + R"(","d":")" +
                     std::to_string(jl::Entero(item, "Value")) + R"(","q":")" +
                     std::to_string(deposito - nivel) + "\"}";
        }
    } catch (const std::exception&) {
        // What was collected before the error is still used.
    }
    std::string todo = monedas + (!monedas.empty() && !billetes.empty() ? "," : "") + billetes;
    return todo.empty() ? "" : R"({"pay":[)" + todo + "]}";
}

// ---------------------------------------------------------------- users and parameters

bool TBLHttpClientTavorix::UsuarioTienePermiso(const std::string& Usuario,
                                               const std::string& PAssword,
                                               TTipoOperacionTavorix TipoOp, bool DeBilletes,
                                               bool& bExisteUsuario) {
    bExisteUsuario = false;
    try {
        auto s = Llamar("login", {{"name", Usuario}, {"password", PAssword}});
        if (!s || s->code != 1) return false;
        bExisteUsuario = true;
        if (s->data.is_null()) return false;
        std::string permisos = jl::Texto(jl::ObjetoDe(s->data), "Permissions");
        int posicion = DeBilletes ? InfoTipo(TipoOp).PosicionPermisoBilletes
                                  : InfoTipo(TipoOp).PosicionPermiso;
        return posicion > 0 && static_cast<int>(permisos.size()) >= posicion &&
               permisos[posicion - 1] == '1';
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<TResponseUserList> TBLHttpClientTavorix::DoGetUserList() {
    TResponseUserList r;
    try {
        auto s = Llamar("getUserList", {});
        if (!s) return std::nullopt;
        r.code = s->code;
        r.descError = s->descError;
        for (const auto& u : jl::ListaDe(s->data))
            r.data.push_back({jl::Entero(u, "UserId"), jl::Texto(u, "Name")});
    } catch (const std::exception& e) {
        r = TResponseUserList{};
        r.code = -1;
        r.descError = e.what();
    }
    return r;
}

bool TBLHttpClientTavorix::LoadConfigService(TBEConfigService& configService) {
    try {
        auto s = Llamar("getTavorixParams", Credenciales());
        if (!s || s->code != 1 || !s->data.is_object()) return false;
        std::string version = jl::Texto(s->data, "versionSistema");
        bool favor = jl::Entero(s->data, "redondeoFaltaMonedasBeneficiado") == 1;
        configService.Version = version;
        configService.RedondeoFavorCliente = favor;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TBLHttpClientTavorix::SetParametroRedondeoEnPago(bool bActivar) {
    Parametros p =
        CredencialesDespuesDe({{"param", "disablePayRounding"}, {"value", bActivar ? "0" : "1"}});
    try {
        auto s = Llamar("setTavorixParam", p);
        if (!s || s->code < 0) Llamar("setTavorixParam", p);
    } catch (const std::exception&) {
    }
}

bool TBLHttpClientTavorix::DoGetDiagnosis() {
    auto s = Llamar("getDiagnosis", {});
    if (!s || s->code != 1) return false;
    const Json& d = s->data;
    if (!d.is_object() || !d.contains("WithError")) return false;  // no diagnosis: not operative
    return jl::Entero(d, "WithError") == 0;
}

// ---------------------------------------------------------------- alerts

TListaAlertas TBLHttpClientTavorix::GetAlerts() {
    try {
        auto s = Llamar("getAlerts", {});
        if (!s || s->code != 1 || !s->data.is_array()) return {};
        std::vector<TAlertaDispositivo> alertas;
        for (const auto& a : s->data)
            alertas.push_back({jl::Entero(a, "Source"), jl::Entero(a, "Type")});
        return AlertasDeDispositivo(alertas);
    } catch (const std::exception& e) {
        platform::Diagnostic(std::string("Alertas del dispositivo: ") + e.what());
        return {};
    }
}

// ---------------------------------------------------------------- pending operations and reports

void TBLHttpClientTavorix::GetTransactionsFromTavorix(std::vector<int32_t>& lista) {
    lista.clear();
    try {
        bool manuales = config_ && config_->ImportarOperacionesManuales();
        Parametros p = Credenciales({{"terminal", NombreTerminal()},
                                     {"importManualOperations", manuales ? "true" : "false"}});
        auto s = Llamar("askPendingOperations", p);
        if (!s || s->code != 1) return;
        Json ids = jl::Parsear(jl::ComoTexto(s->data));
        for (const auto& item : jl::ListaDe(ids)) lista.push_back(jl::Entero(item, "OperationId"));
    } catch (const std::exception&) {
    }
}

void TBLHttpClientTavorix::SetOperationImported(int32_t OperationId) {
    TPausaCreciente pausa(PausaMaxima);
    for (;;) {
        try {
            auto s = Llamar("setOperationImported",
                            Credenciales({{"operationId", std::to_string(OperationId)}}));
            if (s && s->code == 1) return;
        } catch (const std::exception&) {
            return;
        }
        Esperar(pausa.Siguiente());
    }
}

void TBLHttpClientTavorix::GetImpresionesFromTavorix(std::vector<TReportTavorix>& lista) {
    lista.clear();
    try {
        bool todos = config_ && config_->ImportarOperacionesManuales();
        auto s = Llamar("getPendingPrintReports",
                        CredencialesDespuesDe({{"posid", NombreTerminal()},
                                               {"gettavorixreports", todos ? "1" : "0"}}));
        if (!s || s->code != 1 || !s->data.is_array()) return;
        for (const auto& r : s->data) {
            lista.push_back({jl::Entero(r, "ReportId"), jl::Entero(r, "ReportType"),
                             jl::Texto(r, "ReportDate"), jl::Texto(r, "PosId"),
                             jl::Texto(r, "Contents")});
        }
    } catch (const std::exception&) {
    }
}

bool TBLHttpClientTavorix::MarkReportAsPrinted(int32_t id) {
    try {
        auto s = Llamar("markReportAsPrinted",
                        CredencialesDespuesDe({{"reportid", std::to_string(id)}}));
        return s && s->code == 1;
    } catch (const std::exception&) {
        return false;
    }
}

// ---------------------------------------------------------------- follow-up and result

std::optional<TInfoOperationTavorix> TBLHttpClientTavorix::GetInfoOperation(int32_t IdOp) {
    try {
        auto s = Llamar("askOperation", Credenciales({{"operationId", std::to_string(IdOp)}}));
        if (!s || s->code != 1) return std::nullopt;
        std::string texto = jl::ComoTexto(s->data);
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
        for (const auto& d : dispositivos) {
            int32_t tipo = jl::Entero(d, "type"), estado = jl::Entero(d, "state");
            if (tipo == 1) info.EstadoValidadorMonedas = estado;
            if (tipo == 2) info.EstadoMonedero = estado;
            if (tipo == 3) info.EstadoBilletero = estado;
        }
        bool inicio = info.Tipo == 4 && config_ && config_->GenerarRespuestaVentaAlSuperarTotal();
        info.Pieces = PiezasDeDispositivos(dispositivos, false, inicio);
        info.Canceled = texto.find(R"("canceled":"1")") != std::string::npos;
        return info;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void TBLHttpClientTavorix::EsperarFinOperacion(TBEOperacionTavorix& op) {
    TPausaCreciente pausa(PausaMaxima);
    bool cancelada = false, anticipadaHecha = false, anticipadaEsperada = false;
    int estadosI = 0;
    const bool venta = EsVenta(op.Tipo);
    const int64_t I = op.Request.Importe;
    for (;;) {
        ComprobarDetener();
        auto info = GetInfoOperation(op.OperationId);
        if (!info) {
            Esperar(pausa.Siguiente());
            continue;
        }
        pausa.Reiniciar();
        cancelada = cancelada || info->Canceled;
        try {
            if (OnShowProgressOperation)
                OnShowProgressOperation(info->Importe, info->ImporteIn, info->ImporteOut,
                                        info->EstadoMonedero, info->EstadoBilletero);
            int64_t in = info->ImporteIn, r = info->ValorRedondeado;
            bool pagado = in >= I || Abs(r) + in >= I || (in == 0 && r < 0 && Abs(r) == I);
            if (venta && I > 0 && pagado && config_ &&
                config_->GenerarRespuestaVentaAlSuperarTotal() &&
                info->EstadoValidadorMonedas != 4 && info->EstadoBilletero != 4 &&
                !anticipadaHecha && !cancelada) {
                if (!anticipadaEsperada) {
                    anticipadaEsperada = true;
                    Esperar(EsperaVentaAnticipada);
                    continue;
                }
                anticipadaHecha = true;
                if (OnGenerarRespuestaVentaAnticipada)
                    OnGenerarRespuestaVentaAnticipada(
                        info->Importe, info->ImporteOperacionRedondeado, info->ImporteIn,
                        info->ValorRedondeado, ConstruirXMLPiezasOperacion(info->Pieces),
                        ConstruirXMLNivelesOperacion(info->Pieces));
            }
        } catch (const std::exception&) {
            // A failing handler ends this poll only.
            Esperar(PausaSondeo);
            continue;
        }
        op.ImporteCambioNoDisponible = info->ImporteCambioNoDisponible;
        if (info->State == "F" && info->EstadoBilletero != 11) {
            RellenarRespuesta(*info, cancelada, op);
            return;
        }
        if (info->State == "I" && ++estadosI == 20) {
            op.Response.Resultado = TResultadoOperacion::roKO;
            op.Response.MensajeError = "La operación no existe";
            return;
        }
        Esperar(PausaSondeo);
    }
}

void TBLHttpClientTavorix::RellenarRespuesta(const TInfoOperationTavorix& info, bool cancelada,
                                             TBEOperacionTavorix& op) {
    auto& r = op.Response;
    r.ImporteIn = info.ImporteIn;
    r.ImporteOut = info.ImporteOut;
    r.IsCanceled = cancelada;
    if (EsVenta(op.Tipo) && op.Request.Importe > 0) AjustarImportesVenta(info, op);
    r.PiezasOperacion = ConstruirXMLPiezasOperacion(info.Pieces);
    r.NivelesOperacion = ConstruirXMLNivelesOperacion(info.Pieces);
    r.ImporteOperacionRedondeado = info.ImporteOperacionRedondeado;
    r.CambioNoDisponible = info.ImporteCambioNoDisponible != 0;
    r.ImporteCambioNoDisponible = info.ImporteCambioNoDisponible / 100.0;
    r.ImporteRedondeado = info.ValorRedondeado;
    if (config_ && config_->UsarRespuestasNativasWS()) {
        GenerarRespuestaNativaWebservice(info, op);
    } else {
        GenerarRespuestaEnFuncionImportes(op);
    }
}

void TBLHttpClientTavorix::AjustarImportesVenta(const TInfoOperationTavorix& info,
                                                TBEOperacionTavorix& op) const {
    if (config_ && config_->GenerarRespuestaVentaAlSuperarTotal()) return;
    const int64_t I = op.Request.Importe, in = info.ImporteIn, out = Abs(info.ImporteOut),
                  r = info.ValorRedondeado;
    if (in < I) {
        if (Abs(r) + in == I) op.Response.ImporteIn = static_cast<int32_t>(I);
    } else if (in > I && out > 0) {
        if (out > in - I && Abs(r) > 0 && Abs(r) + (in - I) == out)
            op.Response.ImporteOut = static_cast<int32_t>(-(in - I));
    } else if (in > I && out == 0) {
        if (r > 0 && in - r == I) op.Response.ImporteOut = static_cast<int32_t>(r);
    }
}

void TBLHttpClientTavorix::GenerarRespuestaNativaWebservice(const TInfoOperationTavorix& info,
                                                            TBEOperacionTavorix& op) {
    op.Request.Importe = info.Importe;
    op.Response.Resultado = TResultadoOperacion::roOK;
    op.Response.ImporteIn = static_cast<int32_t>(Abs(op.Response.ImporteIn));
    op.Response.ImporteOut = static_cast<int32_t>(Abs(op.Response.ImporteOut));
}

void TBLHttpClientTavorix::GenerarRespuestaEnFuncionImportes(TBEOperacionTavorix& op) {
    auto& r = op.Response;
    using RO = TResultadoOperacion;
    const int64_t I = op.Request.Importe;
    auto pagoExacto = [&](int64_t esperado) {
        r.Resultado = esperado == Abs(r.ImporteOut) ? RO::roOK : RO::roKO;
        r.ImporteOut = static_cast<int32_t>(Abs(r.ImporteOut));
    };
    switch (op.Tipo) {
        case T::toPago:
            return pagoExacto(Abs(I));
        case T::toCambioManual:
        case T::toCambioAutomatico:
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
    if (op.Tipo == T::toVenta && I < 0) {
        pagoExacto(Abs(I));
    } else {
        const int64_t in = r.ImporteIn, out = r.ImporteOut, OR = r.ImporteOperacionRedondeado,
                      r2 = r.ImporteRedondeado;
        auto ok = [&] { r.Resultado = RO::roOK; };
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
        r.CambioRedondeado = I != r.ImporteOperacionRedondeado;
        r.RedondeadoFavorCliente = r.ImporteOperacionRedondeado < I;
    }
}

std::string TBLHttpClientTavorix::ConstruirXMLPiezasOperacion(
    const std::vector<TPiezaOperacion>& piezas) const {
    auto bloque = [&](const char* nombre, bool entradas) {
        std::string b = std::string("<") + nombre + ">";
        for (const auto& p : piezas) {
            int32_t unidades = entradas ? p.UnitsIn : p.UnitsOut;
            if (unidades <= 0) continue;
            b += "<Pieza>" + Tag("Valor", p.VAlor) + Tag("Cantidad", unidades) + "<Tipo>" + p.Tipo +
                 "</Tipo></Pieza>";
        }
        return b + "</" + nombre + ">";
    };
    return bloque("Entradas", true) + bloque("Salidas", false);
}

std::string TBLHttpClientTavorix::ConstruirXMLNivelesOperacion(
    const std::vector<TPiezaOperacion>& piezas) const {
    std::string n = "<Niveles>";
    for (const auto& moneda : FPiezas) {
        std::string tipo = std::to_string(moneda.Tipo);
        auto p = std::find_if(piezas.begin(), piezas.end(), [&](const TPiezaOperacion& x) {
            return x.VAlor == moneda.Value && x.Tipo == tipo;
        });
        int64_t rec = p == piezas.end() ? 0 : p->FinishLevelRecycler,
                cas = p == piezas.end() ? 0 : p->FinishLevelCasete;
        n += "<Pieza>" + Tag("Valor", moneda.Value) + Tag("Cantidad", rec + cas) +
             Tag("NivelReciclador", rec) + Tag("NivelCassette", cas) + Tag("Tipo", moneda.Tipo) +
             "</Pieza>";
    }
    return n + "</Niveles>";
}
