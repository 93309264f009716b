/*
 * Drives the top-of-screen alert bar through the functions that show, fetch and close it. The
 * tests check its geometry, the order it rotates alerts in, the colour and icon for each severity,
 * blinking, its timers, how a new list replaces the old one, clicks and closing. Each test calls
 * MostrarBarraAlertas first and then reaches the one bar through BarraAlertas. The bar and the
 * static rotation and blink intervals outlive a test, so cleanup closes the bar, runs pending
 * deferred deletions and puts the intervals back to 4000 and 600 ms.
 */
#include <QLabel>

#include "common/widgets/EstiloTactil.h"
#include "link/ui/DlgBarraAlertas.h"
#include "tests/common/widgets/VentanasTest.h"

namespace {

// Background colours the bar is expected to give: kRojo for taProhibido, kNaranja for taAtencion,
// kAmbar for taAviso, and kRojoOscuro as the darker phase a taProhibido alert blinks into.
const QColor kRojo(255, 0, 0), kRojoOscuro(81, 0, 0), kNaranja(255, 126, 0), kAmbar(239, 180, 90);

// One alert of each severity, in the order prohibido, atención, aviso; only the second has a
// pieces text, so the LaPiezas check needs index 1.
TListaAlertas TresAlertas() {
    return {{TAccionAlerta::taRetirarCaseteBilletes, "Casete de billetes lleno", "",
             TTipoAlerta::taProhibido},
            {TAccionAlerta::taRetirarMonedas, "Dispensador de monedas lleno", "2,00 x 40",
             TTipoAlerta::taAtencion},
            {TAccionAlerta::taCargar, "Niveles por debajo del mínimo", "", TTipoAlerta::taAviso}};
}

QString Mensaje(TDlgBarraAlertas* barra) {
    return barra->findChild<QLabel*>("LaMensaje")->text();
}

// The one severity icon not hidden; empty unless exactly one shows.
QString IconoVisible(TDlgBarraAlertas* barra) {
    QStringList visibles;
    for (const char* nombre : {"ImProhibido", "ImExclamacion", "ImInformacion"})
        if (!barra->findChild<QWidget*>(nombre)->isHidden()) visibles << nombre;
    return visibles.size() == 1 ? visibles.front() : QString();
}

}  // namespace

class BarraAlertasTest : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() {
        CerrarBarraAlertas();
        // Deletes a bar whose deletion was deferred, so no earlier bar is still alive when the
        // next test shows one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // theTimersDriveTheBarByThemselves lowers these before showing its bar, and a new bar
        // takes its timers' intervals from them (see the 4000/600 check).
        TDlgBarraAlertas::IntervaloRotacionMs = 4000;
        TDlgBarraAlertas::IntervaloParpadeoMs = 600;
    }

    void aThinBarAcrossTheTopOfTheScreen() {
        MostrarBarraAlertas(TresAlertas(), {});
        TDlgBarraAlertas* barra = BarraAlertas();
        QVERIFY(barra && barra->isVisible());
        const QRect pantalla = estilo::Pantalla();
        // The full screen width, 29 pixels high, from the screen's top left corner.
        QCOMPARE(barra->geometry(), QRect(pantalla.topLeft(), QSize(pantalla.width(), 29)));
        QVERIFY(barra->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(barra->findChild<QTimer*>("TimerAlerta")->interval(), 4000);
        QCOMPARE(barra->findChild<QTimer*>("TimerFondo")->interval(), 600);
    }

    void rotatesInListOrderAndStartsAgain() {
        MostrarBarraAlertas(TresAlertas(), {});
        TDlgBarraAlertas* barra = BarraAlertas();
        const QString esperados[] = {"Casete de billetes lleno", "Dispensador de monedas lleno",
                                     "Niveles por debajo del mínimo", "Casete de billetes lleno"};
        const QColor colores[] = {kRojo, kNaranja, kAmbar, kRojo};
        const QString iconos[] = {"ImProhibido", "ImExclamacion", "ImInformacion", "ImProhibido"};
        // With three alerts, the fourth tick wraps back to index 0, so the first alert's message,
        // red and icon return.
        for (int tick = 0; tick < 4; ++tick) {
            if (tick > 0) barra->MostrarSiguiente();
            QCOMPARE(Mensaje(barra), esperados[tick]);
            QCOMPARE(barra->ColorFondo(), colores[tick]);
            QCOMPARE(IconoVisible(barra), iconos[tick]);
        }
        // From index 0 this moves to index 1, the only alert whose pieces text is not empty.
        barra->MostrarSiguiente();
        QCOMPARE(barra->findChild<QLabel*>("LaPiezas")->text(), QStringLiteral("2,00 x 40"));
    }

    void blinksOnlyForAnAlertThatStopsTheDevice() {
        MostrarBarraAlertas(TresAlertas(), {});
        TDlgBarraAlertas* barra = BarraAlertas();
        // A taProhibido alert alternates, starting dark: dark red, red, dark red.
        for (const QColor& color : {kRojoOscuro, kRojo, kRojoOscuro}) {
            barra->Parpadear();
            QCOMPARE(barra->ColorFondo(), color);
        }
        barra->MostrarSiguiente();
        // A taAtencion alert does not blink: its colour stays orange on every tick.
        for (int tick = 0; tick < 2; ++tick) {
            barra->Parpadear();
            QCOMPARE(barra->ColorFondo(), kNaranja);
        }
    }

    void theTimersDriveTheBarByThemselves() {
        TDlgBarraAlertas::IntervaloRotacionMs = 30;
        TDlgBarraAlertas::IntervaloParpadeoMs = 5;
        MostrarBarraAlertas(TresAlertas(), {});
        TDlgBarraAlertas* barra = BarraAlertas();
        // The 5 ms blink darkens the first alert; then the 30 ms rotation steps the index 1, 2 and
        // back to 0.
        QTRY_COMPARE(barra->ColorFondo(), kRojoOscuro);
        QTRY_COMPARE(barra->IdxActual(), 1);
        QTRY_COMPARE(barra->IdxActual(), 2);
        QTRY_COMPARE(barra->IdxActual(), 0);
    }

    void aNewListReplacesTheContentKeepsTheHandlerAndStartsAtItsFirst() {
        QList<TAccionAlerta> primero, segundo;
        MostrarBarraAlertas(TresAlertas(), [&](TAccionAlerta a) { primero.append(a); });
        TDlgBarraAlertas* barra = BarraAlertas();
        barra->MostrarSiguiente();
        {
            TListaAlertas otras{{TAccionAlerta::taRetirarCaseteMonedas,
                                 "Casete de monedas casi lleno", "", TTipoAlerta::taAviso}};
            MostrarBarraAlertas(otras, [&](TAccionAlerta a) { segundo.append(a); });
        }  // the worker frees its list after the call
        // The same bar object is reused rather than made again.
        QCOMPARE(BarraAlertas(), barra);
        QCOMPARE(barra->IdxActual(), 0);
        QCOMPARE(Mensaje(barra), QStringLiteral("Casete de monedas casi lleno"));
        QCOMPARE(IconoVisible(barra), QStringLiteral("ImInformacion"));
        barra->MostrarSiguiente();  // one alert: shown again, unchanged
        QCOMPARE(Mensaje(barra), QStringLiteral("Casete de monedas casi lleno"));
        // The click reports the new list's action through the handler given first: the second
        // handler is never called.
        QTest::mouseClick(barra->findChild<QLabel*>("LaMensaje"), Qt::LeftButton);
        QCOMPARE(primero, QList<TAccionAlerta>{TAccionAlerta::taRetirarCaseteMonedas});
        QVERIFY(segundo.isEmpty());
    }

    void aClickPassesTheActionOfTheAlertOnDisplay() {
        QList<TAccionAlerta> acciones;
        MostrarBarraAlertas(TresAlertas(), [&](TAccionAlerta a) { acciones.append(a); });
        TDlgBarraAlertas* barra = BarraAlertas();
        // A click on the bar itself, at half its width, passes the alert on display; after
        // MostrarSiguiente a click on the pieces label passes the second alert's.
        QTest::mouseClick(barra, Qt::LeftButton, {}, QPoint(barra->width() / 2, 10));
        barra->MostrarSiguiente();
        QTest::mouseClick(barra->findChild<QLabel*>("LaPiezas"), Qt::LeftButton);
        QCOMPARE(acciones, (QList<TAccionAlerta>{TAccionAlerta::taRetirarCaseteBilletes,
                                                 TAccionAlerta::taRetirarMonedas}));
    }

    void theCloseIconRemovesTheBarWithoutAnAction() {
        bool accion = false;
        MostrarBarraAlertas(TresAlertas(), [&](TAccionAlerta) { accion = true; });
        QPointer<TDlgBarraAlertas> barra = BarraAlertas();
        QTest::mouseClick(barra->findChild<QPushButton*>("ImClose"), Qt::LeftButton);
        // The bar is no longer reachable at once, but the object is only deleted later, hence the
        // QTRY wait.
        QVERIFY(!BarraAlertas());
        QTRY_VERIFY(!barra);
        QVERIFY(!accion);
        CerrarBarraAlertas();  // without a bar: nothing happens
    }

    void anEmptyListShowsNoBar() {
        MostrarBarraAlertas(TresAlertas(), {});
        // An empty list closes the bar shown by the first call.
        MostrarBarraAlertas({}, {});
        QVERIFY(!BarraAlertas());
    }
};

TAVORIX_VENTANAS_TEST_MAIN(BarraAlertasTest)
#include "barra_alertas_test.moc"
