/*
 * Tests the amount pad TEEntradaImporte, which turns keys into request files in the folder named
 * by PathFicheros. Banco provides settings in a temporary folder and TAccionesPad callbacks that
 * count starts, settings openings and exits. Its fixed clock makes the file names predictable: a
 * letter (V for a sale, M for the menu), then the identifier, then the clock as digits, then
 * ".txt". Pulsar presses the pad's own buttons. Further tests cover the password mode that guards
 * the settings, tapping the amount's frame, the exit button, and the floor on
 * TRefrescoPrimerPlano's raise interval.
 */
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "agent/BL_ConfigTavorixAgent.h"
#include "agent/EEntradaImporte.h"
#include "agent/RefrescoPrimerPlano.h"
#include "common/PasswordHash.h"
#include "common/widgets/frm_MsgTavorix.h"
#include "tests/TestUtil.h"
#include "tests/common/widgets/VentanasTest.h"

using ventanas_test::Boton;
namespace fs = std::filesystem;

namespace {

// A pad over settings in a temporary folder, its requests folder inside, its clock fixed, and
// a count of what it asked of the agent.
struct Banco {
    // Members are built in declaration order, so the folder must come before the config that takes
    // its path.
    QTemporaryDir carpeta;
    TBLConfigTavorixAgent config{carpeta.filePath("ConfigTavorixAgent.xml").toStdString()};
    int arranques = 0, configuraciones = 0, salidas = 0;

    explicit Banco(const QString& password = {}) {
        // The requests folder exists from the start; one test points PathFicheros elsewhere to see
        // a write fail.
        QDir(carpeta.path()).mkdir("peticiones");
        auto& p = config.Params();
        p.PathFicheros = carpeta.filePath("peticiones");
        p.Identificador = "CAJA1";
        p.PasswordConfig = password;
    }
    TAccionesPad Acciones() {
        TAccionesPad a;
        a.arrancarTavorix = [this] { ++arranques; };
        a.mostrarConfiguracion = [this] { ++configuraciones; };
        a.salir = [this] { ++salidas; };
        // A fixed clock so each request gets a known file name.
        a.reloj = [] { return QDateTime(QDate(2024, 1, 15), QTime(10, 30, 0)); };
        return a;
    }
    QStringList Peticiones() const {
        // Hidden files are listed too, so a dot-named leftover would also break an emptiness
        // check.
        return QDir(carpeta.filePath("peticiones")).entryList(QDir::Files | QDir::Hidden);
    }
    std::string Leer(const QString& nombre) const {
        return testutil::ReadFile(carpeta.filePath("peticiones/" + nombre).toStdString());
    }
};

// Keys pressed on the pad's own buttons: digits, ',' for the separator, 'B' delete, 'E' enter,
// 'X' cancel.
void Pulsar(TEEntradaImporte& pad, const QString& teclas) {
    for (QChar c : teclas) {
        // Letters stand for named buttons; any other character c presses "tecla" followed by c, so
        // '7' presses "tecla7".
        const char* nombre = c == 'B'   ? "ImTeclaDel"
                             : c == 'E' ? "ImTeclaEnter"
                             : c == 'X' ? "ImTeclaCancel"
                             : c == ',' ? "teclaDecimal"
                                        : nullptr;
        QPushButton* tecla =
            nombre ? Boton(&pad, nombre) : Boton(&pad, qPrintable(QStringLiteral("tecla") + c));
        // Only a visible key can be pressed, which is why visibility is checked here too.
        QVERIFY2(tecla && tecla->isVisible(), qPrintable(QString(c)));
        QTest::mouseClick(tecla, Qt::LeftButton);
    }
}

QLineEdit* Campo(TEEntradaImporte& pad) {
    return pad.findChild<QLineEdit*>("EImporte");
}
QLabel* Info(TEEntradaImporte& pad) {
    return pad.findChild<QLabel*>("LaInfo");
}

}  // namespace

class EntradaImporteTest : public QObject {
    Q_OBJECT
  private slots:
    void keysBecomeASaleRequest_data() {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<bool>("primerPlano");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("contenido");
        // The file holds three CRLF lines: the amount in hundredths (12,5 becomes 1250), 1 or 0
        // for the foreground flag, and the identifier.
        QTest::newRow("decimals") << "12,5" << true << "CAJA1"
                                  << "12,5"
                                  << "VCAJA120240115103000.txt"
                                  << "1250\r\n1\r\nCAJA1\r\n";
        QTest::newRow("background") << "7" << false << "CAJA1"
                                    << "7"
                                    << "VCAJA120240115103000.txt"
                                    << "700\r\n0\r\nCAJA1\r\n";
        // With no identifier, the name is V followed directly by the clock, and the third line is
        // empty.
        QTest::newRow("no identifier") << "3,05" << true << ""
                                       << "3,05"
                                       << "V20240115103000.txt"
                                       << "305\r\n1\r\n\r\n";
        // B deletes the 9, so 12 followed by ,99 leaves 12,99, written as 1299.
        QTest::newRow("delete") << "129B,99" << true << "CAJA1"
                                << "12,99"
                                << "VCAJA120240115103000.txt"
                                << "1299\r\n1\r\nCAJA1\r\n";
        QTest::newRow("zero") << "0" << true << "CAJA1"
                              << "0"
                              << "VCAJA120240115103000.txt"
                              << "0\r\n1\r\nCAJA1\r\n";
    }
    void keysBecomeASaleRequest() {
        QFETCH(QString, teclas);
        QFETCH(bool, primerPlano);
        QFETCH(QString, id);
        Banco banco;
        banco.config.Params().VentaEnPrimerPlano = primerPlano;
        banco.config.Params().Identificador = id;
        TEEntradaImporte pad(banco.config, banco.Acciones());
        // PrepararModo returns true when the pad is to be shown.
        QVERIFY(pad.PrepararModo(false));
        pad.show();
        // Amount mode is 358 pixels high; password mode is 318.
        QCOMPARE(pad.size(), QSize(264, 358));
        // The raise timer runs while the pad is shown and stops once a request is sent.
        QVERIFY(pad.Refresco()->Activo());
        Pulsar(pad, teclas);
        QTEST(Campo(pad)->text(), "mostrado");
        QVERIFY(banco.Peticiones().isEmpty());
        Pulsar(pad, "E");
        QFETCH(QString, nombre);
        QCOMPARE(banco.Peticiones(), QStringList{nombre});
        QFETCH(QString, contenido);
        QCOMPARE(QString::fromStdString(banco.Leer(nombre)), contenido);
        QCOMPARE(banco.arranques, 1);
        QVERIFY(!pad.isVisible());
        QCOMPARE(pad.result(), int(QDialog::Accepted));
        QVERIFY(!pad.Refresco()->Activo());
    }

    void aRealKeyboardTypesToo() {
        Banco banco;
        TEEntradaImporte pad(banco.config, banco.Acciones());
        pad.PrepararModo(false);
        pad.show();
        // A real '.' is shown as the ',' separator, and the letter x is ignored.
        QTest::keyClicks(&pad, "4.2x");
        QCOMPARE(Campo(pad)->text(), QStringLiteral("4,2"));
        QTest::keyClick(&pad, Qt::Key_Backspace);
        QTest::keyClicks(&pad, "5");
        // The backspace removed the 2, so 4,5 is sent as 450.
        QTest::keyClick(&pad, Qt::Key_Return);
        QCOMPARE(QString::fromStdString(banco.Leer("VCAJA120240115103000.txt")),
                 QStringLiteral("450\r\n1\r\nCAJA1\r\n"));
    }

    void enterOnAnEmptyFieldAndCancelWriteNothing() {
        Banco banco;
        TEEntradaImporte pad(banco.config, banco.Acciones());
        pad.PrepararModo(false);
        pad.show();
        // Enter on an empty field is ignored and the pad stays open.
        Pulsar(pad, "E");
        QVERIFY(pad.isVisible());
        // X cancels even with digits typed, rejecting the dialog and writing nothing.
        Pulsar(pad, "5X");
        QVERIFY(!pad.isVisible());
        QCOMPARE(pad.result(), int(QDialog::Rejected));
        QVERIFY(banco.Peticiones().isEmpty());
        QCOMPARE(banco.arranques, 0);
    }

    void theMenuButtonWritesAnEmptyRequest() {
        Banco banco;
        TEEntradaImporte pad(banco.config, banco.Acciones());
        pad.PrepararModo(false);
        pad.show();
        // The menu button writes an empty M file, asks for the start, and closes the pad.
        Boton(&pad, "ImOpciones")->click();
        QCOMPARE(banco.Peticiones(), QStringList{"MCAJA120240115103000.txt"});
        QCOMPARE(banco.Leer("MCAJA120240115103000.txt"), std::string());
        QCOMPARE(banco.arranques, 1);
        QVERIFY(!pad.isVisible());
    }

    void aRequestThatCannotBeWrittenIsShownAndThePadStays() {
        Banco banco;
        // A folder that does not exist makes the write fail.
        banco.config.Params().PathFicheros = banco.carpeta.filePath("no-existe");
        TfrmMsgTavorix::IntervaloInactividadMs = 50;
        QString mensaje;
        ventanas_test::AlAparecer<TfrmMsgTavorix>([&](TfrmMsgTavorix* caja) {
            mensaje = caja->findChild<QLabel*>("lblMensaje")->text();
            caja->accept();
        });
        TEEntradaImporte pad(banco.config, banco.Acciones());
        pad.PrepararModo(false);
        pad.show();
        Pulsar(pad, "9E");
        // The message names the failing folder, the typed amount is kept, and the folder is not
        // created.
        QVERIFY2(mensaje.contains("no-existe"), qPrintable(mensaje));
        QVERIFY(pad.isVisible());
        QCOMPARE(Campo(pad)->text(), QStringLiteral("9"));
        QVERIFY(!fs::exists(banco.carpeta.filePath("no-existe").toStdString()));
    }

    void thePasswordGuardsTheSettings() {
        Banco banco("123");
        TEEntradaImporte pad(banco.config, banco.Acciones());
        // With a password set, configuration mode opens the pad to ask for it.
        QVERIFY(pad.PrepararModo(true));
        pad.show();
        QVERIFY(pad.EntrandoPassword());
        QVERIFY(!Boton(&pad, "ImSalir")->isVisible());
        QVERIFY(Info(pad)->isVisible());
        QCOMPARE(pad.height(), 318);
        // In password mode the options button is hidden or pushed below the shorter pad.
        QVERIFY(!Boton(&pad, "ImOpciones")->isVisible() ||
                Boton(&pad, "ImOpciones")->geometry().top() >= pad.height());

        Pulsar(pad, "124");
        QCOMPARE(Campo(pad)->text(), QStringLiteral("***"));
        Pulsar(pad, "E");
        // A wrong password shows the error and clears the field.
        QCOMPARE(Info(pad)->text(), QStringLiteral("[Password incorrecto]"));
        QCOMPARE(Campo(pad)->text(), QString());
        // Keys are ignored while the error shows, until the caption comes back by itself.
        Pulsar(pad, "1");  // not taken while the error shows
        QCOMPARE(Campo(pad)->text(), QString());
        QTRY_COMPARE(Info(pad)->text(), QStringLiteral("Password de configuración"));
        QCOMPARE(banco.configuraciones, 0);

        Pulsar(pad, "X");  // back to the amount, the pad stays
        QVERIFY(pad.isVisible());
        QVERIFY(!pad.EntrandoPassword());
        QCOMPARE(pad.height(), 358);

        Boton(&pad, "ImConfig")->click();
        QVERIFY(pad.EntrandoPassword());
        // The password is compared as text, so 0123 is not 123.
        Pulsar(pad, "0123E");  // the password is compared as typed
        QCOMPARE(banco.configuraciones, 0);
        QTRY_COMPARE(Info(pad)->text(), QStringLiteral("Password de configuración"));
        Pulsar(pad, "123E");
        QCOMPARE(banco.configuraciones, 1);
        QVERIFY(!pad.isVisible());
        QVERIFY(banco.Peticiones().isEmpty());
        // Kept in the clear by an earlier version, it is stored as its hash once verified.
        TBLConfigTavorixAgent guardada(banco.config.Fichero());
        QCOMPARE(guardada.Cargar(), QString());
        QVERIFY(IsPasswordHash(guardada.Params().PasswordConfig.toStdString()));
        QVERIFY(VerifyPassword("123", guardada.Params().PasswordConfig.toStdString()));
    }

    void aPasswordKeptAsItsHashOpensTheSettings() {
        // A stored hash opens the settings just as a clear password does.
        Banco banco(QString::fromStdString(HashPassword("4711", 1000)));
        TEEntradaImporte pad(banco.config, banco.Acciones());
        QVERIFY(pad.PrepararModo(true));
        pad.show();
        Pulsar(pad, "4712E");
        QCOMPARE(banco.configuraciones, 0);
        QTRY_COMPARE(Info(pad)->text(), QStringLiteral("Password de configuración"));
        Pulsar(pad, "4711E");
        QCOMPARE(banco.configuraciones, 1);
    }

    // A tap on the amount's frame (or the amount in it) does what the configuration key does.
    void theAmountsFrameOpensTheSettings_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("tocado");
        QTest::newRow("frame") << QString() << "Image1";
        QTest::newRow("amount") << QString() << "EImporte";
        QTest::newRow("frame, with a password") << "123"
                                                << "Image1";
    }
    void theAmountsFrameOpensTheSettings() {
        QFETCH(QString, password);
        QFETCH(QString, tocado);
        Banco banco(password);
        TEEntradaImporte pad(banco.config, banco.Acciones());
        pad.PrepararModo(false);
        pad.show();
        auto* zona = pad.findChild<QWidget*>(tocado);
        QVERIFY(zona && zona->isVisible());
        // The tap lands inside the widget, ten pixels from its corner.
        QTest::mouseClick(zona, Qt::LeftButton, {}, QPoint(10, 10));
        // Without a password the settings open at once; with one, the pad switches to asking for
        // it and stays open.
        if (password.isEmpty()) {
            QCOMPARE(banco.configuraciones, 1);
            QVERIFY(!pad.isVisible());
        } else {
            QCOMPARE(banco.configuraciones, 0);
            QVERIFY(pad.EntrandoPassword());
            QVERIFY(pad.isVisible());
        }
        QVERIFY(banco.Peticiones().isEmpty());
    }

    void configurationModeWithoutPasswordOpensTheSettingsAlone() {
        Banco banco;
        TEEntradaImporte pad(banco.config, banco.Acciones());
        // Without a password, configuration mode opens the settings at once, and false means the
        // pad is not shown.
        QVERIFY(!pad.PrepararModo(true));
        QCOMPARE(banco.configuraciones, 1);
        // isVisibleTo is used because the pad itself was never shown.
        QVERIFY(Boton(&pad, "ImSalir")->isVisibleTo(&pad));
    }

    void theExitButtonEndsTheAgent() {
        Banco banco;
        TEEntradaImporte pad(banco.config, banco.Acciones());
        pad.PrepararModo(false);
        pad.show();
        Boton(&pad, "ImSalir")->click();
        QCOMPARE(banco.salidas, 1);
        QVERIFY(!pad.isVisible());
    }

    void theRaiseIntervalHasAFloor_data() {
        QTest::addColumn<int>("ajuste");
        QTest::addColumn<int>("ajusteDespues");
        QTest::addColumn<bool>("activo");
        QTest::addColumn<int>("intervalo");
        // Activar corrects the value in place. Zero becomes 1, and a negative value is left as is,
        // with the timer off. The timer interval is never below 16 ms, although the setting itself
        // is raised only to 1.
        QTest::newRow("zero is one") << 0 << 1 << true << 16;
        QTest::newRow("one") << 1 << 1 << true << 16;
        QTest::newRow("sixteen") << 16 << 16 << true << 16;
        QTest::newRow("half a second") << 500 << 500 << true << 500;
        QTest::newRow("negative: never") << -1 << -1 << false << 0;
    }
    void theRaiseIntervalHasAFloor() {
        QFETCH(int, ajuste);
        QWidget ventana(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        TRefrescoPrimerPlano refresco(&ventana);
        int32_t valor = ajuste;
        refresco.Activar(true, valor);
        QTEST(int(valor), "ajusteDespues");
        QTEST(refresco.Activo(), "activo");
        QFETCH(int, intervalo);
        if (refresco.Activo()) {
            QCOMPARE(refresco.IntervaloMs(), intervalo);
            // The window is shown only by the first raise, so QTRY_VERIFY waits for the timer.
            QTRY_VERIFY(ventana.isVisible());  // the raise is what shows the window
            refresco.Activar(false, valor);
            QVERIFY(!refresco.Activo());
        } else {
            // After 50 ms with the refresh off, no raise has shown the window.
            QTest::qWait(50);
            QVERIFY(!ventana.isVisible());
        }
    }
};

TAVORIX_VENTANAS_TEST_MAIN(EntradaImporteTest)
#include "entrada_importe_test.moc"
