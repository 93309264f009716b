// Bringing windows forward and giving the focus back, on a real X server (Xvfb) with a real
// window manager (openbox), as on a till.
#include <QApplication>
#include <QtTest>

#include "tests/x11/EscritorioX.h"
#include "x11/PrimerPlano.h"

using testx11::Altura;
using testx11::EscritorioX;
using testx11::VentanaAjena;

namespace {

// How long the window manager may take to do what it is asked: under a loaded machine (the
// other tests run beside this one) openbox has been seen to take over 5 s.
constexpr int kGestor = 15000;

x11::IdVentana Id(QWidget& ventana) {
    return static_cast<x11::IdVentana>(ventana.winId());
}

// A managed top-level window of this program.
void Mostrar(QWidget& ventana, QPoint donde) {
    ventana.setGeometry(QRect(donde, QSize(300, 200)));
    ventana.show();
    QTRY_VERIFY_WITH_TIMEOUT(Altura(Id(ventana)) >= 0, kGestor);
}

bool ActivarAjena(const VentanaAjena& ajena) {
    return testx11::ActivateAndSettle(ajena.Id(), std::chrono::milliseconds(kGestor),
                                      [] { QTest::qWait(50); });
}

}  // namespace

class PrimerPlanoTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QVERIFY(x11::EnX11()); }

    void bringsTheWindowForwardOverAnotherProgram() {
        QWidget nuestra, otra;
        Mostrar(nuestra, {50, 50});
        Mostrar(otra, {80, 80});
        VentanaAjena ajena;
        QVERIFY(ActivarAjena(ajena));

        TraerAlFrente(&nuestra);
        QTRY_COMPARE_WITH_TIMEOUT(x11::VentanaActiva(), Id(nuestra), kGestor);
        QTRY_VERIFY_WITH_TIMEOUT(Altura(Id(nuestra)) > Altura(ajena.Id()), kGestor);
        QVERIFY(Altura(Id(nuestra)) > Altura(Id(otra)));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &nuestra, kGestor);
    }

    void givesTheFocusBackToTheWindowThatHadIt() {
        QWidget nuestra;
        Mostrar(nuestra, {50, 50});
        VentanaAjena ajena;
        QVERIFY(ActivarAjena(ajena));

        TFocoPrevio foco;
        foco.Recordar();
        QCOMPARE(foco.Ventana(), ajena.Id());
        TraerAlFrente(&nuestra);
        QTRY_COMPARE_WITH_TIMEOUT(x11::VentanaActiva(), Id(nuestra), kGestor);
        foco.Devolver();
        QTRY_COMPARE_WITH_TIMEOUT(x11::VentanaActiva(), ajena.Id(), kGestor);
        QCOMPARE(foco.Ventana(), x11::IdVentana{0});
        foco.Devolver();  // nothing remembered: nothing changes
        QCOMPARE(x11::VentanaActiva(), ajena.Id());
    }

    void givesTheFocusBackToTheProgramThatHadIt() {
        constexpr uint32_t kPos = 424242;
        QWidget nuestra;
        Mostrar(nuestra, {50, 50});
        VentanaAjena ajena(kPos);
        QVERIFY(ActivarAjena(ajena));
        QCOMPARE(ProcesoEnPrimerPlano(), kPos);

        TraerAlFrente(&nuestra);
        QTRY_COMPARE_WITH_TIMEOUT(x11::VentanaActiva(), Id(nuestra), kGestor);
        QCOMPARE(ProcesoEnPrimerPlano(), static_cast<uint32_t>(::getpid()));
        QVERIFY(ActivarProceso(kPos));
        QTRY_COMPARE_WITH_TIMEOUT(x11::VentanaActiva(), ajena.Id(), kGestor);
        QVERIFY(!ActivarProceso(kPos + 1));  // no window of that process
        QVERIFY(!ActivarProceso(0));
    }

    void aStayOnTopWindowStaysAboveTheActiveProgram() {
        QWidget encima;
        encima.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        Mostrar(encima, {0, 0});
        VentanaAjena ajena;
        QVERIFY(ActivarAjena(ajena));
        QVERIFY(Altura(Id(encima)) > Altura(ajena.Id()));
    }

    void theServerTimeIsRealAndMovesOn() {
        const uint32_t antes = x11::HoraServidor();
        QVERIFY(antes != 0);  // 0 is CurrentTime, which focus-stealing prevention refuses
        QTest::qWait(20);
        QVERIFY(x11::HoraServidor() > antes);
    }
};

int main(int argc, char** argv) {
    EscritorioX escritorio;
    if (!escritorio.Listo()) {
        std::fprintf(stderr,
                     "Xvfb and openbox could not be started (scripts/setup installs them)\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    PrimerPlanoTest pruebas;
    return QTest::qExec(&pruebas, argc, argv);
}

#include "primer_plano_test.moc"
