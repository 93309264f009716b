#pragma once
// The device's own web pages in an embedded browser. The page addresses carry the device
// user's password: the browser keeps nothing on disk, and no address is ever logged. The
// device's self-signed certificate is accepted for the configured device only.
#include <QWebEnginePage>
#include <QWebEngineView>

class TRegWinTavorix5;
class QWebEngineCertificateError;
class QWebEngineLoadingInfo;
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
    // The page's console messages are not written anywhere: the default passes them to the
    // program's messages with the page address as their source, and the address carries the
    // device password.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}

  private:
    void AlErrorCertificado(const QWebEngineCertificateError& error);
    void AlCambiarCarga(const QWebEngineLoadingInfo& carga);

    const TRegWinTavorix5& config_;
    int ultimoErrorCarga_ = 0;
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
