/*
 * Builds the credentials dialog: a two-row grid of labelled line edits, with the password one
 * masked, above an on-screen keyboard and the accept and cancel buttons. PedirCredenciales runs it
 * modally over a dimmed screen and copies the two texts out only when the dialog is accepted.
 */
#include "common/widgets/frm_UsuarioPassword.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "common/widgets/EstiloTactil.h"
#include "common/widgets/TecladoPantalla.h"
#include "common/widgets/frm_FondoTransparente.h"

namespace {
constexpr int kAncho = 751;
}  // namespace

TfrmUsuarioPassword::TfrmUsuarioPassword() {
    estilo::PrepararVentanaTactil(this, QSize(kAncho, 573));
    estilo::BarraTitulo(this, kAncho, tr("SE REQUIERE AUTENTIFICACIÓN"), "lblTitulo");

    auto* campos = new QWidget(this);
    campos->setGeometry(16, 60, kAncho - 32, 110);
    auto* rejilla = new QGridLayout(campos);
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->setColumnMinimumWidth(0, 140);
    EUsuario = new QLineEdit(campos);
    EUsuario->setObjectName("EUsuario");
    EPassword = new QLineEdit(campos);
    EPassword->setObjectName("EPassword");
    EPassword->setEchoMode(QLineEdit::Password);
    // Each label becomes the buddy of its field and also gives that field its accessible name.
    const std::pair<QString, QLineEdit*> filas[] = {{tr("Usuario"), EUsuario},
                                                    {tr("Password"), EPassword}};
    for (int fila = 0; fila < 2; ++fila) {
        auto* etiqueta = new QLabel(filas[fila].first, campos);
        etiqueta->setStyleSheet("font-size: 22px;");
        etiqueta->setBuddy(filas[fila].second);
        filas[fila].second->setAccessibleName(filas[fila].first);
        filas[fila].second->setMinimumHeight(46);
        rejilla->addWidget(etiqueta, fila, 0);
        rejilla->addWidget(filas[fila].second, fila, 1);
    }

    auto* teclado = new TTecladoPantalla(TTecladoPantalla::Distribucion::Estandar, this);
    teclado->setGeometry(16, 182, kAncho - 32, 300);

    estilo::BotonesAceptarCancelar(this, 500, "LMDShapeButton1");
    EUsuario->setFocus();
}

QString TfrmUsuarioPassword::Usuario() const {
    return EUsuario->text();
}

QString TfrmUsuarioPassword::Password() const {
    return EPassword->text();
}

void TfrmUsuarioPassword::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Raised each time it appears, after the base class has handled the show.
    raise();
}

bool PedirCredenciales(QString& Usuario, QString& Password) {
    // Constructed before the dialog, so it is destroyed after it: the screen stays dimmed for as
    // long as the dialog exists.
    TOscurecimientoTemporal oscurecido(TfrmUsuarioPassword::kOpacidadFondo);
    TfrmUsuarioPassword ventana;
    // On rejection the two out-parameters keep whatever they held.
    if (ventana.exec() != QDialog::Accepted) return false;
    Usuario = ventana.Usuario();
    Password = ventana.Password();
    return true;
}
