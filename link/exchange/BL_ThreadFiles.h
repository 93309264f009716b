#pragma once
// The file-exchange worker: watches the requests folder, runs each request on the device,
// answers the POS, recovers an operation interrupted by a crash and imports operations made
// on the machine itself. Its cancel watcher ends a running sale when the POS drops
// "Cancel.txt".
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/BE_Alerta.h"
#include "common/BE_ConfigService.h"
#include "common/BE_OperacionTavorix.h"
#include "link/config/Class_RegWinTavorix5.h"
#include "link/device/BL_HttpClientTavorix.h"
#include "link/exchange/BL_GeneradorRespuestasTavorix.h"
#include "link/exchange/BL_InterpretarFichero.h"
#include "link/printing/TThreadImpresion.h"
#include "platform/PeriodicThread.h"

// Looks for "Cancel.txt" every 2000 ms while a sale runs and ends that sale on the device.
class TThreadFileCancel {
  public:
    TThreadFileCancel() = default;
    void SetConfig(TRegWinTavorix5& config);
    void Iniciar();
    void Detener();  // does not wait
    void SetActivo(bool activo) { activo_ = activo; }
    std::chrono::milliseconds Intervalo{2000};

  private:
    void Revisar();

    TRegWinTavorix5* config_ = nullptr;
    TBLHttpClientTavorix cliente_;
    std::atomic<bool> activo_{false};
    platform::PeriodicThread hilo_;
};

class TBLThreadFiles {
  public:
    explicit TBLThreadFiles(uint32_t PidPadre = 0);
    ~TBLThreadFiles();
    TBLThreadFiles(const TBLThreadFiles&) = delete;
    TBLThreadFiles& operator=(const TBLThreadFiles&) = delete;

    // Callbacks, called on the worker's thread (the windows layer runs them on its own thread
    // while the worker waits). Unassigned ones give their defaults.
    std::function<void()> OnMostrarMenu;
    std::function<void(TTipoRetirada& R)> OnAskTipoRetirada;  // default trNone
    std::function<void(const std::string& sUrl, bool bEnPrimerPlano, bool bMostrarParciales,
                       bool bMostrarEstadoDispositivos)>
        OnShowProgress;
    std::function<void(const std::string& sUrl, bool bEnPrimerPlano)> OnHideProgress;
    std::function<void(int32_t& action)> OnAskCaseteCoins;  // default 0: cancel
    std::function<void(int32_t total, int32_t totalin, int32_t totalout, int32_t iEstadoMonedero,
                       int32_t iEstadoBilletero)>
        OnProgressOperation;
    std::function<void(const TListaAlertas& L)> OnShowAlertas;
    std::function<void()> OnHideAlertas;
    std::function<void(int32_t importe)> OnShowCambioNoDisponible;
    std::function<void(std::string& Usuario, std::string& Password)> OnPedirUsuarioPassword;
    std::function<void()> OnShowDiagnosis;
    std::function<void(const std::string& texto)>
        OnShowMessage;  // wired by the windows, never raised
    // The process owning the foreground window, and giving it the focus back (desktop only).
    std::function<uint32_t()> ProcesoEnPrimerPlano;
    std::function<void(uint32_t pid)> DevolverFoco;

    void SetConfig(TRegWinTavorix5& config);
    // The printing task, owned, started and stopped with the worker (its own by default; one
    // given here is configured by the caller).
    void SetTareaImpresion(std::unique_ptr<ITareaImpresion> tarea) {
        tareaImpresion_ = std::move(tarea);
        impresion_ = nullptr;
    }
    TGeneradorRespuestasTavorix& GeneradorRespuestas() { return generador_; }
    TBLHttpClientTavorix& WebService() { return cliente_; }
    TThreadFileCancel& VigilanteCancelacion() { return cancelacion_; }
    std::chrono::milliseconds PausaCiclo{20};

    void PausarEjecucion() { paused_ = true; }
    void ResumeEjecucion() { paused_ = false; }
    bool Paused() const { return paused_; }
    void EliminarFicherosSemaforo();
    void CrearRespuestasOperacionesNoFinalizadas();
    bool CargarConfigService();
    void ComprobarAlertas();
    bool TratandoFicheros() const { return tratandoFicheros_; }
    bool PiezasCargadas() const { return piezasCargadas_; }
    const TBEConfigService& ConfigService() const { return configService_; }

    // The thread: Start runs the cycle until Stop; Stop asks it to end and waits. An
    // operation under way is left on the device and recovered at the next start.
    void Start();
    void Stop();

  private:
    void AlIniciar();
    void Pasada();
    void AlTerminar();
    void Ciclo();
    void ListarPeticiones();
    void TratarFichero(const std::shared_ptr<TBEFicheroTavorix>& fichero);
    bool Autorizar(TBEOperacionTavorix& op, bool& credencialesCambiadas,
                   std::pair<std::string, std::string>& configuradas);
    void EjecutarOperacion(TBEOperacionTavorix& op);
    void Responder(TBEOperacionTavorix& op);
    void ResponderFinVenta(TBEOperacionTavorix& op);
    void RespuestaVentaAnticipada(int32_t importeOp, int32_t importeOpRedondeado, int32_t importeIn,
                                  int32_t valorRedondeado, const std::string& piezas,
                                  const std::string& niveles);
    void RecuperarOperacion();
    void ImportarOperaciones();
    void ImportarOperacion(int32_t id);
    void VaciarEnCurso();
    std::filesystem::path CarpetaEnCurso() const;
    std::filesystem::path CarpetaRespuestas() const;
    void EscribirMarcaVenta();
    void BorrarMarcaVenta();
    void EscribirMarcaOcupado();
    void ConectarEventosCliente();
    bool Parar() const { return hilo_.StopRequested(); }

    uint32_t pidPadre_;
    TRegWinTavorix5* config_ = nullptr;
    TBEConfigService configService_;
    TBLHttpClientTavorix cliente_;
    TInterpreteFicherosTavorix interprete_{TTipoFicheroTavorix::tfTavorix};
    TGeneradorRespuestasTavorix generador_{"OK", "KO"};
    TThreadFileCancel cancelacion_;
    std::unique_ptr<ITareaImpresion> tareaImpresion_;
    TThreadImpresion* impresion_ = nullptr;  // the default task, while it is the one in use
    std::vector<std::shared_ptr<TBEFicheroTavorix>> listaFicheros_;
    TBEOperacionTavorix* operacion_ = nullptr;  // the request being handled
    std::filesystem::path marcaVenta_;
    std::string idMonedaPrincipal_;
    std::string peticionNoTomada_;  // the request last found impossible to take, already reported
    uint32_t pidAppPadre_ = 0;
    bool isEAN13Operation_ = false;
    bool respuestaAnticipadaHecha_ = false;
    bool hayMarcas_ = true;  // a busy marker may exist in the responses folder
    bool parametrosCargados_ = false;
    std::atomic<bool> piezasCargadas_{false};
    std::atomic<bool> paused_{true};
    std::atomic<bool> tratandoFicheros_{false};
    platform::PeriodicThread hilo_;
};
