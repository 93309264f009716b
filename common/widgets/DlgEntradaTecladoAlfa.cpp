/*
 * Builds a fixed-size touch dialog with a prompt, one line edit and an on-screen keyboard;
 * PedirTexto runs it modally over a dimmed screen. Preparar is called before exec and sets the
 * prompt, the length limit, the starting text and whether the text is masked.
 */
#include "common/widgets/DlgEntradaTecladoAlfa.h"

#include <QLabel>
#include <QLineEdit>

#include "common/widgets/EstiloTactil.h"
#include "common/widgets/TecladoPantalla.h"
#include "common/widgets/frm_FondoTransparente.h"

namespace {
constexpr int kAncho = 750;
}  // namespace

TDlgEntradaTecladoAlfa::TDlgEntradaTecladoAlfa() {
    estilo::PrepararVentanaTactil(this, QSize(kAncho, 503));
    estilo::BarraTitulo(this, kAncho, tr("Introduzca un texto"), "lblTitulo");
    LInfo = new QLabel(this);
    LInfo->setObjectName("LInfo");
    LInfo->setGeometry(16, 54, kAncho - 32, 34);
    LInfo->setStyleSheet("font-size: 20px;");
    ETexto = new QLineEdit(this);
    ETexto->setObjectName("ETexto");
    ETexto->setGeometry(16, 92, kAncho - 32, 48);
    // Sets a default limit, which Preparar replaces with the caller's.
    ETexto->setMaxLength(kLongitudMaxima);

    auto* teclado = new TTecladoPantalla(TTecladoPantalla::Distribucion::Estandar, this);
    teclado->setGeometry(16, 152, kAncho - 32, 270);

    estilo::BotonesAceptarCancelar(this, 434, "btnCancelar");
    ETexto->setFocus();
}

void TDlgEntradaTecladoAlfa::Preparar(const QString& indicacion, const QString& textoInicial,
                                      int longitudMaxima, bool enmascarado) {
    LInfo->setText(indicacion);
    ETexto->setAccessibleName(indicacion);
    ETexto->setMaxLength(longitudMaxima);
    ETexto->setText(textoInicial);
    ETexto->selectAll();  // the first key replaces the proposed text; "←" or a tap keeps it
    ETexto->setEchoMode(enmascarado ? QLineEdit::Password : QLineEdit::Normal);
}

QString TDlgEntradaTecladoAlfa::Texto() const {
    return ETexto->text();
}

void TDlgEntradaTecladoAlfa::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // PedirTexto starts the dimming at 0, and it is set to kOpacidadFondo, 180, only here, once
    // the dialog is on screen.
    AjustarOscurecimiento(kOpacidadFondo);
}

bool PedirTexto(const QString& indicacion, const QString& textoInicial, int longitudMaxima,
                QString& texto, bool enmascarado) {
    TOscurecimientoTemporal oscurecido(0);
    TDlgEntradaTecladoAlfa ventana;
    ventana.Preparar(indicacion, textoInicial, longitudMaxima, enmascarado);
    // Any result other than Accepted leaves `texto` as it was.
    if (ventana.exec() != QDialog::Accepted) return false;
    texto = ventana.Texto();
    return true;
}
