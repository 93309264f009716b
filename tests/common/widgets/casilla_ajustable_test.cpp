/*
 * Checks TCasillaAjustable, a check box whose caption is a child QLabel named "textoCasilla".
 * Placed in a layout, the label wraps onto more lines in a narrow column instead of being clipped,
 * and a click on the label toggles the box as a click on the box would. The long kLargo text is
 * what makes the difference between the two widths tried.
 */
#include <QLabel>
#include <QVBoxLayout>

#include "common/widgets/CasillaAjustable.h"
#include "tests/common/widgets/VentanasTest.h"

namespace {

const QString kLargo =
    QStringLiteral("Importar operaciones manuales realizadas desde Tavorix en cualquier caja");

// The label's object name is the one internal detail these tests depend on; both tests reach the
// caption through it.
QLabel* Texto(TCasillaAjustable* casilla) {
    return casilla->findChild<QLabel*>("textoCasilla");
}

}  // namespace

class CasillaAjustableTest : public QObject {
    Q_OBJECT
  private slots:
    // In a column narrower than its text, the box grows a line rather than cutting the text.
    void aNarrowColumnWrapsTheTextOntoMoreLines() {
        QWidget columna;
        auto* casilla = new TCasillaAjustable(kLargo, &columna);
        (new QVBoxLayout(&columna))->addWidget(casilla);
        // At 900 pixels kLargo fits on one line, and at 260 it needs at least two. The check at
        // the end of each pass ties "two or more line spacings tall" to the 260 case only.
        for (int ancho : {900, 260}) {
            // The height comes from the layout's heightForWidth, so the column is given exactly
            // what the wrapped text asks for at that width.
            columna.resize(ancho, columna.layout()->heightForWidth(ancho));
            columna.show();
            // Lets the layout apply the new geometry before the label is measured.
            QApplication::processEvents();
            QLabel* texto = Texto(casilla);
            // The label must be at least as tall as its text needs, so nothing is cut, and it must
            // end inside the box, so it never grows wider than the column.
            QVERIFY(texto->heightForWidth(texto->width()) <= texto->height());
            QVERIFY(texto->geometry().right() < casilla->width());
            const int alto = texto->heightForWidth(texto->width());
            QCOMPARE(alto >= 2 * texto->fontMetrics().lineSpacing(), ancho == 260);
        }
        // The full text also becomes the box's accessible name, not a shortened one.
        QCOMPARE(casilla->Texto(), kLargo);
        QCOMPARE(casilla->accessibleName(), kLargo);
    }

    // A tap on the text toggles the box, as on a check box's own caption.
    void aTapOnTheTextTogglesTheBox() {
        TCasillaAjustable casilla(kLargo, nullptr);
        casilla.resize(300, casilla.heightForWidth(300));
        casilla.show();
        // The label is a child of the box, so the centre of its geometry is already in the box's
        // coordinates, as mouseClick expects.
        const QPoint enElTexto = Texto(&casilla)->geometry().center();
        QVERIFY(!casilla.isChecked());
        QTest::mouseClick(&casilla, Qt::LeftButton, {}, enElTexto);
        QVERIFY(casilla.isChecked());
        QTest::mouseClick(&casilla, Qt::LeftButton, {}, enElTexto);
        QVERIFY(!casilla.isChecked());
    }
};

TAVORIX_VENTANAS_TEST_MAIN(CasillaAjustableTest)
#include "casilla_ajustable_test.moc"
