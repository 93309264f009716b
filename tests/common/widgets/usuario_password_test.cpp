/*
 * Tests PedirCredenciales, which shows TfrmUsuarioPassword over a dimmer at 180 and returns true
 * on Aceptar with both fields written back. Escape and Cancelar return false and leave the
 * caller's strings untouched, even after typing. The on-screen keyboard types into whichever edit
 * has focus, its keys never take focus, and every key has an accessible name.
 */
#include <QLineEdit>

#include "common/widgets/TecladoPantalla.h"
#include "common/widgets/frm_FondoTransparente.h"
#include "common/widgets/frm_UsuarioPassword.h"
#include "tests/common/widgets/VentanasTest.h"

using ventanas_test::AlAparecer;
using ventanas_test::Boton;

namespace {
// Unlike the amount pad's helper, this one does not require the key to be visible. QVERIFY2
// returns only from this helper.
void Pulsar(QWidget* ventana, const QString& teclas) {
    auto* teclado = ventana->findChild<TTecladoPantalla*>();
    for (QChar c : teclas) {
        QPushButton* tecla = teclado->Tecla(QString(c));
        QVERIFY2(tecla, qPrintable(QString(c)));
        QTest::mouseClick(tecla, Qt::LeftButton);
    }
}
}  // namespace

class UsuarioPasswordTest : public QObject {
    Q_OBJECT
  private slots:
    void escapeLeavesUserAndPasswordAsTheyWere() {
        QString usuario = QStringLiteral("cajero"), password = QStringLiteral("secreto");
        AlAparecer<TfrmUsuarioPassword>([](TfrmUsuarioPassword* ventana) {
            Pulsar(ventana, QStringLiteral("xy"));
            QTest::keyClick(ventana, Qt::Key_Escape);
        });
        QVERIFY(!PedirCredenciales(usuario, password));
        QCOMPARE(usuario, QStringLiteral("cajero"));
        QCOMPARE(password, QStringLiteral("secreto"));
        QVERIFY(!Oscurecedor());
    }

    void cancelarLeavesThemToo() {
        QString usuario = QStringLiteral("cajero"), password = QStringLiteral("secreto");
        AlAparecer<TfrmUsuarioPassword>([](TfrmUsuarioPassword* ventana) {
            Pulsar(ventana, QStringLiteral("xy"));
            // In this window "LMDShapeButton1" is the cancel button.
            Boton(ventana, "LMDShapeButton1")->click();
        });
        QVERIFY(!PedirCredenciales(usuario, password));
        QCOMPARE(usuario, QStringLiteral("cajero"));
        QCOMPARE(password, QStringLiteral("secreto"));
    }

    void theKeyboardTypesIntoTheFocusedEditAndAceptarFillsBoth() {
        QString usuario, password;
        int opacidad = -1;
        AlAparecer<TfrmUsuarioPassword>([&](TfrmUsuarioPassword* ventana) {
            opacidad = Oscurecedor() ? Oscurecedor()->Opacidad() : -1;
            auto* eUsuario = ventana->findChild<QLineEdit*>("EUsuario");
            auto* ePassword = ventana->findChild<QLineEdit*>("EPassword");
            QCOMPARE(ventana->focusWidget(), eUsuario);
            // "admx", then the delete key removes the "x". The shift key is pressed before the key
            // named with a capital "Ñ" is looked up, so the user name ends as "admÑ".
            Pulsar(ventana, QStringLiteral("admx"));
            QTest::mouseClick(ventana->findChild<TTecladoPantalla*>()->Tecla("teclaBorrar"),
                              Qt::LeftButton);
            QTest::mouseClick(ventana->findChild<TTecladoPantalla*>()->Tecla("teclaMayusculas"),
                              Qt::LeftButton);
            Pulsar(ventana, QStringLiteral("Ñ"));
            QCOMPARE(ventana->focusWidget(), eUsuario);  // keys never take the focus
            // Moving focus to the password edit moves where the keyboard types.
            ePassword->setFocus();
            Pulsar(ventana, QStringLiteral("AB"));
            // The password edit masks its text but still holds "AB".
            QCOMPARE(ePassword->echoMode(), QLineEdit::Password);
            QCOMPARE(ePassword->text(), QStringLiteral("AB"));
            QCOMPARE(eUsuario->text(), QStringLiteral("admÑ"));
            Boton(ventana, "btnAceptar")->click();
        });
        // The dimmer was at 180 while the window showed.
        QVERIFY(PedirCredenciales(usuario, password));
        QCOMPARE(opacidad, 180);
        QCOMPARE(usuario, QStringLiteral("admÑ"));
        QCOMPARE(password, QStringLiteral("AB"));
        QVERIFY(!Oscurecedor());
    }

    void everyKeyCarriesANameAndTakesNoFocus() {
        TfrmUsuarioPassword ventana;
        // Takes every push button inside the keyboard; the check that the list is not empty keeps
        // the loop from passing on nothing.
        const auto teclas = ventana.findChild<TTecladoPantalla*>()->findChildren<QPushButton*>();
        QVERIFY(!teclas.isEmpty());
        for (auto* tecla : teclas) {
            // NoFocus means a tap on a key leaves focus on the edit being typed into.
            QCOMPARE(tecla->focusPolicy(), Qt::NoFocus);
            QVERIFY(!tecla->accessibleName().isEmpty());
        }
    }
};

TAVORIX_VENTANAS_TEST_MAIN(UsuarioPasswordTest)
#include "usuario_password_test.moc"
