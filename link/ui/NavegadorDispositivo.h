#pragma once
// The device's own web pages in an embedded browser. The page addresses carry the device
// user's password: the browser keeps nothing on disk, and no address is ever logged. The
// device's self-signed certificate is accepted for the configured device only, and the
// browser goes nowhere else: a page's link, script, form, redirect, frame or new window to
// any other address is refused (logged by its scheme, host and port) and the page stays.
#include <QWebEnginePage>
#include <QWebEngineView>

class TRegWinTavorix5;
class QWebEngineCertificateError;
class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;
class QWebEngineProfile;

// Called once at start, before the QApplication is made: the browser shares the application's
// graphics context, and as root it runs without its sandbox (which refuses to start as root);
// that is written once to the diagnostic log.
void PrepararNavegador();

// The program's one browser profile: off the record, its cache in memory only.
QWebEngineProfile* PerfilDispositivo();

class TPaginaDispositivo : public QWebEnginePage {
    Q_OBJECT
  public:
    // `config` outlives the page; IP and HUELLADISPOSITIVO are read at each certificate error.
    TPaginaDispositivo(const TRegWinTavorix5& config, QObject* padre);

    // The error number of the last load that failed, 0 when the last load succeeded.
    int UltimoErrorCarga() const { return ultimoErrorCarga_; }

  signals:
    void certificadoDecidido(bool aceptado);

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType tipo, bool principal) override;
    // No window of its own: see AlPedirVentana.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

    // The page's console messages are not written anywhere: the default passes them to the
    // program's messages with the page address as their source, and the address carries the
    // device password.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}

  private:
    friend class TFiltroPeticionesDispositivo;
    // Writes a refusal to the diagnostic log; after a few, the rest of the same page's are
    // counted and not written, so that a page that retries cannot flood the log.
    void AnotarRechazo(const char* que, const QUrl& destino);
    void AlErrorCertificado(const QWebEngineCertificateError& error);
    void AlCambiarCarga(const QWebEngineLoadingInfo& carga);
    void AlPedirVentana(QWebEngineNewWindowRequest& peticion);

    const TRegWinTavorix5& config_;
    int ultimoErrorCarga_ = 0;
    int rechazos_ = 0;  // refusals since the program last opened a page here
};

class TNavegadorDispositivo : public QWebEngineView {
    Q_OBJECT
  public:
    TNavegadorDispositivo(const TRegWinTavorix5& config, QWidget* padre);
    TPaginaDispositivo* Pagina() const { return pagina_; }
    // Leaves the device's page (it stops asking the device) while the browser stays alive.
    void Vaciar();

  private:
    TPaginaDispositivo* pagina_;
};
