// The operation progress window with the device's page, against the simulator over HTTPS.
#include <unistd.h>

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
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

const QColor kVerde(90, 220, 110), kRojo(255, 105, 95);

QString Texto(const char* etiqueta) {
    return ProgresoOperacion()->findChild<QLabel*>(etiqueta)->text();
}

QColor Color(const char* etiqueta) {
    return ProgresoOperacion()->findChild<QLabel*>(etiqueta)->palette().color(QPalette::WindowText);
}

void Pulsar(QWidget* ventana, QPoint donde) {
    QWidget* hijo = ventana->childAt(donde);
    QWidget* destino = hijo ? hijo : ventana;
    QTest::mouseClick(destino, Qt::LeftButton, {}, destino->mapFrom(ventana, donde));
}

// What the start-up of the browser wrote to the diagnostic log, and whether the sandbox had
// been turned off from outside.
QStringList lineasArranque;
bool sinSandboxDesdeFuera = false;

}  // namespace

class ProgresoOperacionTest : public QObject {
    Q_OBJECT
  private:
    testutil::TempDir carpeta_;
    std::unique_ptr<TRegWinTavorix5> config_;

    TRegWinTavorix5& Config() { return *config_; }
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

    void asRootTheBrowserRunsWithoutItsSandboxAndSaysSoOnce() {
        if (sinSandboxDesdeFuera) QSKIP("QTWEBENGINE_DISABLE_SANDBOX was set before the start");
        const bool root = geteuid() == 0;
        QCOMPARE(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), root ? QByteArray("1") : QByteArray());
        QCOMPARE(lineasArranque.size(), root ? 1 : 0);
        Diagnosticos despues;
        PrepararNavegador();
        QCOMPARE(despues.Todo(), QString());
    }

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
        QCOMPARE(Texto("LaTotal"), QStringLiteral("0,00"));
        ActualizarProgresoOperacion(total, entregado, 999, 4, 3);
        QCOMPARE(Texto("LaTotal"), FormatearImporte(total));
        QCOMPARE(Texto("LaEntregado"), FormatearImporte(entregado));
        QTEST(Texto("LaInfoFalta"), "infoFalta");
        QTEST(Texto("LaFaltaCambio"), "faltaCambio");
    }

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
        ActualizarProgresoOperacion(0, 0, 0, estado, 1);
        QTEST(Texto("labProgresoMonedero"), "texto");
        QCOMPARE(Color("labProgresoMonedero"), alarma ? kRojo : kVerde);
        QCOMPARE(Texto("labProgresoBilletero"), QStringLiteral("Conectado"));
        QCOMPARE(Color("labProgresoBilletero"), kVerde);
        ActualizarProgresoOperacion(0, 0, 0, 1, estado);
        QCOMPARE(Color("labProgresoBilletero"), alarma ? kRojo : kVerde);
    }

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
        QVERIFY(estilo::Pantalla().width() <= 800);
        Abrir(false);
        ActualizarProgresoOperacion(12345678, 2345678, 0, 9, 9);
        auto* ventana = ProgresoOperacion();
        QApplication::processEvents();
        for (const char* nombre : {"LaTotal", "LaEntregado", "LaInfoFalta", "LaFaltaCambio"}) {
            auto* importe = ventana->findChild<QLabel*>(nombre);
            const QRect donde(importe->mapTo(ventana, QPoint(0, 0)), importe->size());
            QVERIFY2(ventana->rect().contains(donde), nombre);
            QVERIFY2(importe->width() >= importe->sizeHint().width(), nombre);
        }
        QCOMPARE(Texto("labProgresoMonedero"), QStringLiteral("Exceso niveles reciclador"));
    }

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
        QPointer<TDlgProgresoOperacion> ventana = ProgresoOperacion();
        QPointer<TNavegadorDispositivo> navegador = ventana->Navegador();
        OcultarProgresoOperacion();
        QVERIFY(ventana && !ventana->isVisible());
        ActualizarProgresoOperacion(1000, 1250, 0, 11, 11);
        QCOMPARE(Texto("LaTotal"), QStringLiteral("0,00"));
        QCOMPARE(Texto("labProgresoMonedero"), QString());
        Abrir(false);
        QCOMPARE(ProgresoOperacion(), ventana.data());
        QCOMPARE(ventana->Navegador(), navegador.data());
    }

    void thePagesConsoleIsNotWrittenAnywhere() {
        static QStringList mensajes;
        mensajes.clear();
        QtMessageHandler anterior = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& texto) { mensajes << texto; });
        Abrir(true);
        QWebEnginePage* pagina = ProgresoOperacion()->Navegador()->page();
        QSignalSpy cargas(pagina, &QWebEnginePage::loadFinished);
        pagina->setHtml(QStringLiteral("<script>console.error('consola de la página')</script>"),
                        QUrl(QStringLiteral("https://127.0.0.1/?password=secreto-de-prueba")));
        QVERIFY(cargas.wait(20000));
        QTest::qWait(200);  // console messages come after the load
        qInstallMessageHandler(anterior);
        QVERIFY2(!mensajes.join('\n').contains("secreto-de-prueba"),
                 qPrintable(mensajes.join('\n')));
        QVERIFY(!mensajes.join('\n').contains("consola de la página"));
    }

    // The device's page is loaded over HTTPS from a fresh simulator for each row: a fresh
    // certificate on a fresh port, so no decision of an earlier row is remembered.
    void theDevicesCertificateOnlyForTheDevice_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("equipo");
        QTest::addColumn<QString>("huella");
        QTest::addColumn<bool>("aceptado");
        QTest::newRow("device host") << "127.0.0.1:%1"
                                     << "127.0.0.1:%1"
                                     << "" << true;
        QTest::newRow("device host, its key pinned") << "127.0.0.1:%1"
                                                     << "127.0.0.1:%1"
                                                     << "pin" << true;
        QTest::newRow("device host, another key pinned")
            << "127.0.0.1:%1"
            << "127.0.0.1:%1"
            << "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=" << false;
        QTest::newRow("another host") << "127.0.0.1:%1"
                                      << "localhost:%1"
                                      << "" << false;
        QTest::newRow("another port") << "127.0.0.1:%2"
                                      << "127.0.0.1:%1"
                                      << "" << false;
    }
    void theDevicesCertificateOnlyForTheDevice() {
        QFETCH(QString, ip);
        QFETCH(QString, equipo);
        QFETCH(QString, huella);
        QFETCH(bool, aceptado);
        testutil::SimProcess simulador;
        // The browser keeps its connection to the simulator open, and the simulator waits for
        // kept-alive connections for minutes when asked to stop: end it at once instead.
        platform::ScopeExit terminar([&] { ::kill(simulador.Pid(), SIGKILL); });
        const QString puerto = QString::number(simulador.Port());
        const QString otroPuerto = QString::number(simulador.Port() + 1);
        Config().SetIP(ip.replace("%1", puerto).replace("%2", otroPuerto).toStdString());
        Config().SetHuellaDispositivo(huella == "pin" ? simulador.Pin() : huella.toStdString());
        Diagnosticos diagnosticos;

        Abrir(true);
        TPaginaDispositivo* pagina = ProgresoOperacion()->Navegador()->Pagina();
        QSignalSpy decisiones(pagina, &TPaginaDispositivo::certificadoDecidido);
        std::optional<bool> cargada;  // how the load of the device's page ended
        QMetaObject::Connection seguimiento =
            connect(pagina, &QWebEnginePage::loadingChanged, [&](const QWebEngineLoadingInfo& c) {
                if (c.url().scheme() != QLatin1String("https")) return;
                if (c.status() == QWebEngineLoadingInfo::LoadSucceededStatus) cargada = true;
                if (c.status() == QWebEngineLoadingInfo::LoadFailedStatus) cargada = false;
            });
        const QString url = QStringLiteral(
                                "https://%1/Tavorix3Web/index.html?username=admin&password="
                                "secreto-de-prueba#/splash")
                                .arg(equipo.replace("%1", puerto));
        MostrarProgresoOperacion(url, true, true, true, Config());

        QTRY_VERIFY_WITH_TIMEOUT(cargada.has_value(), 20000);
        disconnect(seguimiento);
        QCOMPARE(*cargada, aceptado);
        QVERIFY(!decisiones.isEmpty());
        for (const QList<QVariant>& decision : decisiones)
            QCOMPARE(decision.front().toBool(), aceptado);
        if (aceptado) {
            QCOMPARE(pagina->UltimoErrorCarga(), 0);
            QTRY_COMPARE(pagina->title(), QStringLiteral("Tavorix (simulador)"));
        } else {
            QVERIFY(pagina->UltimoErrorCarga() != 0);
            QVERIFY(diagnosticos.Todo().contains("certificado rechazado"));
        }
        // No address reaches the log: it carries the device password.
        QVERIFY2(!diagnosticos.Todo().contains("secreto-de-prueba"),
                 qPrintable(diagnosticos.Todo()));
        QVERIFY(!diagnosticos.Todo().contains("Tavorix3Web"));
    }
};

int main(int argc, char** argv) {
    sinSandboxDesdeFuera = !qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX");
    platform::SetDiagnosticSink([](std::string_view linea) {
        lineasArranque << QString::fromUtf8(linea.data(), static_cast<qsizetype>(linea.size()));
    });
    PrepararNavegador();
    platform::SetDiagnosticSink({});
    QTemporaryDir runtime;
    EntornoNavegadorTest(runtime);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    ProgresoOperacionTest pruebas;
    return QTest::qExec(&pruebas, argc, argv);
}

#include "progreso_operacion_test.moc"
