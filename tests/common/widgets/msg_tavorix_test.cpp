/*
 * Tests TfrmMsgTavorix through MostrarMensaje and Preguntar. An information box has one Aceptar
 * button and an inactivity timer that closes it after IntervaloInactividadMs. A question shows Sí
 * and No, centred, and does not start the timer. A longer text makes the box taller at a fixed
 * width of 522, and longer translated button words widen the buttons, which stay centred.
 * IntervaloInactividadMs is static and shared by every box, so init restores 15000 before each
 * test because some tests shorten it.
 */
#include <QLabel>
#include <QTranslator>

#include "common/widgets/EstiloTactil.h"
#include "common/widgets/frm_MsgTavorix.h"
#include "tests/common/widgets/VentanasTest.h"

using ventanas_test::AlAparecer;
using ventanas_test::Boton;

class MsgTavorixTest : public QObject {
    Q_OBJECT
  private slots:
    // Resets the interval that informationClosesItselfAfterTheInactivityInterval and
    // questionAnswers change.
    void init() { TfrmMsgTavorix::IntervaloInactividadMs = 15000; }

    void informationShowsTextAndClosesOnAceptar() {
        bool visto = false;
        AlAparecer<TfrmMsgTavorix>([&](TfrmMsgTavorix* caja) {
            visto = true;
            QCOMPARE(caja->size(), QSize(522, 168));
            QVERIFY(caja->windowFlags() & Qt::WindowStaysOnTopHint);
            QCOMPARE(caja->findChild<QLabel*>("lblMensaje")->text(), QStringLiteral("Hola"));
            QCOMPARE(Boton(caja, "btnAceptar")->text(), QStringLiteral("Aceptar"));
            QVERIFY(!Boton(caja, "btnCancelar")->isVisible());
            // The timer is found by its object name and must already run, with the interval the
            // static held when the box was built.
            auto* timer = caja->findChild<QTimer*>("timerInactividad");
            QVERIFY(timer->isActive());
            QCOMPARE(timer->interval(), 15000);
            Boton(caja, "btnAceptar")->click();
        });
        // MostrarMensaje only returns once the callback has clicked Aceptar.
        MostrarMensaje(QStringLiteral("Hola"));
        QVERIFY(visto);
    }

    void informationClosesItselfAfterTheInactivityInterval() {
        // 20 ms lets the box close itself almost at once.
        TfrmMsgTavorix::IntervaloInactividadMs = 20;
        bool cerradaPorVigilante = false;
        // A 10 s fallback: if the box never closes itself, this rejects the active modal dialog so
        // the test does not hang, and sets the flag the test then expects to be false.
        QTimer vigilante;
        vigilante.setSingleShot(true);
        connect(&vigilante, &QTimer::timeout, [&] {
            cerradaPorVigilante = true;
            if (auto* caja = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                caja->reject();
        });
        vigilante.start(10000);
        MostrarMensaje(QStringLiteral("Se cierra sola"));
        QVERIFY(!cerradaPorVigilante);
    }

    void questionAnswers_data() {
        QTest::addColumn<QString>("gesto");
        QTest::addColumn<bool>("respuesta");
        QTest::newRow("Sí") << "btnAceptar" << true;
        QTest::newRow("No") << "btnCancelar" << false;
        QTest::newRow("Escape") << "escape" << false;
    }
    void questionAnswers() {
        QFETCH(QString, gesto);
        QFETCH(bool, respuesta);
        // At 1 ms a question would close almost at once if it used the timer, which gives weight
        // to the check that its timer is inactive.
        TfrmMsgTavorix::IntervaloInactividadMs = 1;  // a question must not use it
        AlAparecer<TfrmMsgTavorix>([gesto](TfrmMsgTavorix* caja) {
            auto* si = Boton(caja, "btnAceptar");
            auto* no = Boton(caja, "btnCancelar");
            QCOMPARE(si->text(), QStringLiteral("Sí"));
            QCOMPARE(no->text(), QStringLiteral("No"));
            QVERIFY(no->isVisible());
            QVERIFY(!caja->findChild<QTimer*>("timerInactividad")->isActive());
            // The pair is centred and does not overlap.
            QCOMPARE(si->x(), caja->width() - (no->x() + no->width()));
            QVERIFY(!si->geometry().intersects(no->geometry()));
            // Escape must answer false, the same as No.
            if (gesto == "escape")
                QTest::keyClick(caja, Qt::Key_Escape);
            else
                Boton(caja, gesto.toUtf8().constData())->click();
        });
        QCOMPARE(Preguntar(QStringLiteral("¿Seguro?")), respuesta);
    }

    // The box's 522 x 168 holds four lines; a longer text makes the box taller, never
    // wider, with the frame around all of it and the buttons below, on the screen.
    void aLongTextMakesTheBoxTallerNotWider() {
        // Eight near-full-width lines are well beyond the four the base height holds.
        const QString largo =
            QStringLiteral("Una línea de texto que ocupa casi todo el ancho. ").repeated(8);
        // The same layout rules are checked for a message and for a question.
        for (bool pregunta : {false, true}) {
            TfrmMsgTavorix caja;
            if (pregunta)
                caja.PrepararPregunta(largo);
            else
                caja.PrepararMensaje(largo);
            auto* texto = caja.findChild<QLabel*>("lblMensaje");
            QCOMPARE(caja.width(), 522);
            QVERIFY(caja.height() > 168);
            // The label is tall enough for its wrapped text, and the Aceptar button sits below the
            // text's last row and inside the box.
            QVERIFY(texto->heightForWidth(texto->width()) <= texto->height());
            QVERIFY(Boton(&caja, "btnAceptar")->y() >= texto->geometry().bottom());
            QVERIFY(Boton(&caja, "btnAceptar")->geometry().bottom() < caja.height());
            QVERIFY(estilo::Pantalla().contains(caja.geometry()));
        }
        // A short text keeps the base size, so the box grows only when it must.
        TfrmMsgTavorix corta;
        corta.PrepararMensaje(QStringLiteral("Hola"));
        QCOMPARE(corta.size(), QSize(522, 168));
    }

    // A language whose words for the buttons are longer widens them; they stay centred,
    // side by side and inside the box.
    void longerButtonWordsWidenTheButtons() {
        // Appends ", de acuerdo" to the three button captions and returns an empty string for
        // anything else, which Qt treats as no translation. isEmpty is overridden because this
        // translator loads no file, and QTranslator's default would report it as empty.
        class TPalabrasLargas : public QTranslator {
          public:
            QString translate(const char*, const char* fuente, const char*, int) const override {
                const QByteArray texto(fuente);
                return texto == "Aceptar" || texto == "Sí" || texto == "No"
                           ? QString::fromUtf8(fuente) + QStringLiteral(", de acuerdo")
                           : QString();
            }
            bool isEmpty() const override { return false; }
        } palabras;
        // Installed before the boxes are built so their captions come out translated, and removed
        // at the end so later tests see the plain words.
        QCoreApplication::installTranslator(&palabras);
        for (bool pregunta : {false, true}) {
            TfrmMsgTavorix caja;
            if (pregunta)
                caja.PrepararPregunta(QStringLiteral("¿Seguro?"));
            else
                caja.PrepararMensaje(QStringLiteral("Hola"));
            QList<QPushButton*> botones{Boton(&caja, "btnAceptar")};
            if (pregunta) botones << Boton(&caja, "btnCancelar");
            for (auto* boton : botones) {
                QVERIFY(boton->text().endsWith(QStringLiteral(", de acuerdo")));
                // Each button is at least as wide as its size hint, so the longer word is not
                // clipped.
                QVERIFY(boton->width() >= boton->sizeHint().width());
                QVERIFY(caja.rect().contains(boton->geometry()));
            }
            const int izquierda = botones.front()->x();
            // geometry().right() is x + width - 1, hence the extra 1. A tolerance of 1 allows for
            // an odd pixel left over when centring.
            const int derecha = caja.width() - botones.back()->geometry().right() - 1;
            QVERIFY(std::abs(izquierda - derecha) <= 1);
            // The widened Sí and No must still not overlap.
            if (pregunta) QVERIFY(!botones[0]->geometry().intersects(botones[1]->geometry()));
        }
        QCoreApplication::removeTranslator(&palabras);
    }

    void staysAboveItsOwner() {
        QWidget propietario;
        propietario.show();
        QWidget* padre = nullptr;
        // Records the parent, then rejects the box to end the modal call.
        AlAparecer<TfrmMsgTavorix>([&](TfrmMsgTavorix* caja) {
            padre = caja->parentWidget();
            caja->reject();
        });
        // The second argument becomes the box's parent widget.
        MostrarMensaje(QStringLiteral("Con propietario"), &propietario);
        QCOMPARE(padre, &propietario);
    }
};

TAVORIX_VENTANAS_TEST_MAIN(MsgTavorixTest)
#include "msg_tavorix_test.moc"
