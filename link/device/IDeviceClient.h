#pragma once
// The device's web service as the rest of the program sees it: one call per method, each
// returning its value or the device's error. TBLHttpClientTavorix is the real one; tests give
// small fakes. A client belongs to one thread.
#include <cstdint>
#include <string>
#include <vector>

#include "common/BE_Alerta.h"
#include "common/BE_ConfigService.h"
#include "common/BE_PiezaTavorix.h"
#include "link/device/BE_Dispositivo.h"
#include "link/device/Resultado.h"

class IDeviceClient {
  public:
    virtual ~IDeviceClient() = default;

    // Connection test; ServiceCDRunning tries it up to ten times.
    virtual TResultado<TNada> DoTest() = 0;
    virtual TResultado<TNada> ServiceCDRunning() = 0;

    // Single operations: start (the new operation's id), acknowledge, follow, end.
    virtual TResultado<int32_t> StartOperacion(int32_t tipo, const std::string& parametros) = 0;
    virtual TResultado<TNada> DoAcknowledgeOperation(int32_t id) = 0;
    // The id of the operation running on the device; -1 when none runs (the device refuses
    // the call then).
    virtual TResultado<int32_t> AskOperationExecuting() = 0;
    virtual TResultado<TNada> FinishOperation(int32_t id) = 0;
    virtual TResultado<TInfoOperationTavorix> GetInfoOperation(int32_t id) = 0;

    // Batches and closing.
    virtual TResultado<int32_t> StartBach() = 0;
    virtual TResultado<TInfoBatch> GetInfoBatch(int32_t id) = 0;
    virtual TResultado<TNada> FinishRunningBatch() = 0;
    virtual TResultado<TNada> FinishPosOperations() = 0;

    // Currency, pieces and levels.
    virtual TResultado<TMonedaPrincipal> LoadPiezasMonedaPrincipal() = 0;
    virtual TResultado<std::vector<TBEPiezaTavorix>> LoadNivelesActuales() = 0;
    virtual TResultado<bool> GetIsPosiblePagarPiezas(const std::string& jsonPiezas) = 0;
    // The pieces missing to reach each deposit level ("" when none is missing).
    virtual TResultado<std::string> GetJSONPiezasCargaFaltante() = 0;

    // Users, permissions and device parameters. Login gives the user's permissions text.
    virtual TResultado<std::string> Login(const std::string& usuario,
                                          const std::string& password) = 0;
    virtual TResultado<std::vector<TUserList>> DoGetUserList() = 0;
    virtual TResultado<TBEConfigService> LoadConfigService() = 0;
    virtual TResultado<TNada> SetParametroRedondeoEnPago(bool activar) = 0;
    // True when the device is operative.
    virtual TResultado<bool> DoGetDiagnosis() = 0;
    virtual TResultado<TListaAlertas> GetAlerts() = 0;

    // Pending operations and print reports.
    virtual TResultado<std::vector<int32_t>> GetTransactionsFromTavorix() = 0;
    virtual TResultado<TNada> SetOperationImported(int32_t id) = 0;
    virtual TResultado<std::vector<TReportTavorix>> GetImpresionesFromTavorix() = 0;
    virtual TResultado<TNada> MarkReportAsPrinted(int32_t id) = 0;

    // The till's name as the device knows it, and the addresses of the device's pages.
    virtual std::string NombreTerminal() const = 0;
    virtual std::string UrlSplash() const = 0;
    virtual std::string UrlDescarga(int32_t id, bool retirada) const = 0;
    virtual std::string UrlCierre(int32_t batchId) const = 0;

    // Whether the user exists (the device accepts the login) and may run the kind.
    bool UsuarioTienePermiso(const std::string& usuario, const std::string& password,
                             TTipoOperacionTavorix tipo, bool deBilletes, bool& existe);
};
