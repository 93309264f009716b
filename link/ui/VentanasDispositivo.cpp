/*
 * Full-screen windows that load one device page into the embedded browser, under a bar holding
 * "Cerrar". UrlDe builds the address for the view from the configuration. Each Mostrar* function
 * builds one window on the stack and runs it modally. "Cerrar" on either menu class starts the
 * tidyUp_ job running TerminarPendientesDelMenu, and the window accepts only when that job
 * finishes. While the job runs, Escape and close events are ignored, and reject cancels the job.
 */
#include "link/ui/VentanasDispositivo.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWebEngineLoadingInfo>
#include <QWebEngineSettings>

#include "common/widgets/EstiloTactil.h"
#include "link/config/Class_RegWinTavorix5.h"
#include "link/device/BL_HttpClientTavorix.h"
#include "link/device/IDeviceClient.h"
#include "link/ui/CierreMenuDispositivo.h"
#include "link/ui/NavegadorDispositivo.h"
#include "x11/PrimerPlano.h"

namespace {

constexpr int kAnchoBoton = 150, kAltoBoton = 47;

// Both menu classes count as menus; only the diagnosis window closes without the tidy-up.
bool EsMenu(TClaseVentanaDispositivo clase) {
    return clase != TClaseVentanaDispositivo::DlgDiagnosisTavorix;
}

// The client is made only to build addresses from the configuration. The empty return after the
// switch covers an enum value outside the listed cases.
std::string UrlDe(TRegWinTavorix5& config, TVistaDispositivo vista) {
    TBLHttpClientTavorix cliente;
    cliente.SetConfig(config);
    switch (vista) {
        case TVistaDispositivo::Menu:
            return config.LogearUsuarioDesdeMenu() ? cliente.UrlLogin() : cliente.UrlMenu();
        case TVistaDispositivo::AjusteNiveles:
            return cliente.UrlAjusteNiveles();
        case TVistaDispositivo::SplashAjuste:
            return cliente.UrlSplashAjuste();
        case TVistaDispositivo::Diagnosis:
            return cliente.UrlDiagnosis();
    }
    return {};
}

// The window lives on the stack, so it is destroyed as soon as exec returns.
void Mostrar(TRegWinTavorix5& config, TClaseVentanaDispositivo clase, TVistaDispositivo vista) {
    TVentanaDispositivo ventana(config, clase, vista);
    ventana.exec();
}

}  // namespace

TVentanaDispositivo::TVentanaDispositivo(TRegWinTavorix5& config, TClaseVentanaDispositivo clase,
                                         TVistaDispositivo vista)
    : config_(config), clase_(clase), url_(QString::fromStdString(UrlDe(config, vista))) {
    // Only the device menu dialog stays above other windows.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint |
                   (clase == TClaseVentanaDispositivo::DlgMenuTavorix ? Qt::WindowStaysOnTopHint
                                                                      : Qt::WindowFlags()));
    setWindowTitle(clase == TClaseVentanaDispositivo::DlgDiagnosisTavorix ? tr("Diagnóstico")
                                                                          : tr("Menú"));
    setObjectName("ventanaTactil");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        "#ventanaTactil { background: rgb(45, 45, 48); }"
        "#PaBarra { background: rgb(28, 28, 30); border-bottom: 1px solid rgb(90, 90, 96); }"
        "QPushButton { color: white; background: rgb(70, 70, 76);"
        " border: 2px solid rgb(150, 150, 158); border-radius: 8px; font-size: 20px;"
        " font-weight: bold; }"
        "QPushButton:pressed { background: rgb(0, 110, 190); border-color: white; }"
        "QPushButton:disabled { color: rgb(140, 140, 140); }");

    PaBarra = new QWidget(this);
    PaBarra->setObjectName("PaBarra");
    PaBarra->setAttribute(Qt::WA_StyledBackground);
    btnCerrar = estilo::BotonTactil(tr("Cerrar"), "btnCerrar", PaBarra);
    connect(btnCerrar, &QPushButton::clicked, this, &TVentanaDispositivo::Cerrar);
    // The job's Finished signal is how a menu window closes after "Cerrar": it clears the busy
    // cursor and accepts.
    connect(&tidyUp_, &DeviceJob::Finished, this, [this] {
        unsetCursor();
        accept();
    });

    PaNavegador = new QWidget(this);
    PaNavegador->setObjectName("PaNavegador");
    navegador_ = new TNavegadorDispositivo(config, PaNavegador);
    navegador_->setObjectName("navegador");
    // A touch screen has no use for the browser's own menu (which leads to its tools).
    navegador_->setContextMenuPolicy(Qt::NoContextMenu);
    navegador_->page()->settings()->setDefaultTextEncoding(QStringLiteral("utf-8"));
    // Only the device page window swaps a failed load for its own message; the other classes keep
    // whatever the browser shows.
    if (clase == TClaseVentanaDispositivo::FMenuTavorix)
        connect(navegador_->page(), &QWebEnginePage::loadingChanged, this,
                [this](const QWebEngineLoadingInfo& carga) {
                    if (carga.status() == QWebEngineLoadingInfo::LoadFailedStatus)
                        MostrarErrorCarga(carga.errorCode());
                });

    // Disponer is called at once so the parts take the full-screen size now; resizeEvent repeats
    // it on later size changes.
    setGeometry(estilo::Pantalla());
    Disponer();
    navegador_->setUrl(QUrl(url_));
}

void TVentanaDispositivo::Disponer() {
    // Example: a 63 px bar and a 47 px button put the button at y = (63-47)/2 = 8, and a 768 px
    // screen leaves 705 px for the browser.
    const int margen = clase_ == TClaseVentanaDispositivo::FMenuTavorix ? 20 : 10;
    PaBarra->setGeometry(0, 0, width(), kAltoBarra);
    btnCerrar->setGeometry(margen, (kAltoBarra - kAltoBoton) / 2, kAnchoBoton, kAltoBoton);
    PaNavegador->setGeometry(0, kAltoBarra, width(), height() - kAltoBarra);
    navegador_->setGeometry(PaNavegador->rect());
}

void TVentanaDispositivo::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    Disponer();
}

void TVentanaDispositivo::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // The device page window is not forced to the front.
    if (clase_ == TClaseVentanaDispositivo::FMenuTavorix) return;
    // Opened for the worker, perhaps while another program has the screen.
    TraerAlFrente(this);
}

// The page that could not load is replaced, once, by a line that names the device's address
// (without the query, which carries the password) and the browser's error.
void TVentanaDispositivo::MostrarErrorCarga(int codigo) {
    // Only the first failure is shown. Later failures, including one of the error page itself,
    // leave the message as it is.
    if (errorMostrado_) return;
    errorMostrado_ = true;
    const QString direccion =
        QStringLiteral("https://") + QString::fromStdString(config_.IP()) + "/Tavorix3Web";
    navegador_->setHtml(QStringLiteral("<html><body style='margin:40px;background:#2d2d30;"
                                       "color:white;font:bold 28px sans-serif;line-height:1.6'>"
                                       "Error connecting %1 <br> Error code (%2)</body></html>")
                            .arg(direccion.toHtmlEscaped(), QString::number(codigo)));
}

void TVentanaDispositivo::Cerrar() {
    // The diagnosis window closes at once. A second press on a menu during the tidy-up does
    // nothing.
    if (!EsMenu(clase_)) return accept();
    if (Closing()) return;
    btnCerrar->setEnabled(false);
    setCursor(Qt::WaitCursor);
    // The task always answers success with an empty payload, so Finished leads to accept even when
    // the device work could not finish pending items.
    tidyUp_.Start(config_, [](IDeviceClient& cliente) {
        TerminarPendientesDelMenu(cliente);
        return DeviceJobAnswer{true, {}};
    });
}

void TVentanaDispositivo::reject() {
    // Cancelled first so no Finished arrives after the dialog has closed.
    tidyUp_.Cancel();
    unsetCursor();
    QDialog::reject();
}

// The tidy-up under way is not given up by a key or the window manager's close.
void TVentanaDispositivo::keyPressEvent(QKeyEvent* evento) {
    // Only Escape is swallowed during the tidy-up, since QDialog turns it into reject. Other keys
    // go on as usual.
    if (Closing() && evento->key() == Qt::Key_Escape) return evento->accept();
    QDialog::keyPressEvent(evento);
}

void TVentanaDispositivo::closeEvent(QCloseEvent* evento) {
    if (Closing()) return evento->ignore();
    QDialog::closeEvent(evento);
}

void MostrarMenuDispositivo(TRegWinTavorix5& config) {
    Mostrar(config, TClaseVentanaDispositivo::DlgMenuTavorix, TVistaDispositivo::Menu);
}

void MostrarMenuWeb(TRegWinTavorix5& config) {
    Mostrar(config, TClaseVentanaDispositivo::FMenuTavorix, TVistaDispositivo::Menu);
}

void MostrarAjusteNiveles(TRegWinTavorix5& config) {
    Mostrar(config, TClaseVentanaDispositivo::FMenuTavorix, TVistaDispositivo::AjusteNiveles);
}

void MostrarSplashAjuste(TRegWinTavorix5& config) {
    Mostrar(config, TClaseVentanaDispositivo::FMenuTavorix, TVistaDispositivo::SplashAjuste);
}

void MostrarDiagnosis(TRegWinTavorix5& config) {
    Mostrar(config, TClaseVentanaDispositivo::DlgDiagnosisTavorix, TVistaDispositivo::Diagnosis);
}
