/*
 * Builds the browser for the device's pages on one shared, off-the-record profile. Each page
 * judges its own navigations and new-window requests with DestinoPermitido, and its interceptor
 * blocks other sub-resource requests that RecursoPermitido refuses. Certificate errors go to
 * DecidirCertificado with the configured IP and fingerprint, and each outcome is signalled. Every
 * refusal passes through AnotarRechazo, which logs only the first few per page opened by the
 * program. TNavegadorDispositivo only puts this page into a view.
 */
#include "link/ui/NavegadorDispositivo.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QMetaEnum>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <string>

#include "link/config/Class_RegWinTavorix5.h"
#include "link/ui/CertificadoDispositivo.h"
#include "link/ui/DestinoDispositivo.h"
#include "platform/Diagnostics.h"

// The page's requests that are not navigations (scripts, images, styles, fetches, sockets):
// none leaves the device either. Navigations, and their redirects, are judged by the page's
// acceptNavigationRequest, which leaves the page where it was.
class TFiltroPeticionesDispositivo : public QWebEngineUrlRequestInterceptor {
  public:
    // Parented to the page, so the interceptor is destroyed with it; each page gets its own.
    explicit TFiltroPeticionesDispositivo(TPaginaDispositivo& pagina)
        : QWebEngineUrlRequestInterceptor(&pagina), pagina_(pagina) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        // Main-frame and sub-frame loads pass untouched here because acceptNavigationRequest has
        // already judged them; a second check here would log each refusal twice.
        const auto tipo = info.resourceType();
        if (tipo == QWebEngineUrlRequestInfo::ResourceTypeMainFrame ||
            tipo == QWebEngineUrlRequestInfo::ResourceTypeSubFrame)
            return;
        // The IP is read from the configuration on every request, so a changed address applies to
        // the next request.
        if (RecursoPermitido(info.requestUrl(), pagina_.config_.IP())) return;
        info.block(true);
        pagina_.AnotarRechazo("petición", info.requestUrl());
    }

  private:
    TPaginaDispositivo& pagina_;
};

// Must run before the QApplication exists. The sandbox is turned off only when the effective user
// is root and QTWEBENGINE_DISABLE_SANDBOX is unset or empty. If the variable already holds a
// value, it is left as it is and nothing is logged.
void PrepararNavegador() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() != 0 || !qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    platform::Diagnostic(
        "Navegador: el programa corre como root; las páginas del dispositivo se muestran sin "
        "el aislamiento (sandbox) del navegador, que no arranca como root");
}

// Created on the first call; the function-local static makes later calls return the same profile.
// Its parent is QCoreApplication::instance() as it is at that first call.
QWebEngineProfile* PerfilDispositivo() {
    // A profile without a storage name is off the record. It belongs to the application, so
    // it outlives every page that uses it.
    static QWebEngineProfile* perfil = [] {
        auto* p = new QWebEngineProfile(QCoreApplication::instance());
        p->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        p->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        return p;
    }();
    return perfil;
}

TPaginaDispositivo::TPaginaDispositivo(const TRegWinTavorix5& config, QObject* padre)
    : QWebEnginePage(PerfilDispositivo(), padre), config_(config) {
    connect(this, &QWebEnginePage::certificateError, this, &TPaginaDispositivo::AlErrorCertificado);
    connect(this, &QWebEnginePage::loadingChanged, this, &TPaginaDispositivo::AlCambiarCarga);
    connect(this, &QWebEnginePage::newWindowRequested, this, &TPaginaDispositivo::AlPedirVentana);
    setUrlRequestInterceptor(new TFiltroPeticionesDispositivo(*this));
}

// Only what the program opens itself (setUrl, setHtml) arrives as typed.
bool TPaginaDispositivo::acceptNavigationRequest(const QUrl& url, NavigationType tipo,
                                                 bool principal) {
    // Only a typed main-frame navigation counts as the program's own. Links, frames, scripts and
    // redirects are all judged as the page's.
    const bool programa = tipo == NavigationTypeTyped && principal;
    if (DestinoPermitido(url, config_.IP(),
                         programa ? TIniciadorCarga::Programa : TIniciadorCarga::Pagina)) {
        // A page the program opens starts a fresh refusal count, so the log cap applies to each
        // page opened.
        if (programa) rechazos_ = 0;
        return true;
    }
    // Returning false keeps the current page; the refusal is logged as a main-frame or frame
    // navigation.
    AnotarRechazo(principal ? "navegación" : "navegación de un marco", url);
    return false;
}

// The program has one window for the device's page: a page that asks for a new one to the
// device gets its address opened in place; any other is refused.
void TPaginaDispositivo::AlPedirVentana(QWebEngineNewWindowRequest& peticion) {
    if (DestinoPermitido(peticion.requestedUrl(), config_.IP(), TIniciadorCarga::Pagina))
        setUrl(peticion.requestedUrl());
    else
        AnotarRechazo("ventana nueva", peticion.requestedUrl());
}

// With kRechazosAnotados at 10, refusals 1 to 10 are logged. The 10th also adds the note that
// later ones go unlogged, and from the 11th on the count only grows.
void TPaginaDispositivo::AnotarRechazo(const char* que, const QUrl& destino) {
    constexpr int kRechazosAnotados = 10;
    if (++rechazos_ > kRechazosAnotados) return;
    platform::Diagnostic(std::string("Página del dispositivo: ") + que + " rechazada hacia " +
                         DestinoParaDiagnostico(destino) +
                         " (solo se abren las páginas https del dispositivo configurado, IP)");
    if (rechazos_ == kRechazosAnotados)
        platform::Diagnostic(
            "Página del dispositivo: los demás rechazos de esta página no se anotan");
}

void TPaginaDispositivo::AlErrorCertificado(const QWebEngineCertificateError& error) {
    // The signal hands a const reference, and acceptCertificate/rejectCertificate are non-const,
    // so the decision is made on a copy.
    QWebEngineCertificateError decision = error;
    const QList<QSslCertificate> cadena = error.certificateChain();
    const TCertificadoPresentado presentado{
        error.url(), static_cast<int>(error.type()), error.isOverridable(),
        cadena.isEmpty() ? QByteArray() : cadena.front().toDer()};
    const TDecisionCertificado resultado =
        DecidirCertificado(presentado, {config_.IP(), config_.HuellaDispositivo()});
    const bool aceptado = resultado == TDecisionCertificado::Aceptado;
    if (aceptado) {
        decision.acceptCertificate();
    } else {
        decision.rejectCertificate();
        // Only the decision text and the numeric error type are logged, never the URL.
        platform::Diagnostic(std::string("Página del dispositivo: ") + TextoDecision(resultado) +
                             " (error " + std::to_string(presentado.tipoError) + ")");
    }
    // Emitted for both outcomes, after the certificate has been accepted or rejected.
    emit certificadoDecidido(aceptado);
}

void TPaginaDispositivo::AlCambiarCarga(const QWebEngineLoadingInfo& carga) {
    // A successful load clears the error and a failed one stores its code; any other status keeps
    // the last value.
    if (carga.status() == QWebEngineLoadingInfo::LoadSucceededStatus) ultimoErrorCarga_ = 0;
    if (carga.status() != QWebEngineLoadingInfo::LoadFailedStatus) return;
    ultimoErrorCarga_ = carga.errorCode();
    // The address is left out on purpose: it carries the device password.
    const char* dominio =
        QMetaEnum::fromType<QWebEngineLoadingInfo::ErrorDomain>().valueToKey(carga.errorDomain());
    platform::Diagnostic("Página del dispositivo: no se pudo cargar (error " +
                         std::to_string(carga.errorCode()) + ", " +
                         (dominio ? dominio : "dominio desconocido") + ")");
}

// The page is a child of the view, so it lives exactly as long as the view.
TNavegadorDispositivo::TNavegadorDispositivo(const TRegWinTavorix5& config, QWidget* padre)
    : QWebEngineView(padre), pagina_(new TPaginaDispositivo(config, this)) {
    setPage(pagina_);
}

void TNavegadorDispositivo::Vaciar() {
    // Loading about:blank replaces the device page; the view, page and profile stay alive for
    // reuse.
    setUrl(QUrl(QStringLiteral("about:blank")));
}
