/*
 * Checks the full-screen wait window run through MostrarEspera, VentanaEspera and CerrarEspera. A
 * second MostrarEspera while one is open keeps the same window and its first text. Closing clears
 * the pointer and destroys the window, so the next call starts a new one with its own text.
 * cleanup closes any window a test left open.
 */
#include "common/widgets/DlgMensaje.h"
#include "common/widgets/EstiloTactil.h"
#include "tests/common/widgets/VentanasTest.h"

class DlgMensajeTest : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { CerrarEspera(); }

    void theFirstTextStays() {
        MostrarEspera(QStringLiteral("Cargando niveles"));
        TDlgMensaje* ventana = VentanaEspera();
        QVERIFY(ventana && ventana->isVisible());
        QCOMPARE(ventana->geometry(), estilo::Pantalla());
        MostrarEspera(QStringLiteral("Otro texto"));
        QCOMPARE(VentanaEspera(), ventana);
        QCOMPARE(ventana->Texto(), QStringLiteral("Cargando niveles"));
    }

    void closingForgetsTheWindowAndANewOneTakesItsText() {
        MostrarEspera(QStringLiteral("Primero"));
        // The QPointer turns null when the window is destroyed; QTRY_VERIFY keeps polling because
        // the destruction may happen only after events are processed.
        QPointer<TDlgMensaje> primera = VentanaEspera();
        CerrarEspera();
        QVERIFY(!VentanaEspera());
        QTRY_VERIFY(!primera);
        CerrarEspera();  // without a window: nothing happens
        MostrarEspera(QStringLiteral("Segundo"));
        QCOMPARE(VentanaEspera()->Texto(), QStringLiteral("Segundo"));
    }
};

TAVORIX_VENTANAS_TEST_MAIN(DlgMensajeTest)
#include "dlg_mensaje_test.moc"
