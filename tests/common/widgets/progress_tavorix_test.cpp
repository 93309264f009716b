/*
 * Checks the single progress notice run through MostrarAvisoProgreso, AvisoProgreso and
 * CerrarAvisoProgreso. A second call reuses the visible notice and replaces its text, unlike the
 * wait window, which keeps its first text. Closing destroys the notice at once and leaves none
 * current.
 */
#include "common/widgets/frm_ProgressTavorix.h"
#include "tests/common/widgets/VentanasTest.h"

class ProgressTavorixTest : public QObject {
    Q_OBJECT
  private slots:
    void aSecondCallReusesTheNoticeWithTheNewText() {
        MostrarAvisoProgreso(QStringLiteral("Comprobando"));
        QPointer<TfrmProgressTavorix> aviso = AvisoProgreso();
        QVERIFY(aviso && aviso->isVisible());
        QCOMPARE(aviso->size(), QSize(528, 126));
        MostrarAvisoProgreso(QStringLiteral("Guardando"));
        QCOMPARE(AvisoProgreso(), aviso.data());
        QCOMPARE(aviso->Texto(), QStringLiteral("Guardando"));
        CerrarAvisoProgreso();
        // The QPointer is null with no event processing in between, so closing deletes the notice
        // immediately.
        QVERIFY(!aviso);
        QVERIFY(!AvisoProgreso());
        CerrarAvisoProgreso();  // without a notice: nothing happens
    }
};

TAVORIX_VENTANAS_TEST_MAIN(ProgressTavorixTest)
#include "progress_tavorix_test.moc"
