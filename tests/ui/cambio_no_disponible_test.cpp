/*
 * Checks the full-screen notice that an amount of change is unavailable. MostrarCambioNoDisponible
 * returns at once with a window that is shown, not modal and kept on top. The notice's panel stays
 * centred when the window's geometry changes. Its Aceptar button destroys only the notice it
 * belongs to, and other notices stay open.
 */
#include <QLabel>

#include "common/widgets/EstiloTactil.h"
#include "link/ui/frm_CambioNoDisponible.h"
#include "tests/common/widgets/VentanasTest.h"

namespace {

// Maps the centre of the child named PaImporte into the screen's own coordinates, so it can be
// compared directly with the centre of the screen's rect.
QPoint CentroDelPanel(QWidget* pantalla) {
    auto* panel = pantalla->findChild<QWidget*>("PaImporte");
    return panel->mapTo(pantalla, panel->rect().center());
}

}  // namespace

class CambioNoDisponibleTest : public QObject {
    Q_OBJECT
  private slots:
    // Deletes every top-level window after each test, so a notice one test leaves open cannot be
    // found by the next.
    void cleanup() {
        for (QWidget* ventana : QApplication::topLevelWidgets()) delete ventana;
    }

    void showsTheAmountOverTheWholeScreenAndReturnsAtOnce() {
        QPointer<TfrmCambioNoDisponible> pantalla = MostrarCambioNoDisponible(123456);
        QVERIFY(pantalla && pantalla->isVisible());
        QVERIFY(!pantalla->isModal());
        QVERIFY(pantalla->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(pantalla->geometry(), estilo::Pantalla());
        QCOMPARE(pantalla->findChild<QLabel*>("lblMensaje")->text(),
                 QStringLiteral("CAMBIO NO DISPONIBLE"));
        // The amount is given in hundredths and shown with a dot for thousands and a comma for
        // decimals: 123456 becomes 1.234,56, and -50 further down becomes -0,50.
        QCOMPARE(pantalla->findChild<QLabel*>("Label1")->text(), QStringLiteral("1.234,56"));
    }

    void thePanelStaysInTheMiddleWhenTheScreenChanges() {
        QPointer<TfrmCambioNoDisponible> pantalla = MostrarCambioNoDisponible(250);
        QApplication::processEvents();
        // Both centres come from integer rects, so a two-pixel Manhattan tolerance absorbs the
        // rounding of QRect::center.
        QVERIFY((CentroDelPanel(pantalla) - pantalla->rect().center()).manhattanLength() <= 2);
        pantalla->setGeometry(0, 0, 1600, 900);
        // QTRY_VERIFY keeps processing events until the check holds or times out, giving the
        // resize time to re-centre the panel; 800,450 is the centre of the 1600 by 900 geometry.
        QTRY_VERIFY((CentroDelPanel(pantalla) - QPoint(800, 450)).manhattanLength() <= 2);
    }

    void aceptarClosesOnlyItsOwnScreen() {
        QPointer<TfrmCambioNoDisponible> primera = MostrarCambioNoDisponible(250);
        QPointer<TfrmCambioNoDisponible> segunda = MostrarCambioNoDisponible(-50);
        QVERIFY(primera != segunda);
        QCOMPARE(segunda->findChild<QLabel*>("Label1")->text(), QStringLiteral("-0,50"));
        ventanas_test::Boton(segunda, "btnAceptar")->click();
        // The QPointer turns null only when the window is deleted, so this waits for Aceptar to
        // destroy the second notice, not merely hide it.
        QTRY_VERIFY(!segunda);
        QVERIFY(primera && primera->isVisible());
    }
};

TAVORIX_VENTANAS_TEST_MAIN(CambioNoDisponibleTest)
#include "cambio_no_disponible_test.moc"
