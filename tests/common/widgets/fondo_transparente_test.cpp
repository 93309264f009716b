/*
 * Tests TfrmFondoTransparente and the screen dimmer built on it. A layer created on its own
 * defaults to opacity 200; a layer given a parent window becomes a child that covers the window
 * and follows its size. OscurecerFondo, AjustarOscurecimiento, QuitarOscurecimiento and
 * Oscurecedor manage one screen-wide dimmer, and TOscurecimientoTemporal removes it when its scope
 * ends, even through an exception. cleanup removes any dimmer a failed test left behind.
 */
#include "common/widgets/EstiloTactil.h"
#include "common/widgets/frm_FondoTransparente.h"
#include "tests/common/widgets/VentanasTest.h"

class FondoTransparenteTest : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { QuitarOscurecimiento(); }

    void aLayerOfItsOwnIsFairlyDark() {
        TfrmFondoTransparente capa;
        QCOMPARE(capa.Opacidad(), 200);
        // Opacidad runs from 0 to 255, and windowOpacity is that value over 255: 200 gives about
        // 0.784.
        QCOMPARE(capa.windowOpacity(), 200 / 255.0);
    }

    // The main window's own dimmer: a child painted over the window's picture, translucent
    // with or without a compositing manager, following the window's size.
    void aLayerOwnedByAWindowIsATranslucentChildCoveringIt() {
        QWidget ventana;
        // An opaque white background gives a known pixel under the layer to measure against.
        ventana.setAutoFillBackground(true);
        ventana.setPalette(QPalette(Qt::white));
        ventana.resize(300, 200);
        TfrmFondoTransparente capa(200, &ventana);
        QVERIFY(!capa.isWindow());
        QVERIFY(!(capa.windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(capa.geometry(), ventana.rect());
        ventana.show();
        // Resizing after show checks that the layer follows later resizes, not only the size it
        // was created at.
        ventana.resize(400, 300);
        QCOMPARE(capa.geometry(), ventana.rect());
        capa.show();
        // The point (200, 150) is the centre of the 400 x 300 window, and grab renders the window
        // together with its child layer.
        const int luz = qGray(ventana.grab().toImage().pixel(200, 150));
        // The 40 to 70 range allows for rounding in the blend around the expected 55.
        QVERIFY2(luz > 40 && luz < 70, qPrintable(QString::number(luz)));  // 255 * 55 / 255
        capa.PonerOpacidad(0);
        // At opacity 0 the white shows through at full brightness.
        QCOMPARE(qGray(ventana.grab().toImage().pixel(200, 150)), 255);
    }

    void theDimmerStartsInvisibleCoversTheScreenAndTakesItsOpacity() {
        OscurecerFondo();
        QPointer<TfrmFondoTransparente> capa = Oscurecedor();
        QVERIFY(capa && capa->isVisible());
        // The dimmer starts at 0 so it is on screen but invisible until someone adjusts it.
        QCOMPARE(capa->Opacidad(), 0);
        QCOMPARE(capa->geometry(), estilo::Pantalla());
        // The dimmer must not accept focus, so the dialogs shown above it keep theirs.
        QVERIFY(capa->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        AjustarOscurecimiento(180);
        QCOMPARE(capa->windowOpacity(), 180 / 255.0);
        OscurecerFondo();  // already there: neither replaced nor lightened
        QCOMPARE(Oscurecedor(), capa.data());
        QCOMPARE(capa->Opacidad(), 180);
        QuitarOscurecimiento();
        // The QPointer is null, so QuitarOscurecimiento destroyed the layer rather than hiding it.
        QVERIFY(!capa);
        AjustarOscurecimiento(100);  // no dimmer: nothing to adjust
        QVERIFY(!Oscurecedor());
    }

    void theScopedDimmerGoesAlsoOnAnException() {
        bool interrumpido = false;
        try {
            // The constructor dims straight to 210; the catch below proves the destructor ran
            // during unwinding.
            TOscurecimientoTemporal oscurecido(210);
            QCOMPARE(Oscurecedor()->Opacidad(), 210);
            throw std::runtime_error("interrupted");
        } catch (const std::runtime_error&) {
            interrumpido = true;  // the exception this test throws, expected here
        }
        QVERIFY(interrumpido);
        QVERIFY(!Oscurecedor());
    }
};

TAVORIX_VENTANAS_TEST_MAIN(FondoTransparenteTest)
#include "fondo_transparente_test.moc"
