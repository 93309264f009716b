#pragma once
// The file-exchange worker: watches the requests folder, runs each request on the device,
// answers the POS, recovers an operation interrupted by a crash and imports operations made
// on the machine itself. Its cancel watcher ends a running sale when the POS drops
// "Cancel.txt".
//
// Threads: the worker's thread owns its device client, its operation runner and everything
// below "private". Callbacks and intervals are given before the thread starts and never change
// while it runs. Methods marked "any thread" may be called while it runs (the windows do);
// the others belong to the thread that made the worker, before Start or after Stop.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/BE_Alerta.h"
#include "common/BE_ConfigService.h"
#include "common/BE_OperacionTavorix.h"
#include "link/config/Class_RegWinTavorix5.h"
#include "link/device/BL_HttpClientTavorix.h"
#include "link/exchange/AnsweredOperations.h"
#include "link/exchange/BL_GeneradorRespuestasTavorix.h"
#include "link/exchange/BL_InterpretarFichero.h"
#include "link/exchange/ImportMarks.h"
#include "link/exchange/LinkStatus.h"
#include "link/exchange/OperationRunner.h"
#include "link/exchange/QueueGuards.h"
#include "link/exchange/RequestArrival.h"
#include "link/exchange/ResponsesFolder.h"
#include "link/exchange/WorkerWatch.h"
#include "link/printing/TThreadImpresion.h"
#include "platform/Diagnostics.h"
#include "platform/PeriodicThread.h"

// Looks for "Cancel.txt" every interval while a sale runs and ends that sale on the device.
class TThreadFileCancel {
  public:
    explicit TThreadFileCancel(std::chrono::milliseconds intervalo = std::chrono::seconds(2))
        : intervalo_(intervalo) {}
    void SetConfig(TRegWinTavorix5& config);
    void Iniciar();
    void Detener();                                    // does not wait
    void SetActivo(bool activo) { activo_ = activo; }  // any thread
    void Despertar() { hilo_.Wake(); }                 // any thread: look now

  private:
    void Revisar();

    const std::chrono::milliseconds intervalo_;
    TRegWinTavorix5* config_ = nullptr;
    // The watcher thread's own; a stop ends a call under way at once.
    TBLHttpClientTavorix cliente_{[this] { return hilo_.StopRequested(); }};
    std::atomic<bool> activo_{false};
    platform::PeriodicThread hilo_;
};

// The user and password the operator typed when asked for them.
struct OperatorCredentials {
    std::string User;
    std::string Password;
};

class TBLThreadFiles {
  public:
    // What the worker asks of the windows, called on the worker's thread (the windows layer
    // runs them on its own thread while the worker waits). Unassigned ones give their
    // defaults, which is what the headless program uses.
    struct Callbacks {
        std::function<void()> OnMostrarMenu;
        std::function<TTipoRetirada()> OnAskTipoRetirada;  // default trNone
        std::function<void(const std::string& sUrl, bool bEnPrimerPlano, bool bMostrarParciales,
                           bool bMostrarEstadoDispositivos)>
            OnShowProgress;
        std::function<void(const std::string& sUrl, bool bEnPrimerPlano)> OnHideProgress;
        std::function<bool()> OnAskCaseteCoins;  // withdraw the coins' cassette; default no
        std::function<void(int32_t total, int32_t totalin, int32_t totalout,
                           int32_t iEstadoMonedero, int32_t iEstadoBilletero)>
            OnProgressOperation;
        std::function<void(const TListaAlertas& L)> OnShowAlertas;
        std::function<void()> OnHideAlertas;
        std::function<void(int32_t importe)> OnShowCambioNoDisponible;
        // Another user for an operation the configured one may not make; none (an empty user,
        // the default) when the operator gave none.
        std::function<OperatorCredentials()> OnPedirUsuarioPassword;
        std::function<void()> OnShowDiagnosis;
        // The process owning the foreground window, and giving it the focus back.
        std::function<uint32_t()> ProcesoEnPrimerPlano;
        std::function<void(uint32_t pid)> DevolverFoco;
        // A request was answered (or left for recovery: result roNoDefinido), after how long.
        std::function<void(const std::string& peticion, TTipoOperacionTavorix tipo,
                           TResultadoOperacion resultado, std::chrono::milliseconds duracion)>
            OnPeticionTerminada;
    };

    // How the worker is built; the defaults are the program's.
    struct Opciones {
        std::chrono::milliseconds PausaCiclo{20};
        std::chrono::milliseconds IntervaloCancelacion{2000};
        // How long a request its writer withholds (a lock held, not readable) may wait
        // before it is answered as unreadable; the other requests are taken meanwhile.
        std::chrono::milliseconds EsperaRetenida{3000};
        // How long after its answer a reply still in the responses folder holds back a request
        // of another name with the same base name (whose reply would take its place).
        std::chrono::milliseconds RetencionMismaBase{std::chrono::minutes(10)};
        // How long a request written in place must be left alone before it is taken.
        std::chrono::milliseconds Asentamiento{100};
        // The file-event calls (tests make them fail to run the worker on the listing alone).
        platform::InotifyCalls Inotify;
        OperationPauses Pausas;
        // The operation log and the spool of undelivered replies (default: the user's folders).
        std::shared_ptr<TLogOperaciones> Log;
        std::filesystem::path CarpetaSpool;
        // Operations answered whose marking as imported is still owed (default: the user's
        // data folder). The operations answered are kept beside it ("Respondidas.txt").
        std::filesystem::path FicheroPorMarcar;
        // The clock journal names are made from (default: the system's; tests fix it).
        std::function<std::chrono::system_clock::time_point()> Reloj;
        // The device client of the worker's thread (default: a TBLHttpClientTavorix on the
        // settings given to SetConfig).
        std::unique_ptr<IDeviceClient> Cliente;
        // The limits of the default client's calls (tests shorten them).
        THttpLimits LimitesLlamada;
        // The printing task, started and stopped with the worker (default: TThreadImpresion on
        // the same settings; one given here is configured by the caller).
        std::unique_ptr<ITareaImpresion> TareaImpresion;
        // Who is told of every step and every cycle (none: nobody); it outlives the worker.
        WorkerWatch* Vigilancia = nullptr;
    };

    TBLThreadFiles();
    explicit TBLThreadFiles(Opciones opciones);
    ~TBLThreadFiles();
    TBLThreadFiles(const TBLThreadFiles&) = delete;
    TBLThreadFiles& operator=(const TBLThreadFiles&) = delete;

    void SetConfig(TRegWinTavorix5& config);

    // Any thread.
    void PausarEjecucion() { paused_ = true; }
    void ResumeEjecucion() { paused_ = false; }
    bool Paused() const { return paused_; }
    bool TratandoFicheros() const { return tratandoFicheros_; }
    // What the worker is doing now: a copy, taken without waiting for its cycle.
    LinkStatus Estado() const { return estado_.Read(); }
    // Asks the worker's thread to do these at the start of its next cycle.
    void ComprobarAlertas() { alertasPedidas_ = true; }
    void CargarConfigService() { recargarServicioPedida_ = true; }
    // The settings were reloaded: the worker takes them before it takes another request and
    // looks for an in-progress record in the requests folder they name.
    void Reconfigurar() { reconfiguracionPedida_ = true; }

    // Before Start: removes the busy markers a stopped run left, then answers the unfinished
    // operations it left (".ttt" files).
    void CrearRespuestasOperacionesNoFinalizadas();

    // The thread: Start runs the cycle with these callbacks until Stop (a Start while it runs
    // does nothing); Stop asks it to end and waits. An operation under way is left on the
    // device and recovered at the next start.
    void Start(Callbacks callbacks = {});
    void Stop();
    // Any thread. A clean stop: no further request is taken, and the operation under way gets
    // up to `gracia` to end and be answered before it is left to recovery. PararYa cuts that
    // wait short. Terminado tells when the thread has left its cycle (Stop then joins it).
    void PedirParada(std::chrono::milliseconds gracia);
    void PararYa();
    bool Terminado() const { return terminado_ || !hilo_.Started(); }

  private:
    void AlIniciar();
    void Pasada();
    void AlTerminar();
    void AtenderPeticiones();
    void Ciclo();
    // Applies a reconfiguration asked for, if any.
    void AplicarReconfiguracion();
    void ListarPeticiones();
    // When each request now in the folder was first listed.
    void AnotarVistas(const std::set<std::string>& presentes);
    // What the board shows at the end of a cycle: replies in the spool (`enCola`), operations
    // to mark imported, busy markers.
    void PublicarEstado(size_t enCola);
    // The last error the board shows.
    void Fallo(LinkError causa);
    // One diagnostic line when the device stops or starts answering again.
    void InformarEstadoDispositivo(const TResultado<int32_t>& respuesta);
    // False when the request's answer could not be delivered: its record stays, and no other
    // request is taken until recovery has delivered it.
    [[nodiscard]] bool TratarFichero(const std::shared_ptr<TBEFicheroTavorix>& fichero);
    [[nodiscard]] bool Tomar(const TBEFicheroTavorix& fichero, const TBEOperacionTavorix& op,
                             const std::string& leido);
    bool Aplazada(const TBEFicheroTavorix& fichero, const platform::UntrustedFile& abierto);
    std::unique_ptr<TBEOperacionTavorix> LeerPeticion(
        const std::shared_ptr<TBEFicheroTavorix>& fichero, std::string& leido);
    void BorrarRespuestasAnteriores(const TBEFicheroTavorix& fichero);
    void AvisarCancelacionAnterior(const TBEFicheroTavorix& peticion) const;
    // Another request of the same base name was answered less than RetencionMismaBase ago and
    // its reply is still there for the POS (or on its way in the spool, or the folder cannot be
    // looked at): this one waits in the requests folder, reported once, and the next ones run.
    bool Retenida(const TBEFicheroTavorix& fichero);
    // A request answered: its full name and when.
    struct TRespondida {
        std::string Peticion;
        std::chrono::steady_clock::time_point Cuando;
    };
    // After a start: the request a reply of `base` still in the responses folder answered (its
    // FicheroOrigen, as written), and when by the reply's time, when that is less than
    // RetencionMismaBase ago.
    std::optional<TRespondida> RespondidaAntes(const std::string& base) const;
    void AnotarRespondida();
    [[nodiscard]] bool Autorizar(TBEOperacionTavorix& op, bool& credencialesCambiadas,
                                 std::pair<std::string, std::string>& configuradas);
    void EjecutarOperacion(TBEOperacionTavorix& op);
    [[nodiscard]] bool Responder(TBEOperacionTavorix& op);
    void ResponderFinVenta(TBEOperacionTavorix& op);
    void RespuestaVentaAnticipada(const TVentaPagada& venta);
    // The rounding the early reply of the request under way booked (0 without one).
    int32_t RedondeoAnotado() const;
    // Replies are delivered as recorded steps (see ReplyDelivery): the files `generar` makes
    // are staged, listed in the in-progress record, then put in place.
    enum class TEntrega { NoPreparada, Preparada, Colocada };
    TEntrega EntregarRegistrado(const std::function<void()>& generar, bool respuesta);
    // The operation's answer: delivered, then the device operation marked imported, then the
    // in-progress folder emptied. False when it could not be delivered (the record stays).
    [[nodiscard]] bool Concluir(TBEOperacionTavorix& op, const std::function<void()>& generar);
    [[nodiscard]] bool ConcluirConResultado(TBEOperacionTavorix& op, TResultadoOperacion resultado,
                                            const std::string& mensaje);
    void MarcarTrasRespuesta(int32_t id);
    // False while an interrupted operation's answer cannot be delivered yet.
    [[nodiscard]] bool RecuperarOperacion();
    [[nodiscard]] bool RecuperarSinRespuesta();
    // A closing left under way: its batch is followed again and answered when it ends.
    [[nodiscard]] bool RecuperarCierre(TBEOperacionTavorix& op);
    // The record names an operation already answered (its folder came back after the answer,
    // or a kill came before its clear): cleared without a second reply, the marking as
    // imported repeated when the operation had ended.
    [[nodiscard]] bool DescartarYaRespondida(bool terminada);
    // The in-progress record's request, as the list of operations answered names it.
    std::string PeticionRespondida() const;
    [[nodiscard]] bool FinalizarEntrega();
    void ImportarOperaciones();
    void ImportarOperacion(int32_t id);
    void RegistrarEnCurso(const TBEOperacionTavorix& op);
    void GuardarRegistro();
    void VaciarEnCurso();
    std::set<std::string> PreparadosEnUso() const;
    // The in-progress folder is a real folder of this user (created when missing); otherwise
    // no request is taken, and this is reported once.
    bool EnCursoUtilizable();
    // A file or link under the in-progress folder's name came through the requests folder as a
    // request named "EnCurso": it is answered KO and removed (a link as a link), so the folder
    // can be made. False when there was none or it could not be removed.
    [[nodiscard]] bool ApartarEntradaEnCurso();
    std::filesystem::path CarpetaEnCurso() const;
    std::filesystem::path CarpetaRespuestas() const;
    void EscribirMarcaVenta();
    void BorrarMarcaVenta();
    void EscribirMarcaOcupado();
    void BorrarMarcas();
    void CargarMoneda();
    void CargarServicio();
    void MostrarAlertas();
    OperationEvents EventosOperacion();
    // No further request is taken.
    bool Parar() const { return hilo_.StopRequested(); }
    // The operation under way is left to recovery.
    bool Abandonar() const;
    // A step of the worker's thread, told to its watch.
    void Paso();
    // What the device client and the operation runner ask at every call, poll and pause.
    bool PasoYAbandonar() {
        Paso();
        return Abandonar();
    }

    Opciones opciones_;
    TRegWinTavorix5* config_ = nullptr;
    Callbacks callbacks_;  // set by Start, before the thread runs
    TBEConfigService configService_;
    std::unique_ptr<IDeviceClient> cliente_;
    TBLHttpClientTavorix* http_ = nullptr;  // the default client, while it is the one in use
    std::unique_ptr<OperationRunner> ejecutor_;
    TInterpreteFicherosTavorix interprete_{TTipoFicheroTavorix::tfTavorix};
    TGeneradorRespuestasTavorix generador_{"OK", "KO"};
    TThreadFileCancel cancelacion_;
    std::unique_ptr<ITareaImpresion> tareaImpresion_;
    TThreadImpresion* impresion_ = nullptr;  // the default task, while it is the one in use
    std::vector<std::shared_ptr<TBEFicheroTavorix>> listaFicheros_;
    TBEOperacionTavorix* operacion_ = nullptr;  // the request being handled
    TRegistroEnCurso registro_;                 // its in-progress record
    TFicheroEnCurso ficheroEnCurso_;            // where the record is written
    ImportMarks marcas_;
    AnsweredOperations respondidas_;
    std::filesystem::path marcaVenta_;
    std::string idMonedaPrincipal_;
    platform::RepeatedDiagnostic enCursoInservible_;   // the in-progress folder is not ours
    platform::RepeatedDiagnostic entregaDetenida_;     // an answer waits for a folder
    platform::RepeatedDiagnostic dispositivoCallado_;  // cycles the device did not answer
    LinkStatusBoard estado_;
    // When each request in the folder was first listed, and the request under way's, until its
    // first reply is in place.
    std::map<std::string, std::chrono::steady_clock::time_point> vistas_;
    std::optional<std::chrono::steady_clock::time_point> vistaPeticion_;
    WithheldRequests retenidas_;  // requests waiting for their writer, with the time first seen
    ReportedOnce avisados_;       // entries of the requests folder already reported
    // The requests answered less than RetencionMismaBase ago, by base name.
    std::map<std::string, TRespondida> respondidasPorBase_;
    ResponsesFolderGuard carpetaRespuestas_;
    std::string errorAlertas_;  // the failure of the alerts check last written
    uint32_t pidAppPadre_ = 0;
    bool isEAN13Operation_ = false;
    bool respuestaAnticipadaHecha_ = false;
    bool hayMarcas_ = true;                       // a busy marker may exist in the responses folder
    std::atomic<bool> puedeHaberRegistro_{true};  // an in-progress record may exist
    bool parametrosCargados_ = false;
    std::atomic<bool> piezasCargadas_{false};
    std::atomic<bool> paused_{false};
    std::atomic<bool> tratandoFicheros_{false};
    std::atomic<bool> alertasPedidas_{false};
    std::atomic<bool> recargarServicioPedida_{false};
    std::atomic<bool> reconfiguracionPedida_{false};
    std::atomic<bool> abandonar_{false};
    std::atomic<std::chrono::steady_clock::rep> plazoParada_{0};
    std::atomic<bool> terminado_{false};
    platform::PeriodicThread hilo_;
    RequestArrival llegada_;  // wakes hilo_: made after it, gone before it
};
