/*
 * Tests the certificate checks made when the device's page loads. HuellaClavePublica turns a DER
 * certificate into a base64 pin of its public key. DecidirCertificado weighs a presented
 * certificate against the configured device address and an optional pin: the page URL, an error
 * code, whether the error may be overridden, and the DER bytes. A table of cases covers errors
 * accepted for the device, a pin mismatch, another host or port, plain http, and errors that are
 * never accepted.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "link/ui/CertificadoDispositivo.h"

namespace {

// The fixture's pin, computed apart with
// openssl x509 -pubkey -noout | openssl pkey -pubin -outform der | openssl dgst -sha256 -binary
// | base64
const std::string kPinFixture = "Dsj105pVpLgHel8rtndk4syg6DldIC0ML2OY6VVyTeE=";
// A well-formed pin that differs from the fixture's, used by the pinned-key-differs case.
const std::string kOtroPin = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";

// The DER certificate inside a PEM file.
QByteArray Der(const char* fichero) {
    // Returns an empty array when the file cannot be opened, which the first test catches with
    // ASSERT_FALSE before using the bytes.
    QFile pem(fichero);
    if (!pem.open(QIODevice::ReadOnly)) return {};
    QByteArray cuerpo;
    // Drops the armour lines that start with dashes and joins the trimmed body lines, so the
    // base64 decodes as one block.
    for (const QByteArray& linea : pem.readAll().split('\n'))
        if (!linea.startsWith("-----")) cuerpo += linea.trimmed();
    return QByteArray::fromBase64(cuerpo);
}

// Error codes handed over as the presented certificate's error; in the table the first three are
// accepted for the configured device and the last two never are.
constexpr int kAutoridad = -202, kNombre = -200, kFecha = -201, kRevocado = -206, kNoValido = -207;

struct Caso {
    const char* que;
    std::string ip, huella, url;
    int error;
    // Whether the error may be overridden; false gives ErrorNoAceptable even with an error code
    // that is otherwise accepted.
    bool anulable;
    TDecisionCertificado esperada;
};

}  // namespace

TEST(CertificadoDispositivo, PinOfTheServersPublicKey) {
    const QByteArray der = Der(TAVORIX_FIXTURE_CERT);
    ASSERT_FALSE(der.isEmpty());
    EXPECT_EQ(HuellaClavePublica(der), kPinFixture);
    // A certificate cut to 40 bytes and an empty one both give an empty pin rather than a wrong
    // value.
    EXPECT_EQ(HuellaClavePublica(der.left(40)), "");
    EXPECT_EQ(HuellaClavePublica({}), "");
}

TEST(CertificadoDispositivo, AcceptedForTheConfiguredDeviceOnly) {
    using D = TDecisionCertificado;
    const std::string pagina = "/Tavorix3Web/index.html#/splash";
    const Caso casos[] = {
        {"self-signed, device host and port", "127.0.0.1:8443", "",
         "https://127.0.0.1:8443" + pagina, kAutoridad, true, D::Aceptado},
        {"name not in the certificate", "192.168.1.50", "", "https://192.168.1.50" + pagina,
         kNombre, true, D::Aceptado},
        {"out of date", "tavorix.local", "", "https://TAVORIX.local:443" + pagina, kFecha, true,
         D::Aceptado},
        {"IPv6 device", "[fd00::5]:8443", "", "https://[fd00::5]:8443" + pagina, kAutoridad, true,
         D::Aceptado},
        {"pinned key matches", "127.0.0.1:8443", kPinFixture, "https://127.0.0.1:8443" + pagina,
         kAutoridad, true, D::Aceptado},
        {"pinned key differs", "127.0.0.1:8443", kOtroPin, "https://127.0.0.1:8443" + pagina,
         kAutoridad, true, D::ClaveDistinta},
        {"another host", "127.0.0.1:8443", "", "https://localhost:8443" + pagina, kAutoridad, true,
         D::OtroEquipo},
        {"another port", "127.0.0.1:8443", "", "https://127.0.0.1:9443" + pagina, kAutoridad, true,
         D::OtroEquipo},
        {"default port is 443", "127.0.0.1", "", "https://127.0.0.1:8443" + pagina, kAutoridad,
         true, D::OtroEquipo},
        {"host only as a prefix", "127.0.0.1", "", "https://127.0.0.10" + pagina, kAutoridad, true,
         D::OtroEquipo},
        {"no device configured", "", "", "https://127.0.0.1" + pagina, kAutoridad, true,
         D::OtroEquipo},
        {"plain http", "127.0.0.1", "", "http://127.0.0.1:443" + pagina, kAutoridad, true,
         D::OtroEquipo},
        {"revoked", "127.0.0.1", "", "https://127.0.0.1" + pagina, kRevocado, true,
         D::ErrorNoAceptable},
        {"invalid", "127.0.0.1", "", "https://127.0.0.1" + pagina, kNoValido, true,
         D::ErrorNoAceptable},
        {"browser does not allow it", "127.0.0.1", "", "https://127.0.0.1" + pagina, kAutoridad,
         false, D::ErrorNoAceptable},
    };
    const QByteArray der = Der(TAVORIX_FIXTURE_CERT);
    for (const Caso& c : casos) {
        const TCertificadoPresentado presentado{QUrl(QString::fromStdString(c.url)), c.error,
                                                c.anulable, der};
        // The case's description is streamed into the failure message, so a failing row names
        // itself.
        EXPECT_EQ(DecidirCertificado(presentado, {c.ip, c.huella}), c.esperada) << c.que;
    }
}
