/*
 * Tests PedirTexto, which shows the alphanumeric keyboard dialog and returns true on Aceptar with
 * the typed text in its out argument. The cases cover the length cap with masking, a preset
 * initial text that arrives selected and unmasked, and Cancelar leaving the caller's string
 * untouched. Two of them also expect the dimmer to be gone after the call.
 */
#include <QLabel>
#include <QLineEdit>

#include "common/widgets/DlgEntradaTecladoAlfa.h"
#include "common/widgets/TecladoPantalla.h"
#include "common/widgets/frm_FondoTransparente.h"
#include "tests/common/widgets/VentanasTest.h"

using ventanas_test::AlAparecer;
using ventanas_test::Boton;

class EntradaTecladoAlfaTest : public QObject {
    Q_OBJECT
  private slots:
    void maskedTextStopsAtTheMaximumLength() {
        QString texto = QStringLiteral("sin tocar");
        int opacidad = -1;
        // The dimmer is read from inside the dialog because it only exists while the dialog shows;
        // 180 is expected here.
        AlAparecer<TDlgEntradaTecladoAlfa>([&](TDlgEntradaTecladoAlfa* ventana) {
            opacidad = Oscurecedor() ? Oscurecedor()->Opacidad() : -1;
            QCOMPARE(ventana->size(), QSize(750, 503));
            QCOMPARE(ventana->findChild<QLabel*>("LInfo")->text(), QStringLiteral("Clave"));
            auto* tecla = ventana->findChild<TTecladoPantalla*>()->Tecla(QStringLiteral("7"));
            // The key is pressed 26 times against a maximum of 25, so the last press must be
            // dropped.
            for (int i = 0; i < 26; ++i) QTest::mouseClick(tecla, Qt::LeftButton);
            auto* edit = ventana->findChild<QLineEdit*>("ETexto");
            QCOMPARE(edit->text(), QString(25, u'7'));
            // With the mask flag set, text() keeps the digits while displayText() shows one
            // asterisk for each of them.
            QCOMPARE(edit->displayText(), QString(25, u'*'));
            Boton(ventana, "btnAceptar")->click();
        });
        QVERIFY(PedirTexto(QStringLiteral("Clave"), QString(), 25, texto, true));
        QCOMPARE(texto, QString(25, u'7'));
        QCOMPARE(opacidad, 180);
        QVERIFY(!Oscurecedor());
    }

    void startsFromTheInitialTextSelectedAndUnmasked() {
        QString texto;
        AlAparecer<TDlgEntradaTecladoAlfa>([](TDlgEntradaTecladoAlfa* ventana) {
            auto* edit = ventana->findChild<QLineEdit*>("ETexto");
            QCOMPARE(edit->displayText(), QStringLiteral("192.168.1.5"));
            // kLongitudMaxima, passed by the caller, is expected to reach the edit as 30.
            QCOMPARE(edit->maxLength(), 30);
            QCOMPARE(ventana->focusWidget(), edit);
            QCOMPARE(edit->selectedText(), QStringLiteral("192.168.1.5"));
            edit->end(false);  // a tap at the end keeps the proposed text
            QTest::mouseClick(ventana->findChild<TTecladoPantalla*>()->Tecla("0"), Qt::LeftButton);
            Boton(ventana, "btnAceptar")->click();
        });
        QVERIFY(PedirTexto(QStringLiteral("Dirección"), QStringLiteral("192.168.1.5"),
                           TDlgEntradaTecladoAlfa::kLongitudMaxima, texto));
        QCOMPARE(texto, QStringLiteral("192.168.1.50"));
    }

    void cancelarLeavesTheTextAsItWas() {
        QString texto = QStringLiteral("anterior");
        AlAparecer<TDlgEntradaTecladoAlfa>([](TDlgEntradaTecladoAlfa* ventana) {
            QTest::mouseClick(ventana->findChild<TTecladoPantalla*>()->Tecla("a"), Qt::LeftButton);
            Boton(ventana, "btnCancelar")->click();
        });
        // Returns false and leaves texto as "anterior", even though an "a" was typed before
        // cancelling.
        QVERIFY(!PedirTexto(QStringLiteral("Texto"), QStringLiteral("x"), 30, texto));
        QCOMPARE(texto, QStringLiteral("anterior"));
        QVERIFY(!Oscurecedor());
    }
};

TAVORIX_VENTANAS_TEST_MAIN(EntradaTecladoAlfaTest)
#include "entrada_teclado_alfa_test.moc"
