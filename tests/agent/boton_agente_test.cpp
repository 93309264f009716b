/*
 * Checks the agent's floating button: a press, move and release sent through Raton decide between
 * a click, which runs the callback given to TFMain's constructor, and a drag, which moves the
 * window. A second test grabs the painted button and checks the colour of one pixel.
 */
#include <QMouseEvent>

#include "agent/FMain.h"
#include "agent/RefrescoPrimerPlano.h"
#include "tests/common/widgets/VentanasTest.h"

namespace {

// Builds a left-button event at a screen position and converts it to the window's own coordinates;
// on release no button is held any more.
void Raton(QWidget& ventana, QEvent::Type tipo, QPoint global) {
    QMouseEvent evento(
        tipo, ventana.mapFromGlobal(QPointF(global)), QPointF(global), Qt::LeftButton,
        tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&ventana, &evento);
}

}  // namespace

class BotonAgenteTest : public QObject {
    Q_OBJECT
  private slots:
    void aClickOpensAndADragMoves_data() {
        QTest::addColumn<QPoint>("suelta");
        QTest::addColumn<int>("clics");
        QTest::addColumn<QPoint>("posicion");
        QTest::newRow("still") << QPoint(120, 120) << 1 << QPoint(100, 100);
        // A shift of three pixels on each axis still counts as a click, yet the window is still
        // moved by it, to (103, 97).
        QTest::newRow("three pixels") << QPoint(123, 117) << 1 << QPoint(103, 97);
        // Four pixels along one axis is already a drag: no click, and the window follows by (4,
        // 0).
        QTest::newRow("four pixels") << QPoint(124, 120) << 0 << QPoint(104, 100);
        QTest::newRow("a drag") << QPoint(320, 220) << 0 << QPoint(300, 200);
        // Releasing at (10, 220) would put the window at (-10, 200); instead it is expected to
        // stay at (100, 100), with no click counted.
        QTest::newRow("against the edge") << QPoint(10, 220) << 0 << QPoint(100, 100);
    }
    void aClickOpensAndADragMoves() {
        int clics = 0;
        TFMain boton([&] { ++clics; });
        boton.move(100, 100);
        boton.show();
        QCOMPARE(boton.size(), QSize(48, 48));
        QVERIFY(boton.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(boton.windowFlags().testFlag(Qt::FramelessWindowHint));
        QFETCH(QPoint, suelta);
        // The press lands 20 pixels inside the button's corner at (100, 100), so its expected
        // position is the release point minus (20, 20).
        Raton(boton, QEvent::MouseButtonPress, {120, 120});
        Raton(boton, QEvent::MouseMove, suelta);
        Raton(boton, QEvent::MouseButtonRelease, suelta);
        QTEST(clics, "clics");
        QTEST(boton.pos(), "posicion");
    }

    void theFaceIsDrawn() {
        TFMain boton([] {});
        const QImage cara = boton.grab().toImage();
        QCOMPARE(cara.size(), QSize(48, 48));
        // Pixel (24, 10) is on the vertical centre line near the top of the 48 by 48 face, and
        // must be mostly red.
        const QColor centro = cara.pixelColor(24, 10);
        QVERIFY2(centro.red() > 180 && centro.blue() < 120, qPrintable(centro.name()));
    }
};

TAVORIX_VENTANAS_TEST_MAIN(BotonAgenteTest)
#include "boton_agente_test.moc"
