// The operation progress window with the device's page, against the simulator over HTTPS.
#include <unistd.h>

#include <QDeadlineTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <memory>
#include <optional>

#include "common/widgets/EstiloTactil.h"
#include "common/widgets/FormatearImporte.h"
#include "link/config/Class_RegWinTavorix5.h"
#include "link/ui/DlgProgresoOperacion.h"
#include "link/ui/NavegadorDispositivo.h"
#include "platform/Diagnostics.h"
#include "platform/ScopeExit.h"
#include "tests/SimProcess.h"
#include "tests/common/widgets/VentanasTest.h"
#include "tests/ui/DiagnosticosTest.h"
#include "tests/ui/NavegadorTest.h"

namespace {

// Expected text colours of the unit state labels: green for a normal state, red for an alarm.
const QColor kVerde(90, 220, 110), kRojo(255, 105, 95);

// Both helpers look the label up by object name in the current progress window, so each name
// passed must exist there.
QString Texto(const char* etiqueta) {
    return ProgresoOperacion()->findChild<QLabel*>(etiqueta)->text();
}

QColor Color(const char* etiqueta) {
    return ProgresoOperacion()->findChild<QLabel*>(etiqueta)->palette().color(QPalette::WindowText);
}

// QTest::mouseClick delivers only to the widget it is given, so the click goes to the child under
// the point, or to the window where there is none, with the point converted to that widget's
// coordinates.
void Pulsar(QWidget* ventana, QPoint donde) {
    QWidget* hijo = ventana->childAt(donde);
    QWidget* destino = hijo ? hijo : ventana;
    QTest::mouseClick(destino, Qt::LeftButton, {}, destino->mapFrom(ventana, donde));
}

// What a script gives on a page; empty when the page does not answer in time.
QString Js(QWebEnginePage* pagina, const QString& script) {
    // Held in a shared pointer so that a late answer, arriving after the ten-second wait has given
    // up, writes into an object that still exists rather than into this function's finished frame.
    auto resultado = std::make_shared<std::optional<QString>>();
    pagina->runJavaScript(script,
                          [resultado](const QVariant& valor) { *resultado = valor.toString(); });
    // QTest::qWait keeps processing events, which lets the result callback run; the result is
    // polled every 10 ms for at most 10 s.
    QDeadlineTimer plazo(10000);
    while (!resultado->has_value() && !plazo.hasExpired()) QTest::qWait(10);
    return resultado->value_or(QString());
}

// Another machine on the network, on another loopback address and over plain HTTP: it
// answers every request with a page of its own and counts the requests it read.
class OtroEquipo {
  public:
    OtroEquipo() {
        servidor_.listen(QHostAddress(QStringLiteral("127.0.0.2")));
        QObject::connect(&servidor_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* conexion = servidor_.nextPendingConnection()) {
                QObject::connect(conexion, &QTcpSocket::readyRead, conexion, [this, conexion] {
                    // Each connection is answered once: empty reads and later chunks on the same
                    // connection, marked by the "leida" property, are neither counted nor answered
                    // again.
                    if (conexion->readAll().isEmpty() || conexion->property("leida").toBool())
                        return;
                    conexion->setProperty("leida", true);
                    // The tests expect this to stay 0: any counted request means the browser
                    // reached the other machine.
                    ++peticiones;
                    const QByteArray pagina = "<title>Otro equipo</title><h1>Otro equipo</h1>";
                    conexion->write(
                        "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                        "Connection: close\r\nContent-Length: " +
                        QByteArray::number(pagina.size()) + "\r\n\r\n" + pagina);
                    // Connection: close plus disconnectFromHost ends each exchange, and the
                    // disconnected handler then frees the socket with deleteLater.
                    conexion->disconnectFromHost();
                });
                QObject::connect(conexion, &QTcpSocket::disconnected, conexion,
                                 &QObject::deleteLater);
            }
        });
    }
    QString Base() const {
        return QStringLiteral("http://127.0.0.2:%1").arg(servidor_.serverPort());
    }
    int peticiones = 0;

  private:
    QTcpServer servidor_;
};

// What the start-up of the browser wrote to the diagnostic log, and whether the sandbox had
// been turned off from outside.
QStringList lineasArranque;
// Read in main before PrepararNavegador, so the sandbox test can tell a value set from outside
// from one set by the start-up, and skip in that case.
bool sinSandboxDesdeFuera = false;

}  // namespace

// One progress window is shared by every test function: cleanup only hides it after each, and it
// is destroyed once at the end, so a test sees the browser, page and configuration left by earlier
// ones.
class ProgresoOperacionTest : public QObject {
    Q_OBJECT
  private:
    testutil::TempDir carpeta_;
    // Built in initTestCase on an INI file inside carpeta_ and shared by all tests, so each test
    // sets the IP and pin it needs before opening.
    std::unique_ptr<TRegWinTavorix5> config_;

    TRegWinTavorix5& Config() { return *config_; }
    // about:blank loads no device page; parciales and estados default to showing the amount and
    // device-state panels.
    void Abrir(bool primerPlano, bool parciales = true, bool estados = true) {
        MostrarProgresoOperacion(QStringLiteral("about:blank"), primerPlano, parciales, estados,
                                 Config());
    }

  private slots:
    void initTestCase() {
        config_ = std::make_unique<TRegWinTavorix5>(
            platform::SettingsStore(carpeta_ / "VXR/Tavorix5.ini"));
    }
    void cleanup() { OcultarProgresoOperacion(); }
    void cleanupTestCase() { DestruirProgresoOperacion(); }

    // As root, start-up must have set QTWEBENGINE_DISABLE_SANDBOX to 1 and written exactly one
    // diagnostic line; as another user, neither. A second PrepararNavegador writes nothing, so the
    // notice appears once per process.
    void asRootTheBrowserRunsWithoutItsSandboxAndSaysSoOnce() {
        if (sinSandboxDesdeFuera) QSKIP("QTWEBENGINE_DISABLE_SANDBOX was set before the start");
        const bool root = geteuid() == 0;
        QCOMPARE(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), root ? QByteArray("1") : QByteArray());
        QCOMPARE(lineasArranque.size(), root ? 1 : 0);
        Diagnosticos despues;
        PrepararNavegador();
        QCOMPARE(despues.Todo(), QString());
    }

    // Showing and updating the window handle no event of their own: one waiting in the
    // queue (another of the worker's calls, a click) runs after them, in its turn, never
    // inside them.
    void showingAndUpdatingRunNoOtherEvent() {
        // A zero-time timer is queued before opening and updating; had either of them run the
        // event loop, atendido would already be true. QTRY_VERIFY then spins the loop and the
        // timer fires.
        for (const bool primerPlano : {true, false}) {
            bool atendido = false;
            QTimer::singleShot(0, [&] { atendido = true; });
            Abrir(primerPlano);
            ActualizarProgresoOperacion(1000, 400, 0, 4, 3);
            QVERIFY(!atendido);
            QTRY_VERIFY(atendido);
            OcultarProgresoOperacion();
        }
    }

    // Amounts are in hundredths and shown Spanish style: 1250 given for 1000 leaves 250, shown as
    // "Cambio" "2,50"; 400 given leaves 600 missing, "Falta" "6,00"; 123456 with nothing given
    // shows the thousands separator, "1.234,56".
    void amountsShowWhatIsMissingOrTheChange_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("entregado");
        QTest::addColumn<QString>("infoFalta");
        QTest::addColumn<QString>("faltaCambio");
        QTest::newRow("change") << 1000 << 1250 << "Cambio"
                                << "2,50";
        QTest::newRow("missing") << 1000 << 400 << "Falta"
                                 << "6,00";
        QTest::newRow("exact") << 1000 << 1000 << "Cambio"
                               << "0,00";
        QTest::newRow("nothing in yet") << 123456 << 0 << "Falta"
                                        << "1.234,56";
    }
    void amountsShowWhatIsMissingOrTheChange() {
        QFETCH(int, total);
        QFETCH(int, entregado);
        Abrir(true);
        // A freshly opened window starts from zero before any update.
        QCOMPARE(Texto("LaTotal"), QStringLiteral("0,00"));
        ActualizarProgresoOperacion(total, entregado, 999, 4, 3);
        QCOMPARE(Texto("LaTotal"), FormatearImporte(total));
        QCOMPARE(Texto("LaEntregado"), FormatearImporte(entregado));
        QTEST(Texto("LaInfoFalta"), "infoFalta");
        QTEST(Texto("LaFaltaCambio"), "faltaCambio");
    }

    // Unit state codes with the label text expected for each; 20 and -4 have no text, and only the
    // negative one is expected in red.
    void unitStatesInGreenOrRedForAnAlarm_data() {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("alarma");
        QTest::newRow("cassette removed") << 11 << "Casete Retirado" << true;
        QTest::newRow("cassette in") << 10 << "Casete Introducido" << false;
        QTest::newRow("connection error") << -3 << "Error conexión" << true;
        QTest::newRow("initialising") << 0 << "Inicializando" << false;
        QTest::newRow("stopping acceptance") << 13 << "Parando Aceptación" << false;
        QTest::newRow("unknown") << 20 << "" << false;
        QTest::newRow("unknown negative") << -4 << "" << true;
    }
    void unitStatesInGreenOrRedForAnAlarm() {
        QFETCH(int, estado);
        QFETCH(bool, alarma);
        Abrir(false);
        // The fourth argument drives the coin unit's label and the fifth the note unit's; 1 is
        // expected to show "Conectado" in green, so each call isolates one unit.
        ActualizarProgresoOperacion(0, 0, 0, estado, 1);
        QTEST(Texto("labProgresoMonedero"), "texto");
        QCOMPARE(Color("labProgresoMonedero"), alarma ? kRojo : kVerde);
        QCOMPARE(Texto("labProgresoBilletero"), QStringLiteral("Conectado"));
        QCOMPARE(Color("labProgresoBilletero"), kVerde);
        ActualizarProgresoOperacion(0, 0, 0, 1, estado);
        QCOMPARE(Color("labProgresoBilletero"), alarma ? kRojo : kVerde);
    }

    // With both flags off, both panels are hidden and updates leave every amount at 0,00; the next
    // default opening shows the panels again.
    void withoutPartialsTheAmountsStayAtZero() {
        Abrir(true, false, false);
        auto* ventana = ProgresoOperacion();
        QVERIFY(ventana->findChild<QWidget*>("PaImportesParciales")->isHidden());
        QVERIFY(ventana->findChild<QWidget*>("PaEstadoDispositivos")->isHidden());
        ActualizarProgresoOperacion(1000, 1250, 0, 3, 3);
        for (const char* importe : {"LaTotal", "LaEntregado", "LaFaltaCambio"})
            QCOMPARE(Texto(importe), QStringLiteral("0,00"));
        Abrir(true);  // the next operation shows them again, from zero
        QVERIFY(!ventana->findChild<QWidget*>("PaImportesParciales")->isHidden());
        QCOMPARE(Texto("LaInfoFalta"), QStringLiteral("Falta"));
    }

    // The offscreen screen is 800 pixels wide, like a small till's: the longest states give
    // way, the amounts show whole.
    void theAmountsAreNeverCutOnANarrowScreen() {
        // With eight-digit amounts and state 9's long text, each amount label must lie inside the
        // window and be at least as wide as its size hint, so the state text is what gets
        // squeezed.
        QVERIFY(estilo::Pantalla().width() <= 800);
        Abrir(false);
        ActualizarProgresoOperacion(12345678, 2345678, 0, 9, 9);
        auto* ventana = ProgresoOperacion();
        // The layout is settled by processing events before any geometry is read.
        QApplication::processEvents();
        for (const char* nombre : {"LaTotal", "LaEntregado", "LaInfoFalta", "LaFaltaCambio"}) {
            auto* importe = ventana->findChild<QLabel*>(nombre);
            const QRect donde(importe->mapTo(ventana, QPoint(0, 0)), importe->size());
            QVERIFY2(ventana->rect().contains(donde), nombre);
            QVERIFY2(importe->width() >= importe->sizeHint().width(), nombre);
        }
        QCOMPARE(Texto("labProgresoMonedero"), QStringLiteral("Exceso niveles reciclador"));
    }

    // In the background the window is a 28-pixel, always-on-top strip across the top of the
    // screen. A click on the coin icon at (20,14) opens it full screen with the browser below the
    // strip, a click mid-strip leaves it full, and each new background operation shrinks it again.
    void inTheBackgroundOnlyTheStripShowsUntilItIsClicked() {
        const QRect pantalla = estilo::Pantalla();
        Abrir(false);
        auto* ventana = ProgresoOperacion();
        QCOMPARE(ventana->geometry(), QRect(pantalla.topLeft(), QSize(pantalla.width(), 28)));
        QVERIFY(ventana->windowFlags() & Qt::WindowStaysOnTopHint);
        Pulsar(ventana, QPoint(20, 14));  // on the coin unit's icon
        QCOMPARE(ventana->geometry(), pantalla);
        const QRect navegador(ventana->Navegador()->mapTo(ventana, QPoint(0, 0)),
                              ventana->Navegador()->size());
        QCOMPARE(navegador, QRect(0, 28, pantalla.width(), pantalla.height() - 28));
        Pulsar(ventana, QPoint(pantalla.width() / 2, 14));
        QCOMPARE(ventana->geometry(), pantalla);
        Abrir(false);  // a new operation in the background: the strip alone again
        QCOMPARE(ventana->height(), 28);
        Abrir(true);
        QCOMPARE(ventana->geometry(), pantalla);
    }

    void updatesWhileHiddenAreIgnoredAndTheBrowserIsKept() {
        Abrir(true);
        // QPointer turns null if its object is deleted, so these checks prove that hiding keeps
        // both the window and its browser, and that reopening reuses them.
        QPointer<TDlgProgresoOperacion> ventana = ProgresoOperacion();
        QPointer<TNavegadorDispositivo> navegador = ventana->Navegador();
        OcultarProgresoOperacion();
        QVERIFY(ventana && !ventana->isVisible());
        // Sent while hidden: the total and the state label must keep the values of the hidden
        // window.
        ActualizarProgresoOperacion(1000, 1250, 0, 11, 11);
        QCOMPARE(Texto("LaTotal"), QStringLiteral("0,00"));
        QCOMPARE(Texto("labProgresoMonedero"), QString());
        Abrir(false);
        QCOMPARE(ProgresoOperacion(), ventana.data());
        QCOMPARE(ventana->Navegador(), navegador.data());
    }

    void thePagesConsoleIsNotWrittenAnywhere() {
        // Static because the handler must be a lambda without captures to convert to a
        // QtMessageHandler function pointer.
        static QStringList mensajes;
        mensajes.clear();
        QtMessageHandler anterior = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& texto) { mensajes << texto; });
        Abrir(true);
        QWebEnginePage* pagina = ProgresoOperacion()->Navegador()->page();
        QSignalSpy cargas(pagina, &QWebEnginePage::loadFinished);
        // The base URL carries a password in its query and the script writes to the console;
        // neither text may reach Qt's message handler.
        pagina->setHtml(QStringLiteral("<script>console.error('consola de la página')</script>"),
                        QUrl(QStringLiteral("https://127.0.0.1/?password=secreto-de-prueba")));
        QVERIFY(cargas.wait(20000));
        QTest::qWait(200);  // console messages come after the load
        // The previous handler is put back before any check, so failure output goes to it rather
        // than into mensajes.
        qInstallMessageHandler(anterior);
        QVERIFY2(!mensajes.join('\n').contains("secreto-de-prueba"),
                 qPrintable(mensajes.join('\n')));
        QVERIFY(!mensajes.join('\n').contains("consola de la página"));
    }

    // The device's page is loaded over HTTPS from a fresh simulator for each row: a fresh
    // certificate on a fresh port, so no decision of an earlier row is remembered. An address
    // that is not the configured device's is not even asked for.
    void theDevicesCertificateOnlyForTheDevice_data() {
        // %1 becomes the simulator's port and %2 that port plus one; ip is what the configuration
        // names as the device, equipo where the page is actually loaded from, and huella the
        // pinned key, with "pin" standing for the simulator's own.
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("equipo");
        QTest::addColumn<QString>("huella");
        QTest::addColumn<QString>("rechazo");  // what the log says; empty when it loads
        const QString propio = "127.0.0.1:%1";
        // clang-format off
        QTest::newRow("device host") << propio << propio << "" << "";
        QTest::newRow("device host, its key pinned") << propio << propio << "pin" << "";
        // A pin other than the simulator's: the load must fail and the log must say the
        // certificate was refused.
        QTest::newRow("device host, another key pinned") << propio << propio << "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=" << "certificado rechazado";
        // A host or port that differs from the configuration is refused before any request, so no
        // certificate decision is signalled; the trailing space stops one port from matching a
        // longer port that starts with the same digits.
        QTest::newRow("another host") << propio << "localhost:%1" << "" << "navegación rechazada hacia https://localhost:%1 ";
        QTest::newRow("another port") << "127.0.0.1:%2" << propio << "" << "navegación rechazada hacia https://127.0.0.1:%1 ";
        // clang-format on
    }
    void theDevicesCertificateOnlyForTheDevice() {
        QFETCH(QString, ip);
        QFETCH(QString, equipo);
        QFETCH(QString, huella);
        QFETCH(QString, rechazo);
        // A new simulator for each row gives a new certificate on a new port.
        testutil::SimProcess simulador;
        // The browser keeps its connection to the simulator open, and the simulator waits for
        // kept-alive connections for minutes when asked to stop: end it at once instead.
        platform::ScopeExit terminar([&] { ::kill(simulador.Pid(), SIGKILL); });
        const QString puerto = QString::number(simulador.Port());
        const QString otroPuerto = QString::number(simulador.Port() + 1);
        for (QString* texto : {&ip, &equipo, &rechazo})
            texto->replace("%1", puerto).replace("%2", otroPuerto);
        Config().SetIP(ip.toStdString());
        Config().SetHuellaDispositivo(huella == "pin" ? simulador.Pin() : huella.toStdString());
        Diagnosticos diagnosticos;

        Abrir(true);
        TPaginaDispositivo* pagina = ProgresoOperacion()->Navegador()->Pagina();
        QSignalSpy decisiones(pagina, &TPaginaDispositivo::certificadoDecidido);
        // Set only by https loads, so about:blank and other schemes do not end the wait.
        std::optional<bool> cargada;  // how the load of the device's page ended
        QMetaObject::Connection seguimiento =
            connect(pagina, &QWebEnginePage::loadingChanged, [&](const QWebEngineLoadingInfo& c) {
                if (c.url().scheme() != QLatin1String("https")) return;
                if (c.status() == QWebEngineLoadingInfo::LoadSucceededStatus) cargada = true;
                if (c.status() == QWebEngineLoadingInfo::LoadFailedStatus) cargada = false;
            });
        // The page outlives this function and the slot captures locals by reference, so the
        // connection is cut on every exit, failed checks included.
        platform::ScopeExit desconectar([&] { disconnect(seguimiento); });
        const QString url = QStringLiteral(
                                "https://%1/Tavorix3Web/index.html?username=admin&password="
                                "secreto-de-prueba#/splash")
                                .arg(equipo);
        MostrarProgresoOperacion(url, true, true, true, Config());

        // Refused navigations: wait for the log line, and no certificate decision may have been
        // signalled.
        if (rechazo.startsWith("navegación")) {
            QTRY_VERIFY_WITH_TIMEOUT(diagnosticos.Todo().contains(rechazo), 20000);
            QVERIFY(decisiones.isEmpty());
        } else {
            const bool aceptado = rechazo.isEmpty();
            // Otherwise the load outcome, the first argument of every certificate decision and
            // UltimoErrorCarga being zero must all agree with whether the row expects acceptance.
            QTRY_VERIFY_WITH_TIMEOUT(cargada.has_value(), 20000);
            QCOMPARE(*cargada, aceptado);
            QVERIFY(!decisiones.isEmpty());
            for (const QList<QVariant>& decision : decisiones)
                QCOMPARE(decision.front().toBool(), aceptado);
            QCOMPARE(pagina->UltimoErrorCarga() == 0, aceptado);
            if (aceptado)
                QTRY_COMPARE(pagina->title(), QStringLiteral("Tavorix (simulador)"));
            else
                QVERIFY(diagnosticos.Todo().contains(rechazo));
        }
        // No address reaches the log: it carries the device password.
        QVERIFY2(!diagnosticos.Todo().contains("secreto-de-prueba"),
                 qPrintable(diagnosticos.Todo()));
        // The path is checked too, so not even an address without its password is logged.
        QVERIFY(!diagnosticos.Todo().contains("Tavorix3Web"));
    }

    // A device page that tries to leave, each way a page can: the browser stays on it, the
    // other machine is never asked, and the refusal is written once, naming the destination
    // by its scheme, host and port only.
    void theBrowserStaysOnTheDevice_data() {
        // via selects how the simulator's exits.html page tries to leave, and the page echoes it
        // in its "tried" element; anotado is the destination as the log must name it.
        QTest::addColumn<QString>("via");
        QTest::addColumn<QString>("destino");  // %1 the other machine, %2 the device's port
        QTest::addColumn<QString>("anotado");
        const QString otro = "%1/secreto?password=secreto", otroAnotado = "%1";
        // clang-format off
        QTest::newRow("script to http on another host") << "href" << otro << otroAnotado;
        QTest::newRow("script to https on another host") << "href" << "https://localhost:%2/Tavorix3Web/index.html#/splash" << "https://localhost:%2";
        QTest::newRow("script to http on the device") << "href" << "http://127.0.0.1:%2/Tavorix3Web/index.html" << "http://127.0.0.1:%2";
        QTest::newRow("link") << "link" << otro << otroAnotado;
        QTest::newRow("form") << "form" << otro << otroAnotado;
        QTest::newRow("new window") << "open" << otro << otroAnotado;
        QTest::newRow("meta refresh") << "meta" << otro << otroAnotado;
        QTest::newRow("server redirect") << "redirect" << otro << otroAnotado;
        QTest::newRow("frame") << "iframe" << otro << otroAnotado;
        QTest::newRow("script request") << "fetch" << otro << otroAnotado;
        // clang-format on
    }
    void theBrowserStaysOnTheDevice() {
        QFETCH(QString, via);
        QFETCH(QString, destino);
        QFETCH(QString, anotado);
        testutil::SimProcess simulador;
        platform::ScopeExit terminar([&] { ::kill(simulador.Pid(), SIGKILL); });
        OtroEquipo otro;
        const QString puerto = QString::number(simulador.Port());
        for (QString* texto : {&destino, &anotado})
            texto->replace("%1", otro.Base()).replace("%2", puerto);
        // The configuration is shared, so the host and an empty pin are set again for this
        // simulator.
        Config().SetIP(simulador.Host());
        Config().SetHuellaDispositivo("");
        Diagnosticos diagnosticos;

        const QUrl pagina(QString::fromStdString(simulador.Base()) +
                          "/Tavorix3Web/exits.html?way=" + via +
                          "&to=" + QUrl::toPercentEncoding(destino));
        MostrarProgresoOperacion(pagina.toString(), true, true, true, Config());
        // The trailing space ends the match at the port, so a longer port with the same leading
        // digits does not count.
        const QString rechazo = "rechazada hacia " + anotado + " ";
        QTRY_VERIFY2_WITH_TIMEOUT(diagnosticos.Todo().contains(rechazo),
                                  qPrintable(diagnosticos.Todo()), 20000);

        QWebEnginePage* navegador = ProgresoOperacion()->Navegador()->page();
        QCOMPARE(Js(navegador, "document.getElementById('tried').textContent"), via);
        // The page's URL is unchanged and the other machine counted no request.
        QCOMPARE(navegador->url(), pagina);
        QCOMPARE(otro.peticiones, 0);
        // (A late request of the previous row's page, to its device, may be refused too.)
        QVERIFY2(diagnosticos.Todo().split('\n').filter(rechazo).size() == 1,
                 qPrintable(diagnosticos.Todo()));
        // Neither the path nor the query of the destination reaches the log.
        QVERIFY2(!diagnosticos.Todo().contains("secreto"), qPrintable(diagnosticos.Todo()));
    }

    // A page that keeps trying: the first refusals are written, then one line says that the
    // rest are not; the page's thirty tries leave no more lines than that.
    void aPageThatKeepsTryingDoesNotFloodTheLog() {
        // With way=again the exits page makes thirty attempts, reported in its "tried" element as
        // "again 30"; the log must hold ten refusal lines and one line saying the rest are not
        // logged.
        testutil::SimProcess simulador;
        platform::ScopeExit terminar([&] { ::kill(simulador.Pid(), SIGKILL); });
        OtroEquipo otro;
        Config().SetIP(simulador.Host());
        Diagnosticos diagnosticos;
        MostrarProgresoOperacion(
            QString::fromStdString(simulador.Base()) +
                "/Tavorix3Web/exits.html?way=again&to=" + QUrl::toPercentEncoding(otro.Base()),
            true, true, true, Config());
        QWebEnginePage* navegador = ProgresoOperacion()->Navegador()->page();
        QTRY_COMPARE_WITH_TIMEOUT(Js(navegador, "document.getElementById('tried').textContent"),
                                  QStringLiteral("again 30"), 20000);
        const QStringList lineas = diagnosticos.Todo().split('\n');
        QCOMPARE(lineas.filter("rechazada hacia " + otro.Base() + " ").size(), qsizetype(10));
        QCOMPARE(lineas.filter("los demás rechazos de esta página no se anotan").size(),
                 qsizetype(1));
        QCOMPARE(otro.peticiones, 0);
    }

    // A new window asked for to the device's own page opens it in place.
    void aNewWindowToTheDeviceOpensInPlace() {
        // A new window to the device's own page must replace the current page: the URL and title
        // become the simulator's, and no refusal is logged.
        testutil::SimProcess simulador;
        platform::ScopeExit terminar([&] { ::kill(simulador.Pid(), SIGKILL); });
        Config().SetIP(simulador.Host());
        Diagnosticos diagnosticos;
        const QString destino =
            QString::fromStdString(simulador.Base()) + "/Tavorix3Web/index.html#/splash";
        MostrarProgresoOperacion(
            QString::fromStdString(simulador.Base()) +
                "/Tavorix3Web/exits.html?way=open&to=" + QUrl::toPercentEncoding(destino),
            true, true, true, Config());
        QWebEnginePage* navegador = ProgresoOperacion()->Navegador()->page();
        QTRY_COMPARE_WITH_TIMEOUT(navegador->url(), QUrl(destino), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(navegador->title(), QStringLiteral("Tavorix (simulador)"), 20000);
        QVERIFY2(!diagnosticos.Todo().contains("rechazada"), qPrintable(diagnosticos.Todo()));
    }
};

// Runs before QApplication exists: the outside sandbox setting is read first, then
// PrepararNavegador runs with a diagnostic sink collecting its lines into lineasArranque, and the
// empty sink ends the capture so later diagnostics are not appended.
int main(int argc, char** argv) {
    sinSandboxDesdeFuera = !qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX");
    platform::SetDiagnosticSink([](std::string_view linea) {
        lineasArranque << QString::fromUtf8(linea.data(), static_cast<qsizetype>(linea.size()));
    });
    PrepararNavegador();
    platform::SetDiagnosticSink({});
    // runtime stays alive until qExec returns, since EntornoNavegadorTest is handed it for the
    // whole run.
    QTemporaryDir runtime;
    EntornoNavegadorTest(runtime);
    QApplication app(argc, argv);
    // On Unix, QApplication takes the C locale from the environment; numeric conversions in C
    // functions are put back to "C", and Qt's default locale is Spanish so amounts read like
    // "1.234,56".
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    ProgresoOperacionTest pruebas;
    return QTest::qExec(&pruebas, argc, argv);
}

#include "progreso_operacion_test.moc"
