#pragma once
// The device client: every call of the cash machine's web service, on one kept-alive HTTPS
// connection. One client per thread; calls are synchronous; events run on the caller's thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/BE_Alerta.h"
#include "common/BE_ConfigService.h"
#include "common/BE_OperacionTavorix.h"
#include "link/config/Class_RegWinTavorix5.h"
#include "link/device/BE_Dispositivo.h"
#include "link/device/HttpTransport.h"

// Thrown out of the long waits when the owner asks to stop: the operation is left on the
// device, and its in-progress record lets the next start resume it.
struct EDetenido {};

class TBLHttpClientTavorix {
  public:
    using Parametros = std::vector<std::pair<std::string, std::string>>;

    TBLHttpClientTavorix();
    void SetConfig(TRegWinTavorix5& config) { config_ = &config; }

    // Events; an unassigned one is skipped.
    std::function<void(const std::string& sUrl, bool bEnPrimerPlano, bool bMostrarParciales,
                       bool bMostrarEstadoDispositivos)>
        OnShowProgress;
    std::function<void(const std::string& sUrl, bool bEnPrimerPlano)> OnHideProgress;
    std::function<void(int32_t& action)> OnAskCaseteCoins;
    std::function<void(int32_t total, int32_t totalin, int32_t totalout, int32_t iEstadoMonedero,
                       int32_t iEstadoBilletero)>
        OnShowProgressOperation;
    std::function<void(int32_t importeOp, int32_t importeOpRedondeado, int32_t importeIn,
                       int32_t valorOpRedondeado, const std::string& XMLPiezasOperacion,
                       const std::string& XMLNiveles)>
        OnGenerarRespuestaVentaAnticipada;
    std::function<void()> OnShowDiagnosis;

    // When set and true, the long waits give up by throwing EDetenido.
    std::function<bool()> Detener;
    // Pause between polls of a running operation or batch, and the cap of the growing pause
    // after a poll that yielded nothing.
    std::chrono::milliseconds PausaSondeo{20};
    std::chrono::milliseconds PausaMaxima{1000};
    std::chrono::milliseconds EsperaVentaAnticipada{1000};
    std::chrono::milliseconds EsperaEjecucion{200};

    // Connection test and reachability.
    TGenericResponse DoTest();
    bool ServiceCDRunning(std::string& sError);

    // Single operations.
    void SendOperacion(const std::string& tipoOp, TBEOperacionTavorix& op);
    int32_t StartOperacion(int32_t tipo, const std::string& params, std::string& serror,
                           int32_t intentos, const std::string& NombreTerminal);
    void DoAcknowledgeOperation(int32_t id);
    bool EsperarOperacionEnEjecucion(int32_t id);
    int32_t AskOperationExecuting();
    bool FinishOperation(int32_t iOp, std::string& sError);
    void GetStateOperation(int32_t IdOp, TBEOperacionTavorix& op);
    bool SendOperacionPagoPorDenominacion(const std::string& JSONPiezas, std::string& MSGError);

    // Batches and closing.
    int32_t StartBach(std::string& sError, int32_t intentos, const std::string& NombreTerminal);
    std::optional<TInfoBatch> GetInfoBatch(int32_t BatchId);
    bool FinishRunningBatch();
    bool FinishPosOperations(std::string& sError);
    bool SendOperacionCierre(TBEOperacionTavorix& op);

    // Currency, pieces and levels.
    bool LoadPiezasMonedaPrincipal(std::string& sIdMonedaPrincipal);
    void LoadNivelesActuales(TBEOperacionTavorix& op);
    bool GetIsPosiblePagarPiezas(const std::string& JSONPiezas);
    std::string GetJSONPiezasCargaFaltante();
    const std::vector<TPieceCurrency>& Piezas() const { return FPiezas; }

    // Users, permissions and device parameters.
    bool UsuarioTienePermiso(const std::string& Usuario, const std::string& PAssword,
                             TTipoOperacionTavorix TipoOp, bool DeBilletes, bool& bExisteUsuario);
    std::optional<TResponseUserList> DoGetUserList();
    bool LoadConfigService(TBEConfigService& configService);
    void SetParametroRedondeoEnPago(bool bActivar);
    bool DoGetDiagnosis();

    TListaAlertas GetAlerts();

    // Pending operations and print reports.
    void GetTransactionsFromTavorix(std::vector<int32_t>& lista);
    void SetOperationImported(int32_t OperationId);
    void GetImpresionesFromTavorix(std::vector<TReportTavorix>& lista);
    bool MarkReportAsPrinted(int32_t id);

    // Follow-up and result.
    std::optional<TInfoOperationTavorix> GetInfoOperation(int32_t IdOp);
    void EsperarFinOperacion(TBEOperacionTavorix& op);
    void GenerarRespuestaNativaWebservice(const TInfoOperationTavorix& info,
                                          TBEOperacionTavorix& op);
    void GenerarRespuestaEnFuncionImportes(TBEOperacionTavorix& op);
    std::string ConstruirXMLPiezasOperacion(const std::vector<TPiezaOperacion>& piezas) const;
    std::string ConstruirXMLNivelesOperacion(const std::vector<TPiezaOperacion>& piezas) const;

    // The recycler pieces (devices 2 and 3) of an operation or batch "devices" list; a batch
    // nets units moved into the cassette, and a sale answered early reports start levels.
    static std::vector<TPiezaOperacion> PiezasDeDispositivos(const nlohmann::json& dispositivos,
                                                             bool netearCasete, bool nivelesInicio);

    // Parameter texts of startOperation.
    static std::string GetJSONImporte(int32_t importe);
    static std::string GetJSONPiezasPago(const std::string& piezasPos);

    std::string NombreTerminal() const;
    // Addresses of the device's pages, values percent-encoded.
    std::string UrlSplash() const;
    std::string UrlDescarga(int32_t id, bool retirada) const;
    std::string UrlCierre(int32_t batchId) const;

  private:
    struct TSobre {
        int32_t code = 0;
        std::string descError;
        nlohmann::json data;
    };
    // One GET of the web service: nullopt is "no answer"; EWebServiceError is "error".
    std::optional<TSobre> Llamar(const std::string& operacion, const Parametros& parametros);
    // "name" and "password" then `despues`, or `antes` then them: the order each call takes.
    Parametros Credenciales(const Parametros& despues = {}) const;
    Parametros CredencialesDespuesDe(Parametros antes) const;
    std::string Base() const;
    THttpOptions Opciones() const;
    void Esperar(std::chrono::milliseconds pausa) const;
    void ComprobarDetener() const;
    void AjustarImportesVenta(const TInfoOperationTavorix& info, TBEOperacionTavorix& op) const;
    void RellenarRespuesta(const TInfoOperationTavorix& info, bool cancelada,
                           TBEOperacionTavorix& op);
    static std::string TextoFalloInicio(int32_t code, const std::string& data);
    // startOperation and startBatch: repeated at once on no answer or error, never on a
    // refusal; `confirmar` (may throw) runs on the new identifier.
    int32_t Iniciar(const std::string& operacion, const Parametros& parametros, std::string& serror,
                    int32_t intentos, const std::function<void(int32_t)>& confirmar);

    TRegWinTavorix5* config_ = nullptr;
    THttpTransport http_;
    std::vector<TPieceCurrency> FPiezas;
};
