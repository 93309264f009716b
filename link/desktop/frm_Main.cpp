/*
 * Builds the link's main window and ties it to the worker. The constructor creates the LinkApp
 * that owns the worker and the settings, asks for a first configuration when no device address is
 * stored, and starts the worker. The worker's callbacks reach this window through the bridge
 * puente_. A hidden entry box keeps the focus so that scanner input lands in it and becomes either
 * a sale request or a QR payment. The menu, the alert pages and QR payments pause the worker while
 * their screens are up. SolicitarFin is the single way out: it stops the bridge and the link,
 * closes open windows and asks the event loop to end.
 */
#include "link/desktop/frm_Main.h"

#include <signal.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "BuildVersion.h"
#include "common/PasswordHash.h"
#include "common/widgets/DlgAskTipoPieza.h"
#include "common/widgets/DlgEntradaTecladoAlfa.h"
#include "common/widgets/DlgMensaje.h"
#include "common/widgets/frm_FondoTransparente.h"
#include "common/widgets/frm_MsgTavorix.h"
#include "common/widgets/frm_UsuarioPassword.h"
#include "link/app/LinkApp.h"
#include "link/app/PagoQR.h"
#include "link/desktop/StatusLine.h"
#include "link/exchange/BL_LogOperaciones.h"
#include "link/exchange/ForcedStop.h"
#include "link/ui/BL_InterpretarEAN13.h"
#include "link/ui/BL_InterpretarQR.h"
#include "link/ui/DlgBarraAlertas.h"
#include "link/ui/DlgProgresoOperacion.h"
#include "link/ui/DlgfConfiguracion.h"
#include "link/ui/FOpcionesMenu.h"
#include "link/ui/VentanasDispositivo.h"
#include "link/ui/frm_CambioNoDisponible.h"
#include "platform/Diagnostics.h"
#include "platform/ScopeExit.h"
#include "x11/PrimerPlano.h"

namespace {

// This is the height of the top band. The hidden entry box is placed at this height, just under
// the band.
constexpr int kAltoBanda = 69;
// The scanner types a code and Enter; nothing longer than this is a code of ours.
constexpr int kLargoMaximoCodigo = 4096;

// The window's state, put back when leaving the scope; the window is maximised meanwhile when
// asked (a question for the worker is asked over the whole screen).
class TEstadoGuardado {
  public:
    // The minimised bit is cleared before maximising, so a minimised window comes up full size.
    // The destructor restores whatever state was saved here.
    TEstadoGuardado(QWidget* ventana, bool maximizar)
        : ventana_(ventana), estado_(ventana->windowState()) {
        if (maximizar)
            ventana_->setWindowState((estado_ & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    }
    ~TEstadoGuardado() { ventana_->setWindowState(estado_); }
    TEstadoGuardado(const TEstadoGuardado&) = delete;
    TEstadoGuardado& operator=(const TEstadoGuardado&) = delete;

  private:
    QWidget* ventana_;
    Qt::WindowStates estado_;
};

// The process that started this one, when it still exists.
uint32_t ProcesoPadre() {
    // A parent id of 1 or less means the parent has gone and the process was handed to init, so
    // the result is 0. Signal 0 only probes for the process: EPERM means it exists but belongs to
    // someone else, and it still counts.
    const pid_t padre = ::getppid();
    if (padre <= 1) return 0;
    return ::kill(padre, 0) == 0 || errno == EPERM ? static_cast<uint32_t>(padre) : 0;
}

// The version as four numbers, major.minor.release.build.
QString VersionCuatroNumeros() {
    QStringList partes = QString::fromLatin1(kTavorixVersion).split('.');
    while (partes.size() < 4) partes << QStringLiteral("0");
    return partes.mid(0, 4).join('.');
}

// The background picture: the product's name, large and light, in the middle.
class TFondoPublicidad : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter pintor(this);
        pintor.fillRect(rect(), Qt::white);
        pintor.setRenderHint(QPainter::Antialiasing);
        // For an area of 900x600, lado is 200. The circle is drawn at (350, 150) and is 200
        // across, the font is max(24, 66) = 66 px, and the name goes in a 100 px band starting at
        // the circle's bottom edge.
        const int lado = std::min(width(), height()) / 3;
        const QRect circulo(width() / 2 - lado / 2, height() / 2 - lado / 2 - lado / 4, lado, lado);
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(QColor(0, 90, 180, 30));
        pintor.drawEllipse(circulo);
        QFont letra = font();
        letra.setPixelSize(std::max(24, lado / 3));
        letra.setBold(true);
        pintor.setFont(letra);
        pintor.setPen(QColor(0, 90, 180, 120));
        pintor.drawText(QRect(0, circulo.bottom(), width(), lado / 2), Qt::AlignCenter,
                        QStringLiteral("TAVORIX"));
    }
};

}  // namespace

// The order of steps matters. arranque_ is moved into LinkApp, so its Trabajador is empty
// afterwards. FThreadFiles and FReg borrow objects owned by enlace_ and are valid only while it
// lives. The early return leaves debeTerminar_ set, which RunDesktop checks before showing the
// window.
TfrmMain::TfrmMain(TArranquePrincipal arranque) : arranque_(std::move(arranque)) {
    CrearControles();
    ConnectMenuActions();
    PonerTitulo();
    FPidAppPadre = ProcesoPadre();
    // The menu's dimmer is the window's own: a child over it, not a window of its own.
    FFormularioFondo = std::make_unique<TfrmFondoTransparente>(200, this);
    LinkApp::Options opciones;
    opciones.Store = arranque_.Almacen;
    opciones.Worker = std::move(arranque_.Trabajador);
    opciones.StateFolder = arranque_.CarpetaEstado;
    enlace_ = std::make_unique<LinkApp>(std::move(opciones));
    FThreadFiles = &enlace_->Worker();
    FReg = &enlace_->Settings();
    // Nothing runs without a device address: no recovery, no worker.
    if (FReg->IP().empty() && !ConfigurarPrimeraVez()) {
        debeTerminar_ = true;
        return;
    }
    arrancarMinimizado_ = FReg->ArrancarMinimizado();
    if (!arranque_.Argumentos.isEmpty() && arranque_.Argumentos.front() == QLatin1String("-m")) {
        arrancarMinimizado_ = true;
        // The flag is only changed in memory. Since Save is not called, the stored value is left
        // untouched.
        FReg->SetArrancarMinimizado(true);  // for this run only: the settings are not saved
    }
    // The worker starts before the status line follows it, so the first read already sees a
    // running worker.
    enlace_->Start(Callbacks());
    lineaEstado->Follow([this] { return FThreadFiles->Estado(); });
}

TfrmMain::~TfrmMain() {
    // The bridge is stopped first so that a worker call waiting on this thread is woken and
    // dropped. Without that, Stop could not join a worker that is blocked waiting on a window that
    // can no longer answer.
    puente_.Detener();
    if (enlace_) enlace_->Stop();  // a QR payment's thread too, before this window goes
    FFormularioFondo.reset();
    CerrarBarraAlertas();
    DestruirProgresoOperacion();
}

// ---------------------------------------------------------------- start-up

void TfrmMain::PonerTitulo() {
    setWindowTitle(QStringLiteral("Tavorix  (") + VersionCuatroNumeros() + QStringLiteral(")"));
}

void TfrmMain::CrearControles() {
    setObjectName("frmMain");
    setMinimumSize(640, 400);
    auto* Panel2 = new QWidget(this);
    Panel2->setObjectName("Panel2");
    Panel2->setFixedHeight(kAltoBanda);
    Panel2->setAttribute(Qt::WA_StyledBackground);
    Panel2->setStyleSheet("QWidget#Panel2 { background: rgb(64, 64, 64); }");
    auto* banda = new QHBoxLayout(Panel2);
    banda->setContentsMargins(16, 8, 16, 8);

    // Clicking the name minimises the window. NoFocus on both buttons keeps the focus, and so the
    // scanner's keys, on the hidden entry box.
    imgTavorix = new QPushButton(QStringLiteral("TAVORIX"), Panel2);
    imgTavorix->setObjectName("imgTavorix");
    imgTavorix->setFlat(true);
    imgTavorix->setCursor(Qt::PointingHandCursor);
    imgTavorix->setFocusPolicy(Qt::NoFocus);
    imgTavorix->setStyleSheet(
        "QPushButton { color: white; font-size: 30px; font-weight: bold; "
        "border: none; letter-spacing: 4px; }");
    imgTavorix->setToolTip(tr("Minimizar"));
    connect(imgTavorix, &QPushButton::clicked, this, [this] { showMinimized(); });
    banda->addWidget(imgTavorix);
    banda->addStretch();

    botMenu = new QPushButton(tr("Menú"), Panel2);
    botMenu->setObjectName("botMenu");
    botMenu->setFocusPolicy(Qt::NoFocus);
    botMenu->setMinimumSize(140, 50);
    botMenu->setStyleSheet(
        "QPushButton { color: white; background: rgb(0, 90, 180); "
        "font-size: 22px; border-radius: 6px; }"
        "QPushButton:pressed { background: rgb(0, 60, 130); }");
    connect(botMenu, &QPushButton::clicked, this, &TfrmMain::botMenuClick);
    banda->addWidget(botMenu);

    // The entry box lies under the background panel: it has the focus and is never seen.
    texEntradaEAN13 = new QLineEdit(this);
    texEntradaEAN13->setObjectName("texEntradaEAN13");
    texEntradaEAN13->setMaxLength(kLargoMaximoCodigo);
    texEntradaEAN13->installEventFilter(this);
    panelPublicidad = new TFondoPublicidad(this);
    panelPublicidad->setObjectName("panelPublicidad");
    panelPublicidad->setFocusPolicy(Qt::NoFocus);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);
    lineaEstado = new StatusLine(this);
    disposicion->addWidget(Panel2);
    disposicion->addWidget(lineaEstado);
    disposicion->addWidget(panelPublicidad, 1);
    texEntradaEAN13->setGeometry(0, kAltoBanda, 200, 30);
    texEntradaEAN13->lower();

    // The single-shot delay moves alert handling out of the alert bar's click, so the bar can be
    // closed before the page opens.
    TimerAlerta = new QTimer(this);
    TimerAlerta->setObjectName("TimerAlerta");
    TimerAlerta->setSingleShot(true);
    TimerAlerta->setInterval(100);
    connect(TimerAlerta, &QTimer::timeout, this, &TfrmMain::TimerAlertaTimer);
    TimerQRRecibido = new QTimer(this);
    TimerQRRecibido->setObjectName("TimerQRRecibido");
    TimerQRRecibido->setSingleShot(true);
    // A 60 ms delay runs the payment after the Enter key's handling has returned, not inside it.
    TimerQRRecibido->setInterval(60);
    connect(TimerQRRecibido, &QTimer::timeout, this, &TfrmMain::TimerQRRecibidoTimer);
    setWindowState(Qt::WindowMaximized);
}

// A cancelled configuration returns false, and the program then ends. Load runs again so that FReg
// sees what the dialog stored, including the device address.
bool TfrmMain::ConfigurarPrimeraVez() {
    bool reiniciar = false;
    if (!EjecutarConfiguracion(reiniciar, arranque_.Almacen)) return false;
    if (reiniciar) MostrarAvisoReinicio();
    FReg->Load();
    return true;
}

void TfrmMain::MostrarAvisoReinicio() {
    MostrarMensaje(tr("Debe reiniciar la aplicación para que los cambios tengan efecto"),
                   FFormularioFondo.get());
}

// Each callback runs on the worker's thread and reaches the window only through puente_. Ejecutar
// returns without running the call once the program stops, and Preguntar then throws EDetenido
// instead of answering.
TBLThreadFiles::Callbacks TfrmMain::Callbacks() {
    TBLThreadFiles::Callbacks c;
    c.OnMostrarMenu = [this] {
        puente_.Ejecutar([this] {
            TEstadoGuardado estado(this, false);
            MostrarMenuDispositivo(*FReg);
        });
    };
    c.OnAskTipoRetirada = [this] {
        return puente_.Preguntar([this] { return PreguntarTipoRetirada(); });
    };
    c.OnShowProgress = [this](const std::string& url, bool primerPlano, bool parciales,
                              bool estados) {
        // Any state saved for a question is put back before progress is shown, so the progress
        // dialog does not stay over a maximised window.
        puente_.Ejecutar([&] {
            RestaurarTrasPreguntas();
            MostrarProgresoOperacion(QString::fromStdString(url), primerPlano, parciales, estados,
                                     *FReg);
        });
    };
    c.OnHideProgress = [this](const std::string&, bool) {
        puente_.Ejecutar([] { OcultarProgresoOperacion(); });
    };
    c.OnAskCaseteCoins = [this] {
        return puente_.Preguntar([] {
            return Preguntar(
                QCoreApplication::translate("TfrmMain", "¿Retirar casete de monedas?"));
        });
    };
    c.OnProgressOperation = [this](int32_t total, int32_t totalin, int32_t totalout,
                                   int32_t monedero, int32_t billetero) {
        puente_.Ejecutar(
            [=] { ActualizarProgresoOperacion(total, totalin, totalout, monedero, billetero); });
    };
    c.OnShowAlertas = [this](const TListaAlertas& L) {
        puente_.Ejecutar([this, &L] {
            MostrarBarraAlertas(L, [this](TAccionAlerta accion) { AlPulsarAlerta(accion); });
        });
    };
    c.OnHideAlertas = [this] { puente_.Ejecutar([] { CerrarBarraAlertas(); }); };
    c.OnShowCambioNoDisponible = [this](int32_t importe) {
        puente_.Ejecutar([this, importe] { MostrarCambioNoDisponibleSiProcede(importe); });
    };
    c.OnPedirUsuarioPassword = [this] {
        return puente_.Preguntar([this] { return PedirCredencialesOperador(); });
    };
    c.OnShowDiagnosis = [this] { puente_.Ejecutar([this] { MostrarDiagnosis(*FReg); }); };
    c.OnPeticionTerminada = [this](const std::string&, TTipoOperacionTavorix, TResultadoOperacion,
                                   std::chrono::milliseconds) {
        puente_.Ejecutar([this] { RestaurarTrasPreguntas(); });
    };
    // pid stays 0 when the call is dropped. This program's own id is also turned into 0.
    c.ProcesoEnPrimerPlano = [this] {
        uint32_t pid = 0;
        puente_.Ejecutar([&pid] { pid = ProcesoEnPrimerPlano(); });
        // This program's own window needs no focus given back.
        return pid == static_cast<uint32_t>(::getpid()) ? 0 : pid;
    };
    c.DevolverFoco = [this](uint32_t pid) { puente_.Ejecutar([pid] { ActivarProceso(pid); }); };
    return c;
}

// ---------------------------------------------------------------- the worker's screens

void TfrmMain::MaximizarParaPreguntar() {
    TraerAlFrente(this);
    // Only the first question of a series saves the state. Later ones keep the original, which
    // RestaurarTrasPreguntas restores when progress is shown or a request ends.
    if (estadoAntesDePreguntar_) return;
    estadoAntesDePreguntar_ = windowState();
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void TfrmMain::RestaurarTrasPreguntas() {
    if (!estadoAntesDePreguntar_) return;
    setWindowState(*estadoAntesDePreguntar_);
    estadoAntesDePreguntar_.reset();
}

TTipoRetirada TfrmMain::PreguntarTipoRetirada() {
    MaximizarParaPreguntar();
    return PreguntarTipoPieza();
}

OperatorCredentials TfrmMain::PedirCredencialesOperador() {
    MaximizarParaPreguntar();
    QString usuario, password;
    // A cancelled entry gives empty credentials.
    if (!PedirCredenciales(usuario, password)) return {};
    return {usuario.toStdString(), password.toStdString()};
}

void TfrmMain::MostrarCambioNoDisponibleSiProcede(int32_t importe) {
    if (FReg->ValidarPoPantallaCambiosNoDisponibles()) MostrarCambioNoDisponible(importe);
}

// ---------------------------------------------------------------- the window

void TfrmMain::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    DevolverFocoEntrada();
    if (arrancarMinimizado_) {
        arrancarMinimizado_ = false;  // only at the first show
        // Minimising is queued with a zero delay so it happens after the show has finished.
        // Calling it inside showEvent would be undone by the show itself.
        QTimer::singleShot(0, this, [this] { showMinimized(); });
    }
}

bool TfrmMain::event(QEvent* evento) {
    // Activation and painting pull the focus back to the hidden box, so scans are not lost after
    // another window had the focus.
    if (evento->type() == QEvent::WindowActivate || evento->type() == QEvent::Paint)
        DevolverFocoEntrada();
    return QWidget::event(evento);
}

void TfrmMain::closeEvent(QCloseEvent* evento) {
    // Closing the window ends the program like "Salir", without the configuration password.
    if (terminando_) return evento->accept();
    // The first close is refused. SolicitarFin sets terminando_, and the later close from
    // QCoreApplication::exit is then accepted above.
    evento->ignore();
    SolicitarFin();
}

void TfrmMain::DevolverFocoEntrada() {
    if (texEntradaEAN13 && !texEntradaEAN13->hasFocus()) texEntradaEAN13->setFocus();
}

// ---------------------------------------------------------------- menu button

void TfrmMain::botMenuClick() {
    if (pagoQREnCurso_) return;  // the payment resumes the worker when it ends
    // The worker is paused for the menu. The ScopeExit resumes it and hides the dimmer on every
    // way out, including an exception from the menu, and skips resuming when the program is
    // ending.
    FThreadFiles->PausarEjecucion();
    platform::ScopeExit despues([this] {
        if (!terminando_) {
            FThreadFiles->ComprobarAlertas();
            FThreadFiles->ResumeEjecucion();
        }
        if (FFormularioFondo) FFormularioFondo->hide();
        DevolverFocoEntrada();
    });
    FFormularioFondo->show();
    FFormularioFondo->raise();
    try {
        ShowOptionsMenu(menuActions_.All());
    } catch (const std::exception& e) {
        platform::Diagnostic(std::string("Menú: ") + e.what());
    }
}

void TfrmMain::ConnectMenuActions() {
    menuActions_ = MakeMenuActions(this);
    connect(menuActions_.Settings, &QAction::triggered, this, [this] {
        // terminando_ is checked after the password dialog because a stop may have come while it
        // was open.
        if (!FReg->PasswordConfig().empty() && !PedirPasswordConfiguracion()) return;
        if (terminando_) return;
        CerrarBarraAlertas();
        Reconfigurar();
    });
    connect(menuActions_.Exit, &QAction::triggered, this, [this] {
        if (FReg->PasswordConfig().empty() || PedirPasswordConfiguracion()) SolicitarFin();
    });
    connect(menuActions_.DeviceMenu, &QAction::triggered, this, [this] {
        CerrarBarraAlertas();
        MostrarMenuWeb(*FReg);
        // The service configuration is read again after the device's web menu, where it may have
        // changed.
        FThreadFiles->CargarConfigService();
    });
}

void TfrmMain::Reconfigurar() {
    bool reiniciar = false;
    if (!EjecutarConfiguracion(reiniciar, arranque_.Almacen)) return;
    if (reiniciar) MostrarAvisoReinicio();
    // The worker reads the same settings object; it takes them on its own thread before its
    // next request (never waited for here), and the device's parameters are read again.
    enlace_->Reload();
}

bool TfrmMain::PedirPasswordConfiguracion() {
    CerrarBarraAlertas();
    QString texto;
    // The entry is limited to 25 characters.
    if (!PedirTexto(tr("Introduzca el password de configuración"), QString(), 25, texto, true))
        return false;
    const std::string guardado = FReg->PasswordConfig();
    if (VerifyPassword(texto.toStdString(), guardado)) {
        // One kept in the clear by an earlier version is replaced by its hash.
        if (!IsPasswordHash(guardado)) {
            FReg->SetPasswordConfig(HashPassword(texto.toStdString()));
            // Not written: Save has told the operator, and the next entry tries again.
            (void)FReg->Save();
        }
        return true;
    }
    MostrarMensaje(tr("Password incorrecto"));
    return false;
}

// ---------------------------------------------------------------- scanner

bool TfrmMain::eventFilter(QObject* objeto, QEvent* evento) {
    // Only key presses in the hidden box are handled here. With neither barcodes nor QR payments
    // enabled, every key is swallowed. Other keys return false and so reach the box.
    if (objeto != texEntradaEAN13 || evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (!FReg || (!FReg->UsarEAN13() && !FReg->UsarQRPagos())) return true;
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
        texEntradaEAN13Intro();
        return true;
    }
    return false;
}

void TfrmMain::texEntradaEAN13Intro() {
    const std::string codigo = texEntradaEAN13->text().toStdString();
    // The box is cleared first, so the next scan starts empty whatever happens below.
    texEntradaEAN13->clear();
    if (FReg->UsarEAN13()) {
        TBLInterpretarEAN13 ean(codigo, FReg->ConfigEAN13());
        // A code that reads as a sale is never tried as a QR payment. Only codes that fail the
        // sale format fall through to the QR check.
        if (ean.IsFormatoCorrecto()) {
            if (!ean.GenerarFicheroVenta(FReg->DirPeticiones())) AvisarVentaNoEscrita();
            return;
        }
    }
    if (FReg->UsarQRPagos() && EsCodigoPagoQR(codigo)) {
        FsInfoBidiPagDenominacion = QString::fromStdString(codigo);
        TimerQRRecibido->start();
    }
}

// The operator scanned a sale that could not become a request: told, not only logged.
void TfrmMain::AvisarVentaNoEscrita() {
    const std::filesystem::path carpeta = FReg->DirPeticiones();
    std::error_code ec;
    // Passing an error_code keeps is_directory from throwing. Any failure counts as "the folder
    // does not exist".
    const QString motivo = std::filesystem::is_directory(carpeta, ec)
                               ? tr("no se puede escribir en la carpeta")
                               : tr("la carpeta no existe");
    platform::Diagnostic("No se pudo escribir la venta del código de barras en " +
                         carpeta.string() + ": " + motivo.toStdString());
    MostrarMensaje(tr("No se ha podido escribir la venta del código de barras en %1: %2")
                       .arg(QString::fromStdString(carpeta.string()), motivo),
                   this);
}

// ---------------------------------------------------------------- QR payment

void TfrmMain::TimerQRRecibidoTimer() {
    TimerQRRecibido->stop();
    // The code is kept in FsInfoBidiPagDenominacion until this timer fires. A scan that arrives
    // during a payment is dropped.
    if (pagoQREnCurso_ || terminando_) return;  // one payment at a time
    auto piezas = PiezasPagoQR(FsInfoBidiPagDenominacion.toStdString());
    if (!piezas) {
        platform::Diagnostic("Código QR de pago no válido: no se paga");
        MostrarMensaje(tr("Código QR de pago no válido: no se paga"), this);
        return;
    }
    PagarQR(*piezas);
}

void TfrmMain::PagarQR(const std::string& piezas) {
    // The credentials are asked with the window maximised, and its state is restored when the
    // block ends. A stop that came during that question stops the payment.
    FThreadFiles->PausarEjecucion();
    CerrarBarraAlertas();
    QString usuario, password;
    {
        TraerAlFrente(this);
        TEstadoGuardado estado(this, true);
        PedirCredenciales(usuario, password);
    }
    if (terminando_) return;
    // "Paying" only once the user may pay; both are queued before the window can go, as the
    // link joins the payment's thread before the window is destroyed.
    auto pagando = [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (pagoQREnCurso_ && !terminando_)
                    MostrarEspera(tr("Pagando").toUpper() + QStringLiteral(" ..."));
            },
            Qt::QueuedConnection);
    };
    auto terminado = [this](const TResultadoPagoQR& resultado) {
        QMetaObject::invokeMethod(
            this, [this, resultado] { TerminarPagoQR(resultado); }, Qt::QueuedConnection);
    };
    // This holds true only when PayQR started a payment. pagando and terminado are called on the
    // payment's thread and queued to this window's thread.
    pagoQREnCurso_ =
        enlace_->PayQR(usuario.toStdString(), password.toStdString(), piezas, pagando, terminado);
}

void TfrmMain::TerminarPagoQR(const TResultadoPagoQR& resultado) {
    // The flag is cleared first so the menu and alerts are accepted again. The wait screen is
    // closed even when the program is ending.
    pagoQREnCurso_ = false;
    CerrarEspera();
    if (terminando_) return;
    const QString aviso = TextoResultadoPagoQR(resultado);
    if (!aviso.isEmpty()) MostrarMensaje(aviso, this);
}

// ---------------------------------------------------------------- alerts

void TfrmMain::AlPulsarAlerta(TAccionAlerta) {
    // Every alert leads to the same page.
    if (pagoQREnCurso_) return;
    // The window state saved here is restored at the end of TimerAlertaTimer.
    FOldStateForm = windowState();
    if (FOldStateForm & Qt::WindowMinimized) setWindowState(Qt::WindowMaximized);
    TimerAlerta->start();
}

void TfrmMain::TimerAlertaTimer() {
    TimerAlerta->stop();
    FThreadFiles->PausarEjecucion();
    CerrarBarraAlertas();
    platform::ScopeExit despues([this] {
        if (terminando_) return;
        FThreadFiles->ComprobarAlertas();
        FThreadFiles->ResumeEjecucion();
        setWindowState(FOldStateForm);
    });
    // While the worker is handling files, no page opens. The ScopeExit still resumes the worker
    // and restores the window.
    if (FThreadFiles->TratandoFicheros()) return;
    if (FReg->LanzarSplashAjuste())
        MostrarSplashAjuste(*FReg);
    else
        MostrarAjusteNiveles(*FReg);
}

// ---------------------------------------------------------------- the end

void TfrmMain::SolicitarFin() {
    // Repeat calls do nothing. The bridge is stopped before the link so waiting worker calls are
    // released, and the timers are stopped so a pending scan or alert opens nothing. Open dialogs
    // are answered so their nested waits unwind. FinSolicitado is connected by RunDesktop to
    // QCoreApplication::exit.
    if (terminando_) return;
    terminando_ = true;
    puente_.Detener();
    if (enlace_) enlace_->RequestStop();
    TimerAlerta->stop();
    TimerQRRecibido->stop();
    CerrarVentanasAbiertas(this);
    emit FinSolicitado();
}

void TfrmMain::PararYa() {
    // This is the second stop signal: the operation under way is left to recovery.
    if (enlace_) enlace_->StopNow();
}

bool TfrmMain::EsperarTrabajador(std::chrono::milliseconds limite) {
    // The worker's calls that arrive meanwhile are answered by the bridge without a window;
    // a second stop signal is read by the event loop and cuts the wait short.
    return !enlace_ || enlace_->WaitForStop(
                           limite, [] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
}
