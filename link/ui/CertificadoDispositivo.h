#pragma once
// Which certificate errors the embedded browser may pass over: the device carries a
// self-signed certificate, so its pages would never load otherwise; no other site is trusted
// that way.
#include <QByteArray>
#include <QUrl>
#include <string>

struct TCertificadoPresentado {
    QUrl url;               // the address that gave the error
    int tipoError = 0;      // QWebEngineCertificateError::Type
    bool anulable = false;  // the browser lets this error be passed over
    QByteArray hojaDer;     // the server's own certificate, DER
};

// The configured device: the IP setting (host, optional ":port") and the HUELLADISPOSITIVO
// pin (empty: not pinned).
struct TDispositivoConfigurado {
    std::string ip;
    std::string huella;
};

enum class TDecisionCertificado {
    Aceptado,
    OtroEquipo,        // not the configured device's host and port
    ClaveDistinta,     // the device's host, but not the pinned key
    ErrorNoAceptable,  // an error a self-signed device certificate does not give
};

TDecisionCertificado DecidirCertificado(const TCertificadoPresentado& presentado,
                                        const TDispositivoConfigurado& dispositivo);

// The reason of a refusal, for the diagnostic log (names no address).
const char* TextoDecision(TDecisionCertificado decision);

// SHA-256 of a DER certificate's public key (SubjectPublicKeyInfo), base64, as the device
// client and the simulator give it; empty when the certificate cannot be read.
std::string HuellaClavePublica(const QByteArray& certificadoDer);
