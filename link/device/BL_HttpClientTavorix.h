#pragma once
// The device client: every call of the cash machine's web service on one kept-alive HTTPS
// connection, each answer mapped onto records. It judges nothing and writes nothing: the
// worker drives operations (link/exchange/) and the result judge reads amounts
// (ResultJudge.h). One client per thread.
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "link/config/Class_RegWinTavorix5.h"
#include "link/device/HttpTransport.h"
#include "link/device/IDeviceClient.h"

class TBLHttpClientTavorix : public IDeviceClient {
  public:
    using Parametros = std::vector<std::pair<std::string, std::string>>;

    // `detener`, when given, ends a call under way at once (as "no answer", "Proceso
    // detenido") and the repeated connection test early (see ServiceCDRunning). Each thread
    // gives its own stop.
    explicit TBLHttpClientTavorix(std::function<bool()> detener = {});
    void SetConfig(TRegWinTavorix5& config) { config_ = &config; }
    // The limits of each call (time, answer size); the defaults otherwise. Set before use.
    void SetLimites(const THttpLimits& limites) { limites_ = limites; }

    TResultado<TNada> DoTest() override;
    TResultado<TNada> ServiceCDRunning() override;

    TResultado<int32_t> StartOperacion(int32_t tipo, const std::string& parametros) override;
    TResultado<TNada> DoAcknowledgeOperation(int32_t id) override;
    TResultado<int32_t> AskOperationExecuting() override;
    TResultado<TNada> FinishOperation(int32_t id) override;
    TResultado<TInfoOperationTavorix> GetInfoOperation(int32_t id) override;

    TResultado<int32_t> StartBach() override;
    TResultado<TInfoBatch> GetInfoBatch(int32_t id) override;
    TResultado<TNada> FinishRunningBatch() override;
    TResultado<TNada> FinishPosOperations() override;

    TResultado<TMonedaPrincipal> LoadPiezasMonedaPrincipal() override;
    TResultado<std::vector<TBEPiezaTavorix>> LoadNivelesActuales() override;
    TResultado<bool> GetIsPosiblePagarPiezas(const std::string& jsonPiezas) override;
    TResultado<std::string> GetJSONPiezasCargaFaltante() override;

    TResultado<std::string> Login(const std::string& usuario, const std::string& password) override;
    TResultado<std::vector<TUserList>> DoGetUserList() override;
    TResultado<TBEConfigService> LoadConfigService() override;
    TResultado<TNada> SetParametroRedondeoEnPago(bool activar) override;
    TResultado<bool> DoGetDiagnosis() override;
    TResultado<TListaAlertas> GetAlerts() override;

    TResultado<std::vector<int32_t>> GetTransactionsFromTavorix() override;
    TResultado<TNada> SetOperationImported(int32_t id) override;
    TResultado<std::vector<TReportTavorix>> GetImpresionesFromTavorix() override;
    TResultado<TNada> MarkReportAsPrinted(int32_t id) override;

    std::string NombreTerminal() const override;
    std::string UrlSplash() const override;
    std::string UrlDescarga(int32_t id, bool retirada) const override;
    std::string UrlCierre(int32_t batchId) const override;
    // The pages the menus open. The user, password and terminal name go into the signed-in
    // addresses percent-encoded, so that any character of a password survives.
    std::string UrlLogin() const;
    std::string UrlMenu() const;
    std::string UrlAjusteNiveles() const;
    std::string UrlSplashAjuste() const;
    std::string UrlDiagnosis() const;

    // The recycler pieces (devices 2 and 3) of an operation or batch "devices" list; a batch
    // nets units moved into the cassette, and a sale answered early reports start levels.
    static std::vector<TPiezaOperacion> PiezasDeDispositivos(const nlohmann::json& dispositivos,
                                                             bool netearCasete, bool nivelesInicio);
    // The answers' data mapped onto records. They throw what the client turns into "no
    // answer" (EWebServiceError, nlohmann::json::exception) when the data cannot be read.
    static TInfoOperationTavorix MapearInfoOperacion(const nlohmann::json& data,
                                                     bool alSuperarTotal);
    static TInfoBatch MapearInfoBatch(const nlohmann::json& data);
    static std::vector<int32_t> MapearPendientes(const nlohmann::json& data);
    static std::vector<TReportTavorix> MapearInformes(const nlohmann::json& data);
    // Parameter texts of startOperation.
    static std::string GetJSONImporte(int32_t importe);
    static std::string GetJSONPiezasPago(const std::string& piezasPos);

  private:
    struct TSobre {
        int32_t code = 0;
        std::string descError;
        nlohmann::json data;
    };
    // One GET of the web service: the envelope, whatever its code; an error without an answer.
    TResultado<TSobre> Llamar(const std::string& operacion, const Parametros& parametros);
    // The same, but a code other than 1 is an error with the envelope's data as its text.
    TResultado<TSobre> LlamarCorrecta(const std::string& operacion, const Parametros& parametros);
    // "name" and "password" then `despues`, or `antes` then them: the order each call takes.
    Parametros Credenciales(const Parametros& despues = {}) const;
    Parametros CredencialesDespuesDe(Parametros antes) const;
    std::string Base() const;
    // "username=..&password=..", each value encoded: how a device page is signed in.
    std::string UsuarioYPassword() const;
    // "?username=..&password=..&posid=..".
    std::string Sesion() const;
    THttpOptions Opciones() const;
    TResultado<int32_t> Iniciar(const std::string& operacion, const Parametros& parametros);

    TRegWinTavorix5* config_ = nullptr;
    std::function<bool()> detener_;
    THttpLimits limites_;
    THttpTransport http_;
};

// The text the machine's refusal of a start means to the operator.
std::string TextoFalloInicio(int32_t code, const std::string& data);
