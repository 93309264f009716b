/*
 * Decides whether the browser may pass over a certificate error, and computes the key pin used in
 * that decision. DecidirCertificado tests in a fixed order: the address must be the configured
 * device, the error must be overridable and one of the three a self-signed device certificate
 * gives, and, when a pin is set, the leaf's key hash must equal it.
 */
#include "link/ui/CertificadoDispositivo.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <array>

#include "link/ui/DestinoDispositivo.h"

namespace {

// Numbers of the browser's certificate errors (QWebEngineCertificateError::Type); kept here
// so that this rule builds and is tested without the browser.
constexpr int kNombreNoValido = -200;     // reached by an address the certificate does not name
constexpr int kFechaNoValida = -201;      // a device clock or certificate out of date
constexpr int kAutoridadNoValida = -202;  // self-signed

bool ErrorDeCertificadoPropio(int tipo) {
    return tipo == kNombreNoValido || tipo == kFechaNoValida || tipo == kAutoridadNoValida;
}

}  // namespace

TDecisionCertificado DecidirCertificado(const TCertificadoPresentado& presentado,
                                        const TDispositivoConfigurado& dispositivo) {
    // The address is tested first, so any other site is refused as OtroEquipo whatever its error.
    if (!EsDelDispositivo(presentado.url, dispositivo.ip)) return TDecisionCertificado::OtroEquipo;
    if (!presentado.anulable || !ErrorDeCertificadoPropio(presentado.tipoError))
        return TDecisionCertificado::ErrorNoAceptable;
    // An empty pin skips this test; an unreadable certificate hashes to empty and never matches a
    // set pin.
    if (!dispositivo.huella.empty() && HuellaClavePublica(presentado.hojaDer) != dispositivo.huella)
        return TDecisionCertificado::ClaveDistinta;
    return TDecisionCertificado::Aceptado;
}

const char* TextoDecision(TDecisionCertificado decision) {
    switch (decision) {
        case TDecisionCertificado::Aceptado:
            return "certificado del dispositivo aceptado";
        case TDecisionCertificado::OtroEquipo:
            return "certificado rechazado: no es el dispositivo configurado (IP)";
        case TDecisionCertificado::ClaveDistinta:
            return "certificado rechazado: la clave no es la de HUELLADISPOSITIVO";
        case TDecisionCertificado::ErrorNoAceptable:
            // Any value outside the listed ones also falls through to the text below.
            break;
    }
    return "certificado rechazado: error que un certificado propio del dispositivo no da";
}

std::string HuellaClavePublica(const QByteArray& certificadoDer) {
    const auto* datos = reinterpret_cast<const unsigned char*>(certificadoDer.constData());
    X509* certificado = d2i_X509(nullptr, &datos, certificadoDer.size());
    if (!certificado) return {};
    unsigned char* clave = nullptr;
    // The key is encoded before X509_free because X509_get_X509_PUBKEY points into the
    // certificate; with `clave` null OpenSSL allocates the buffer, which OPENSSL_free releases
    // below.
    const int largo = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(certificado), &clave);
    X509_free(certificado);
    if (largo <= 0) return {};
    std::array<unsigned char, EVP_MAX_MD_SIZE> resumen{};
    unsigned int largoResumen = 0;
    const bool hecho = EVP_Digest(clave, static_cast<size_t>(largo), resumen.data(), &largoResumen,
                                  EVP_sha256(), nullptr) == 1;
    OPENSSL_free(clave);
    if (!hecho) return {};
    return QByteArray(reinterpret_cast<const char*>(resumen.data()), largoResumen)
        .toBase64()
        .toStdString();
}
