// The windows with the device's own pages and the clean-up of closing a device menu, against
// the simulator over HTTPS.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineLoadingInfo>
#include <memory>
#include <optional>

#include "common/widgets/EstiloTactil.h"
#include "link/config/Class_RegWinTavorix5.h"
#include "link/ui/NavegadorDispositivo.h"
#include "link/ui/VentanasDispositivo.h"
#include "platform/ScopeExit.h"
#include "tests/SimProcess.h"
#include "tests/common/widgets/VentanasTest.h"
#include "tests/ui/DiagnosticosTest.h"
#include "tests/ui/NavegadorTest.h"

// Registering both enums with the meta-type system lets them be added as QTest data columns and
// read back with QFETCH.
Q_DECLARE_METATYPE(TClaseVentanaDispositivo)
Q_DECLARE_METATYPE(TVistaDispositivo)

namespace {

using Clase = TClaseVentanaDispositivo;
using Vista = TVistaDispositivo;
using nlohmann::json;

// A user whose password cuts an address that is not encoded.
const char* const kUsuario = "caja 1";
// The space in kUsuario and the '&', '#' and '=' here must be encoded as %20, %26, %23 and %3D in
// the expected session address. The tests also check that "p&ss" never turns up in the
// diagnostics.
const char* const kPassword = "p&ss#w=1";

// What a script gives on the window's page; empty when the page does not answer in time.
QString Js(TVentanaDispositivo& ventana, const QString& script) {
    // The result sits in a shared_ptr captured by value. If the callback arrives after Js has
    // given up and returned, it still writes into live storage rather than a dead local.
    auto resultado = std::make_shared<std::optional<QString>>();
    ventana.Navegador()->page()->runJavaScript(
        script, [resultado](const QVariant& valor) { *resultado = valor.toString(); });
    // qWait spins the event loop, which is what delivers the script's callback. A plain sleep
    // would never fill the result and would always run out the ten seconds.
    QDeadlineTimer plazo(10000);
    while (!resultado->has_value() && !plazo.hasExpired()) QTest::qWait(10);
    // On timeout the caller gets an empty string, which the QTRY macros simply retry until their
    // own limit.
    return resultado->value_or(QString());
}

// A loopback port where nothing listens.
int PuertoCerrado() {
    // The address is value-initialised, so sin_port is 0 and bind lets the kernel choose a free
    // loopback port. getsockname reads that port back, and closing the socket leaves nothing
    // listening on it.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in direccion{};
    direccion.sin_family = AF_INET;
    direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof direccion;
    ::bind(s, reinterpret_cast<sockaddr*>(&direccion), largo);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&direccion), &largo);
    ::close(s);
    return ntohs(direccion.sin_port);
}

// The text of the page's first h1, compared with each row's expected title.
const QString kTitulo = QStringLiteral("document.querySelector('h1').textContent");

}  // namespace

// One simulator process and one settings store serve every test. init puts the device settings
// back before each test, so a test that changes the IP or the fingerprint does not leak into the
// next one.
class VentanasDispositivoTest : public QObject {
    Q_OBJECT
  private:
    // Holds the settings file VXR/Tavorix5.ini that config_ is built on in initTestCase.
    testutil::TempDir carpeta_;
    // Started once in initTestCase and killed in cleanupTestCase, so every test talks to the same
    // simulator.
    std::unique_ptr<testutil::SimProcess> sim_;
    std::unique_ptr<TRegWinTavorix5> config_;

    // Only valid after initTestCase has built config_.
    TRegWinTavorix5& Config() { return *config_; }
    QString Base() const { return QString::fromStdString(sim_->Base()); }
    // Clears the simulator's record of web-service requests so that Peticiones counts only what
    // happens afterwards. Any 2xx status passes, e.g. 204 / 100 == 2.
    void OlvidarPeticiones() {
        const auto r =
            testutil::HttpsClient().Request(sim_->Base() + "/control/requests", "DELETE");
        QVERIFY2(r.status / 100 == 2, r.body.c_str());
    }
    // The test's user beside the simulator's own "admin", who starts the batches.
    void AnadirUsuario() {
        sim_->Control("users", json::array({{{"Name", kUsuario},
                                             {"Password", kPassword},
                                             {"Permissions", std::string(40, '1')}},
                                            {{"Name", "admin"},
                                             {"Password", "admin"},
                                             {"Permissions", std::string(40, '1')}}}));
    }
    // The web-service requests of one operation since the last `OlvidarPeticiones`.
    json Peticiones(const std::string& operacion) { return sim_->Requests(operacion); }

  private slots:
    // Only the test's user is registered here; closingTidiesUpTheDevice registers it again after
    // each reset.
    void initTestCase() {
        sim_ = std::make_unique<testutil::SimProcess>();
        config_ = std::make_unique<TRegWinTavorix5>(
            platform::SettingsStore(carpeta_ / "VXR/Tavorix5.ini"));
        sim_->Control("users", json::array({{{"Name", kUsuario},
                                             {"Password", kPassword},
                                             {"Permissions", std::string(40, '1')}}}));
    }
    // Runs before each test. The terminal name TILL1 is the posid expected in the session
    // addresses and in the closing rows. Sign-in from the menu is off unless a row turns it on.
    void init() {
        Config().SetIP(sim_->Host());
        Config().SetHuellaDispositivo("");
        Config().SetCredenciales(kUsuario, kPassword);
        Config().SetNombreTerminal("TILL1");
        Config().SetLogearUsuarioDesdeMenu(false);
    }
    void cleanupTestCase() {
        // The browser keeps its connection open and the simulator would wait for it.
        ::kill(sim_->Pid(), SIGKILL);
    }

    // When acceso is true the expected address is the sign-in page with no session query.
    // Otherwise the credentials and terminal travel in the query, e.g. "menu dialog" expects
    // index.html#/menu?username=caja%201&… and the title "Tavorix - Menú".
    void eachWindowLoadsItsPage_data() {
        QTest::addColumn<Clase>("clase");
        QTest::addColumn<Vista>("vista");
        QTest::addColumn<bool>("acceso");
        QTest::addColumn<QString>("direccion");
        QTest::addColumn<QString>("titulo");
        // The expected encoding of kUsuario and kPassword, character by character.
        const QString sesion = "?username=caja%201&password=p%26ss%23w%3D1&posid=TILL1";
        const QString menu = "/Tavorix3Web/index.html#/menu" + sesion;
        const QString acceso = "/Tavorix3Web/index.html#/login";
        // clang-format off
        QTest::newRow("menu dialog") << Clase::DlgMenuTavorix << Vista::Menu << false << menu << "Tavorix - Menú";
        QTest::newRow("menu dialog, sign in") << Clase::DlgMenuTavorix << Vista::Menu << true << acceso << "Tavorix - Acceso";
        QTest::newRow("page window") << Clase::FMenuTavorix << Vista::Menu << false << menu << "Tavorix - Menú";
        QTest::newRow("page window, sign in") << Clase::FMenuTavorix << Vista::Menu << true << acceso << "Tavorix - Acceso";
        QTest::newRow("level adjustment") << Clase::FMenuTavorix << Vista::AjusteNiveles << true << "/Tavorix3Web/index.html#/leveladjust" + sesion << "Ajuste de niveles";
        // The splash address carries no session query and no index.html, unlike the other rows.
        QTest::newRow("splash") << Clase::FMenuTavorix << Vista::SplashAjuste << false << "/Tavorix3Web/#/splash" << "Tavorix";
        QTest::newRow("diagnosis") << Clase::DlgDiagnosisTavorix << Vista::Diagnosis << true << "/Tavorix3Web/#/diagnosis/true" + sesion << "Diagnóstico";
        // clang-format on
    }
    void eachWindowLoadsItsPage() {
        QFETCH(Clase, clase);
        QFETCH(Vista, vista);
        QFETCH(bool, acceso);
        QFETCH(QString, direccion);
        QFETCH(QString, titulo);
        Config().SetLogearUsuarioDesdeMenu(acceso);
        Diagnosticos diagnosticos;
        TVentanaDispositivo ventana(Config(), clase, vista);
        ventana.show();
        // The signed-in pages show their title only when the device took the user's password.
        QTRY_COMPARE_WITH_TIMEOUT(Js(ventana, kTitulo), titulo, 20000);
        QCOMPARE(ventana.Navegador()->url(), QUrl(Base() + direccion));
        // Comparing the fully encoded text as well as the QUrl pins down the exact
        // percent-encoding of the session query.
        QCOMPARE(ventana.Navegador()->url().toString(QUrl::FullyEncoded), Base() + direccion);
        // No diagnostic line may name the page's path.
        QVERIFY(!diagnosticos.Todo().contains("Tavorix3Web"));
    }

    // Full screen: the dark bar with "Cerrar" near its left edge, the browser below it.
    void theBarAndTheBrowserFillTheScreen_data() {
        QTest::addColumn<Clase>("clase");
        QTest::addColumn<int>("margen");
        QTest::addColumn<bool>("encima");
        QTest::newRow("menu dialog") << Clase::DlgMenuTavorix << 10 << true;
        QTest::newRow("page window") << Clase::FMenuTavorix << 20 << false;
        QTest::newRow("diagnosis") << Clase::DlgDiagnosisTavorix << 10 << false;
    }
    void theBarAndTheBrowserFillTheScreen() {
        QFETCH(Clase, clase);
        QFETCH(int, margen);
        QFETCH(bool, encima);
        TVentanaDispositivo ventana(Config(), clase, Vista::SplashAjuste);
        ventana.show();
        // Both the style's screen and a fixed 1024x768 are tried. For 1024x768 the browser must be
        // QRect(0, 63, 1024, 705): full width, below a 63-pixel bar.
        for (const QRect& pantalla : {estilo::Pantalla(), QRect(0, 0, 1024, 768)}) {
            ventana.setGeometry(pantalla);
            QTRY_COMPARE(ventana.size(), pantalla.size());
            QCOMPARE(
                ventana.findChild<QPushButton*>("btnCerrar")->mapTo(&ventana, QPoint(0, 0)).x(),
                margen);
            const QRect navegador(ventana.Navegador()->mapTo(&ventana, QPoint(0, 0)),
                                  ventana.Navegador()->size());
            QCOMPARE(navegador, QRect(0, 63, pantalla.width(), pantalla.height() - 63));
        }
        QVERIFY(ventana.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(bool(ventana.windowFlags() & Qt::WindowStaysOnTopHint), encima);
    }

    // The page window says in its own words that the device's page could not be loaded, once;
    // the other windows show what the browser shows.
    void aPageThatCannotLoad_data() {
        QTest::addColumn<Clase>("clase");
        QTest::addColumn<bool>("texto");
        QTest::newRow("page window") << Clase::FMenuTavorix << true;
        QTest::newRow("menu dialog") << Clase::DlgMenuTavorix << false;
        QTest::newRow("diagnosis") << Clase::DlgDiagnosisTavorix << false;
    }
    void aPageThatCannotLoad() {
        QFETCH(Clase, clase);
        QFETCH(bool, texto);
        // A closed loopback port, so the device's page fails to load quickly instead of hanging.
        const QString ip = QStringLiteral("127.0.0.1:%1").arg(PuertoCerrado());
        Config().SetIP(ip.toStdString());
        Diagnosticos diagnosticos;
        TVentanaDispositivo ventana(Config(), clase, Vista::Menu);
        // Each loadFinished records its ok flag; the first one must be false.
        QSignalSpy cargas(ventana.Navegador()->page(), &QWebEnginePage::loadFinished);
        int codigo = 0;  // the browser's error for the device's page
        // Only failed loads set codigo, so it ends as the error code of the last failed load.
        connect(ventana.Navegador()->page(), &QWebEnginePage::loadingChanged,
                [&](const QWebEngineLoadingInfo& carga) {
                    if (carga.status() == QWebEngineLoadingInfo::LoadFailedStatus)
                        codigo = carga.errorCode();
                });
        ventana.show();
        QTRY_VERIFY_WITH_TIMEOUT(!cargas.isEmpty(), 20000);
        QCOMPARE(cargas.front().front().toBool(), false);
        QVERIFY(codigo != 0);
        const QString esperado =
            QStringLiteral("Error connecting https://%1/Tavorix3Web\nError code (%2)")
                .arg(ip)
                .arg(codigo);
        // The window's own message is a second load that succeeds. The count must still be 2 after
        // a further script round trip, so the message is loaded once and does not reload in a
        // loop.
        if (texto) {
            QTRY_COMPARE_WITH_TIMEOUT(Js(ventana, "document.body.innerText"), esperado, 10000);
            QTRY_COMPARE(cargas.size(), 2);
            QCOMPARE(Js(ventana, "document.body.innerText"), esperado);  // a round trip later
            QCOMPARE(cargas.size(), 2);
            QCOMPARE(cargas.back().front().toBool(), true);
        } else {
            // The other windows leave the browser's own page in place, and that takes a single
            // load.
            QVERIFY(!Js(ventana, "document.body.innerText").contains("Error connecting"));
            QCOMPARE(cargas.size(), 1);
        }
        // On failure the whole diagnostics text is printed, to show where the password leaked.
        QVERIFY2(!diagnosticos.Todo().contains("p&ss"), qPrintable(diagnosticos.Todo()));
        QVERIFY(!diagnosticos.Todo().contains("Tavorix3Web"));
    }

    // A simulator of its own: the browser remembers the certificates it accepted in a run.
    void aForeignCertificateIsRefused() {
        testutil::SimProcess otro;
        // ScopeExit kills the second simulator on every way out of the test, including a failing
        // QVERIFY's early return.
        platform::ScopeExit terminar([&] { ::kill(otro.Pid(), SIGKILL); });
        Config().SetIP(otro.Host());
        Config().SetHuellaDispositivo("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
        Diagnosticos diagnosticos;
        TVentanaDispositivo ventana(Config(), Clase::FMenuTavorix, Vista::AjusteNiveles);
        // Exactly one certificate decision must arrive, and it must be a refusal. After it the
        // window shows the connection error, and no login request reaches the second simulator.
        QSignalSpy decisiones(ventana.Navegador()->Pagina(),
                              &TPaginaDispositivo::certificadoDecidido);
        ventana.show();
        QTRY_COMPARE_WITH_TIMEOUT(decisiones.size(), 1, 20000);
        QCOMPARE(decisiones.front().front().toBool(), false);
        QTRY_VERIFY_WITH_TIMEOUT(
            Js(ventana, "document.body.innerText").startsWith("Error connecting https://"), 10000);
        QVERIFY(diagnosticos.Todo().contains("certificado rechazado"));
        QCOMPARE(otro.Requests("login").size(), 0u);
    }

    // "Cerrar" of a menu finishes the operation this terminal left running on the device and
    // the running batch; the diagnosis window's only closes.
    void closingTidiesUpTheDevice_data() {
        QTest::addColumn<int>("entrada");
        QTest::addColumn<QString>("terminal");  // of the running operation; none when empty
        QTest::addColumn<bool>("lote");
        QTest::addColumn<bool>("terminada");
        // clang-format off
        QTest::newRow("menu dialog, own operation") << 0 << "TILL1" << false << true;
        QTest::newRow("menu dialog, another till's operation") << 0 << "TILL2" << true << false;
        QTest::newRow("page window, own operation and a batch") << 1 << "TILL1" << true << true;
        QTest::newRow("page window, nothing running") << 1 << "" << false << false;
        QTest::newRow("diagnosis, own operation and a batch") << 2 << "TILL1" << true << false;
        // clang-format on
    }
    void closingTidiesUpTheDevice() {
        QFETCH(int, entrada);
        QFETCH(QString, terminal);
        QFETCH(bool, lote);
        QFETCH(bool, terminada);
        // After the reset the test's user is registered again before any request.
        sim_->Control("reset");
        sim_->Control("users", json::array({{{"Name", kUsuario},
                                             {"Password", kPassword},
                                             {"Permissions", std::string(40, '1')}}}));
        // Starts a batch through the device's web service with the encoded credentials; code 1 is
        // expected back.
        if (lote) {
            const std::string cierre =
                testutil::HttpsClient()
                    .Request(sim_->Base() + "/Tavorix3WS/index.php?operation=startBatch&name=" +
                             testutil::Encode(kUsuario) +
                             "&password=" + testutil::Encode(kPassword))
                    .body;
            QVERIFY2(json::parse(cierre)["code"] == 1, cierre.c_str());
        }
        int id = 0;
        if (!terminal.isEmpty()) {
            // Leaves an operation running for the row's terminal. Its id is read from the state as
            // an operation in state "E"; if several match, the last one wins.
            sim_->Control("running",
                          {{"type", 4}, {"total", 500}, {"posid", terminal.toStdString()}});
            const json estado = sim_->State();
            for (const auto& o : estado["operations"])
                if (o["state"] == "E") id = o["operationid"].get<int>();
            QVERIFY(id > 0);
        }
        // Forgetting the setup's own requests here means the checks below count only what closing
        // the window sent.
        OlvidarPeticiones();

        bool visto = false;
        // When the window appears it is closed through its "Cerrar" button. visto is checked once
        // the entry call has returned, which proves the window appeared at all.
        ventanas_test::AlAparecer<TVentanaDispositivo>([&](TVentanaDispositivo* ventana) {
            visto = true;
            QTest::mouseClick(ventana->findChild<QPushButton*>("btnCerrar"), Qt::LeftButton);
        });
        const std::function<void(TRegWinTavorix5&)> entradas[] = {MostrarMenuDispositivo,
                                                                  MostrarMenuWeb, MostrarDiagnosis};
        entradas[entrada](Config());
        QVERIFY(visto);

        // Both menus tidy up the device on closing; the diagnosis window does not.
        const bool menu = entrada != 2;
        // Take "menu dialog, another till's operation": one askOperationExecuting and one
        // askOperation, since an operation runs. No finishOperation, because it is TILL2's. One
        // finishRunningBatch. The operation then stays in "E" and the batch leaves it.
        QCOMPARE(Peticiones("askOperationExecuting").size(), menu ? 1u : 0u);
        QCOMPARE(Peticiones("askOperation").size(), menu && id > 0 ? 1u : 0u);
        const json fin = Peticiones("finishOperation");
        QCOMPARE(fin.size(), terminada ? 1u : 0u);
        if (terminada)
            QCOMPARE(fin[0]["params"]["operationId"].get<std::string>(), std::to_string(id));
        QCOMPARE(Peticiones("finishRunningBatch").size(), menu ? 1u : 0u);
        const json estado = sim_->State();
        // Operations stay running exactly when they were not to be finished. Batches stay running
        // only after the diagnosis window.
        for (const auto& o : estado["operations"]) QCOMPARE(o["state"] == "E", !terminada);
        for (const auto& b : estado["batches"]) QCOMPARE(b["status"] == "E", !menu);
    }

    // An unreachable device: the window closes all the same, after one unanswered question.
    void closingWithTheDeviceAway() {
        // A closed loopback port, so every question the window asks on closing goes unanswered.
        Config().SetIP(QStringLiteral("127.0.0.1:%1").arg(PuertoCerrado()).toStdString());
        Diagnosticos diagnosticos;
        ventanas_test::AlAparecer<TVentanaDispositivo>([&](TVentanaDispositivo* ventana) {
            QTest::mouseClick(ventana->findChild<QPushButton*>("btnCerrar"), Qt::LeftButton);
        });
        // MostrarMenuWeb returns only after the button handler has closed the window, so the
        // diagnostics below are complete.
        MostrarMenuWeb(Config());
        // One unanswered question, and the batch not asked after it.
        const QStringList cierre =
            diagnosticos.lineas.filter(QStringLiteral("Cierre del menú del dispositivo"));
        QCOMPARE(cierre.size(), qsizetype(1));
        QVERIFY2(cierre.front().contains("no se pudo preguntar"), qPrintable(cierre.front()));
        QVERIFY(!diagnosticos.Todo().contains("p&ss"));
    }
};

int main(int argc, char** argv) {
    // Both browser preparations run before QApplication is built. runtime lives until qExec
    // returns, so the directory exists for the whole run.
    PrepararNavegador();
    QTemporaryDir runtime;
    EntornoNavegadorTest(runtime);
    QApplication app(argc, argv);
    VentanasDispositivoTest pruebas;
    return QTest::qExec(&pruebas, argc, argv);
}

#include "ventanas_dispositivo_test.moc"
