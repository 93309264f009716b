/*
 * Tests TfrmIntroducirImporte, the numeric amount pad. ConfigurarPantalla sets whole or decimal
 * entry, a maximum length and a title before show. The tests press keys of its TTecladoPantalla,
 * accept with the Intro key or Return, or close it, then read result() and ImporteOut(). They also
 * check that the shared dimmer sits at 0 until the pad shows, rises to 180 on show, and goes when
 * the pad is destroyed, and that a "HE" pad has one tall delete key.
 */
#include <QLabel>
#include <QLineEdit>

#include "common/widgets/TecladoPantalla.h"
#include "common/widgets/frm_FondoTransparente.h"
#include "common/widgets/frm_IntroducirImporte.h"
#include "tests/common/widgets/VentanasTest.h"

using ventanas_test::Boton;

namespace {

// Clicks, for each character, the key whose name is that character. QVERIFY2 returns only from
// this helper, so a missing key records a failure but the calling test goes on.
void Pulsar(TfrmIntroducirImporte& pad, const QString& teclas) {
    auto* teclado = pad.findChild<TTecladoPantalla*>();
    for (QChar c : teclas) {
        QPushButton* tecla = teclado->Tecla(QString(c));
        // A hidden key also fails; in whole-number mode the decimal key is hidden.
        QVERIFY2(tecla && tecla->isVisible(), qPrintable(QString(c)));
        QTest::mouseClick(tecla, Qt::LeftButton);
    }
}

QLineEdit* Edit(TfrmIntroducirImporte& pad) {
    return pad.findChild<QLineEdit*>("txtImporte");
}

}  // namespace

class IntroducirImporteTest : public QObject {
    Q_OBJECT
  private slots:
    void theDimmerFollowsThePad() {
        {
            TfrmIntroducirImporte pad;
            // The dimmer already exists once the pad is constructed, but at 0 until the pad shows.
            QCOMPARE(Oscurecedor()->Opacidad(), 0);
            pad.show();
            QCOMPARE(Oscurecedor()->Opacidad(), 180);
        }
        // Leaving the scope destroyed the pad, and the dimmer went with it.
        QVERIFY(!Oscurecedor());
    }

    void wholeNumberWithOneDigit() {
        TfrmIntroducirImporte pad;
        // Whole numbers with a maximum length of 1, so typing "78" leaves "7".
        pad.ConfigurarPantalla(TTipoImporte::tiEntero, 1, QStringLiteral("Entrar valor"));
        pad.show();
        QCOMPARE(pad.size(), QSize(377, 427));
        QCOMPARE(pad.findChild<QLabel*>("lblTitulo")->text(), QStringLiteral("Entrar valor"));
        // Intro on an empty entry is ignored and the pad stays open.
        Boton(&pad, "imgTeclaIntro")->click();  // empty: nothing happens
        QVERIFY(pad.isVisible());
        auto* teclado = pad.findChild<TTecladoPantalla*>();
        QVERIFY(!teclado->Tecla("teclaDecimal")->isVisible());
        // With the decimal key hidden, the zero key stretches to the right edge of the "9" column.
        QCOMPARE(teclado->Tecla("teclaCero")->geometry().right(),
                 teclado->Tecla("9")->geometry().right());  // "0" fills the row
        Pulsar(pad, QStringLiteral("78"));
        QCOMPARE(Edit(pad)->text(), QStringLiteral("7"));
        Boton(&pad, "imgTeclaIntro")->click();
        QCOMPARE(pad.result(), int(QDialog::Accepted));
        QCOMPARE(pad.ImporteOut(), 7.0);
    }

    void decimalNumbers_data() {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<double>("importe");
        QTest::newRow("whole") << "12" << 12.0;
        QTest::newRow("two decimals") << "12,34" << 12.34;
        // Amounts round to two decimals with half going up: 12,345 becomes 12.35 and 0,294 becomes
        // 0.29.
        QTest::newRow("half rounds up, exactly") << "12,345" << 12.35;
        QTest::newRow("below half rounds down") << "0,294" << 0.29;
        QTest::newRow("only decimals") << ",5" << 0.5;
        // The second comma is refused, so "1,2,3" types "1,23".
        QTest::newRow("a second separator is refused") << "1,2,3" << 1.23;
    }
    void decimalNumbers() {
        QFETCH(QString, teclas);
        QFETCH(double, importe);
        TfrmIntroducirImporte pad;
        pad.ConfigurarPantalla(TTipoImporte::tiExtended, 30, QStringLiteral("Importe"));
        pad.show();
        Pulsar(pad, teclas);
        // Return in the edit accepts just as the Intro key does.
        QTest::keyClick(Edit(pad), Qt::Key_Return);
        QCOMPARE(pad.result(), int(QDialog::Accepted));
        QCOMPARE(pad.ImporteOut(), importe);
    }

    void whatIsNotANumberKeepsThePadOpen_data() {
        QTest::addColumn<QString>("teclas");
        QTest::newRow("separator alone") << ",";
        // Fourteen whole digits is one more than the 13 allowed, so the entry is not taken as a
        // number.
        QTest::newRow("past 13 whole digits") << "12345678901234";
    }
    void whatIsNotANumberKeepsThePadOpen() {
        QFETCH(QString, teclas);
        TfrmIntroducirImporte pad;
        pad.ConfigurarPantalla(TTipoImporte::tiExtended, 30, QStringLiteral("Importe"));
        pad.show();
        Pulsar(pad, teclas);
        Boton(&pad, "imgTeclaIntro")->click();
        QVERIFY(pad.isVisible());
        // Focus goes back to the edit so the user can correct the entry; ImporteOut stays 0.
        QCOMPARE(pad.focusWidget(), Edit(pad));
        QCOMPARE(pad.ImporteOut(), 0.0);
    }

    void deleteClearAndClose() {
        TfrmIntroducirImporte pad;
        pad.show();
        Pulsar(pad, QStringLiteral("123"));
        // The small delete key removes the last character, the clear key empties the edit, and
        // "Image1" closes the pad as rejected.
        Boton(&pad, "imgTeclaDelPeq")->click();
        QCOMPARE(Edit(pad)->text(), QStringLiteral("12"));
        Boton(&pad, "imgTeclaClear")->click();
        QCOMPARE(Edit(pad)->text(), QString());
        Boton(&pad, "Image1")->click();
        QCOMPARE(pad.result(), int(QDialog::Rejected));
        QVERIFY(!pad.isVisible());
    }

    void hebrewHasOneTallDeleteKey() {
        TfrmIntroducirImporte pad(QStringLiteral("HE"));
        pad.show();
        // These checks expect Boton to find no button with those names in the Hebrew layout.
        QVERIFY(!Boton(&pad, "imgTeclaDelPeq"));
        QVERIFY(!Boton(&pad, "imgTeclaClear"));
        auto* borrar = Boton(&pad, "imgTeclaDel");
        // The single delete key is taller than half the Intro key.
        QVERIFY(borrar && borrar->height() > Boton(&pad, "imgTeclaIntro")->height() / 2);
        Pulsar(pad, QStringLiteral("45"));
        borrar->click();
        QCOMPARE(Edit(pad)->text(), QStringLiteral("4"));
    }
};

TAVORIX_VENTANAS_TEST_MAIN(IntroducirImporteTest)
#include "introducir_importe_test.moc"
