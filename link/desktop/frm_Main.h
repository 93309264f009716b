#pragma once
// The link program's main window. It shows the link (LinkApp: the settings and the worker), puts
// every question and progress of the worker on screen, and stays in the background with the
// logo, the "Menú" button and a hidden entry box that keeps the keyboard focus, so that a
// barcode scanner's keystrokes (EAN-13 amounts, QR payments) always land in it.
#include <QStringList>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "link/app/PagoQR.h"
#include "link/desktop/PuenteInterfaz.h"
#include "link/exchange/BL_ThreadFiles.h"
#include "link/ui/FOpcionesMenu.h"
#include "platform/SettingsStore.h"

class QLineEdit;
class QPushButton;
class QTimer;
class LinkApp;
class StatusLine;
class TfrmFondoTransparente;

// How the main window is made; the defaults are the program's.
struct TArranquePrincipal {
    platform::SettingsStore Almacen = platform::SettingsStore::ForLink();
    TBLThreadFiles::Opciones Trabajador;
    // Where the link keeps its state file (the program: the runtime folder); empty: none.
    std::filesystem::path CarpetaEstado;
    QStringList Argumentos;  // the command line after the program's name
};

class TfrmMain : public QWidget {
    Q_OBJECT
  public:
    // Runs the whole start-up: settings, first-run configuration, recovery, worker. The
    // interface language is chosen before (RunDesktop), as every window's texts depend on it.
    explicit TfrmMain(TArranquePrincipal arranque = {});
    ~TfrmMain() override;

    // True when start-up decided that the program ends (the first-run configuration was
    // cancelled): nothing was started.
    bool DebeTerminar() const { return debeTerminar_; }

    // Ends the program as "Salir" does: no further request is taken, open questions are left
    // unanswered (their requests go to recovery), the windows close and the event loop ends.
    // The operation under way gets LinkApp::kStopGrace to end (EsperarTrabajador).
    void SolicitarFin();
    bool Terminando() const { return terminando_; }
    // After the event loop: waits for the worker, handling events, until it has left its
    // cycle or `limite` has passed. A second stop request (PararYa) cuts the wait short. The
    // worker is then told to leave at once and given kEsperaFinalParada more; false when it
    // still has not ended (a thread stuck in a file system), for the program to end without it.
    [[nodiscard]] bool EsperarTrabajador(std::chrono::milliseconds limite);
    void PararYa();

    TBLThreadFiles* Trabajador() const { return FThreadFiles; }
    QLineEdit* EntradaEscaner() const { return texEntradaEAN13; }
    TRegWinTavorix5* Config() const { return FReg; }
    uint32_t PidAppPadre() const { return FPidAppPadre; }
    bool ArrancarMinimizado() const { return arrancarMinimizado_; }

  signals:
    // SolicitarFin was called: the program's event loop is to end (RunDesktop quits it).
    void FinSolicitado();

  protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    // Start-up, in order.
    void PonerTitulo();
    void CrearControles();
    [[nodiscard]] bool ConfigurarPrimeraVez();
    void MostrarAvisoReinicio();
    TBLThreadFiles::Callbacks Callbacks();

    // The operator's actions.
    void botMenuClick();
    // The options menu's actions: the device's menu, the configuration, leaving.
    void ConnectMenuActions();
    [[nodiscard]] bool PedirPasswordConfiguracion();
    void Reconfigurar();
    void texEntradaEAN13Intro();
    void AvisarVentaNoEscrita();
    void TimerQRRecibidoTimer();
    void PagarQR(const std::string& piezas);
    void TerminarPagoQR(const TResultadoPagoQR& resultado);
    void AlPulsarAlerta(TAccionAlerta accion);
    void TimerAlertaTimer();
    void DevolverFocoEntrada();

    // What the worker's callbacks do on screen.
    // The window maximised for the worker's questions keeps that state until the worker moves
    // on (the operation's progress, or the request answered), then takes back the one it had
    // before the first question: toggling it between questions in a row confused the window
    // manager, which left it a small normal window.
    void MaximizarParaPreguntar();
    void RestaurarTrasPreguntas();
    TTipoRetirada PreguntarTipoRetirada();
    OperatorCredentials PedirCredencialesOperador();
    void MostrarCambioNoDisponibleSiProcede(int32_t importe);

    TArranquePrincipal arranque_;
    // The link this window shows; the worker and the settings are the link's.
    std::unique_ptr<LinkApp> enlace_;
    TBLThreadFiles* FThreadFiles = nullptr;
    TRegWinTavorix5* FReg = nullptr;
    uint32_t FPidAppPadre = 0;
    std::unique_ptr<TfrmFondoTransparente> FFormularioFondo;
    Qt::WindowStates FOldStateForm;
    std::optional<Qt::WindowStates> estadoAntesDePreguntar_;
    QString FsInfoBidiPagDenominacion;
    bool arrancarMinimizado_ = false;
    bool debeTerminar_ = false;
    bool terminando_ = false;

    QPushButton* imgTavorix = nullptr;
    QPushButton* botMenu = nullptr;
    StatusLine* lineaEstado = nullptr;
    QWidget* panelPublicidad = nullptr;
    QLineEdit* texEntradaEAN13 = nullptr;
    QTimer* TimerAlerta = nullptr;
    QTimer* TimerQRRecibido = nullptr;

    MenuActions menuActions_{};
    bool pagoQREnCurso_ = false;  // the link runs it on a thread of its own

    TPuenteInterfaz puente_{this};
};
