/*
 * Drives the piece-type question through each of its three buttons and checks what
 * PreguntarTipoPieza returns for each. While the dialog is up, a dimmer must be at opacity 210,
 * and the event loop must keep running. Afterwards the dimmer must be gone and, once deferred
 * deletions run, no dialog may be left. The callback given to AlAparecer is the only code that
 * touches the dialog, and the checks after the call read the values it stored.
 */
#include "common/widgets/DlgAskTipoPieza.h"
#include "common/widgets/frm_FondoTransparente.h"
#include "tests/common/widgets/VentanasTest.h"

using ventanas_test::AlAparecer;
using ventanas_test::Boton;

// QTest::addColumn and QFETCH can only carry types registered with Qt's metatype system, so
// TTipoRetirada needs this to appear in a data row.
Q_DECLARE_METATYPE(TTipoRetirada)

class AskTipoPiezaTest : public QObject {
    Q_OBJECT
  private slots:
    // Each row gives the button's object name, its caption and the expected answer. The object
    // names do not match the captions: "btnConfig" is the coins button.
    void eachButtonAnswers_data() {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<TTipoRetirada>("respuesta");
        QTest::newRow("coins") << "btnConfig"
                               << "Monedas" << TTipoRetirada::trMoneda;
        QTest::newRow("bills") << "LMDShapeButton1"
                               << "Billetes" << TTipoRetirada::trBillete;
        QTest::newRow("cancel") << "LMDShapeButton2"
                                << "Cancelar" << TTipoRetirada::trNone;
    }
    void eachButtonAnswers() {
        QFETCH(QString, boton);
        QFETCH(QString, texto);
        QFETCH(TTipoRetirada, respuesta);
        int opacidadDurante = -1;
        bool temporizadorAtendido = false;
        // A zero-delay timer fires only if some event loop processes it, so it proves the dialog
        // waited in a running loop rather than blocking the thread.
        QTimer::singleShot(0, [&] { temporizadorAtendido = true; });
        AlAparecer<TDlgAskTipoPieza>([&](TDlgAskTipoPieza* ventana) {
            QCOMPARE(ventana->size(), QSize(366, 414));
            // The opacity has to be read while the dialog shows, because the dimmer is gone once
            // PreguntarTipoPieza returns; -1 records that there was no dimmer.
            opacidadDurante = Oscurecedor() ? Oscurecedor()->Opacidad() : -1;
            QCOMPARE(Boton(ventana, boton.toUtf8().constData())->text(), texto);
            Boton(ventana, boton.toUtf8().constData())->click();
        });
        QCOMPARE(PreguntarTipoPieza(), respuesta);
        QCOMPARE(opacidadDurante, 210);
        QVERIFY(temporizadorAtendido);  // other events ran while it waited
        QVERIFY(!Oscurecedor());
        // Processes pending deferred deletions so that a dialog scheduled for deletion is really
        // destroyed before the top-level windows are scanned.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* ventana : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TDlgAskTipoPieza*>(ventana));
    }
};

TAVORIX_VENTANAS_TEST_MAIN(AskTipoPiezaTest)
#include "ask_tipo_pieza_test.moc"
