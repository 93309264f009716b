/*
 * URL rules for the embedded browser with no browser in them: EsDelDispositivo is the core test,
 * and the other rules add data: and about:blank for program loads, and data:, blob: and wss for
 * resources.
 */
#include "link/ui/DestinoDispositivo.h"

bool EsDelDispositivo(const QUrl& url, const std::string& ip) {
    const QUrl dispositivo(QStringLiteral("https://") + QString::fromStdString(ip));
    if (ip.empty() || !dispositivo.isValid() || dispositivo.host().isEmpty()) return false;
    return url.isValid() && url.scheme() == QLatin1String("https") &&
           url.host().compare(dispositivo.host(), Qt::CaseInsensitive) == 0 &&
           url.port(443) == dispositivo.port(443);
}

bool DestinoPermitido(const QUrl& url, const std::string& ip, TIniciadorCarga iniciador) {
    if (EsDelDispositivo(url, ip)) return true;
    if (iniciador == TIniciadorCarga::Pagina) return false;
    return url.scheme() == QLatin1String("data") ||
           url.toString(QUrl::FullyEncoded) == QLatin1String("about:blank");
}

bool RecursoPermitido(const QUrl& url, const std::string& ip) {
    const QString esquema = url.scheme();
    if (esquema == QLatin1String("data") || esquema == QLatin1String("blob")) return true;
    if (esquema != QLatin1String("wss")) return EsDelDispositivo(url, ip);
    // A wss address is tested as https, so the socket must go to the device's host and https port.
    QUrl comoHttps = url;
    comoHttps.setScheme(QStringLiteral("https"));
    return EsDelDispositivo(comoHttps, ip);
}

std::string DestinoParaDiagnostico(const QUrl& url) {
    constexpr qsizetype kLargoMaximo = 120;
    if (url.scheme().isEmpty()) return "(sin dirección)";
    QUrl destino;
    destino.setScheme(url.scheme());
    destino.setHost(url.host());
    destino.setPort(url.port());
    // Host-less addresses such as data: are logged as their scheme alone.
    const QByteArray texto = url.host().isEmpty() ? url.scheme().toLatin1() + ':'
                                                  : destino.toEncoded(QUrl::FullyEncoded);
    QByteArray limpio;
    for (const char c : texto.left(kLargoMaximo)) limpio += c > 0x20 && c < 0x7f ? c : '?';
    return limpio.toStdString();
}
