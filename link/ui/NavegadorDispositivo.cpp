#include "link/ui/NavegadorDispositivo.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QMetaEnum>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <string>

#include "link/config/Class_RegWinTavorix5.h"
#include "link/ui/CertificadoDispositivo.h"
#include "platform/Diagnostics.h"

void PrepararNavegador() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() != 0 || !qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    platform::Diagnostic(
        "Navegador: el programa corre como root; las páginas del dispositivo se muestran sin "
        "el aislamiento (sandbox) del navegador, que no arranca como root");
}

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
}

void TPaginaDispositivo::AlErrorCertificado(const QWebEngineCertificateError& error) {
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
        platform::Diagnostic(std::string("Página del dispositivo: ") + TextoDecision(resultado) +
                             " (error " + std::to_string(presentado.tipoError) + ")");
    }
    emit certificadoDecidido(aceptado);
}

void TPaginaDispositivo::AlCambiarCarga(const QWebEngineLoadingInfo& carga) {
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

TNavegadorDispositivo::TNavegadorDispositivo(const TRegWinTavorix5& config, QWidget* padre)
    : QWebEngineView(padre), pagina_(new TPaginaDispositivo(config, this)) {
    setPage(pagina_);
}

void TNavegadorDispositivo::Vaciar() {
    setUrl(QUrl(QStringLiteral("about:blank")));
}
