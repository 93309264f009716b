/*
 * Keeps at most one parentless progress notice, held through a guarded pointer. The free functions
 * create it on the first show, change its text on later ones and delete it on close. The window
 * never takes focus from the one the operator works in.
 */
#include "common/widgets/frm_ProgressTavorix.h"

#include <QLabel>
#include <QPointer>

#include "common/widgets/EstiloTactil.h"
#include "common/widgets/IconoRedondo.h"

namespace {
// QPointer turns null once the notice is deleted, so AvisoProgreso then answers null and the next
// show builds a new notice.
QPointer<TfrmProgressTavorix> avisoProgreso;
}  // namespace

TfrmProgressTavorix::TfrmProgressTavorix() {
    estilo::PrepararVentanaTactil(this, QSize(528, 126));
    setWindowFlags(windowFlags() | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* actividad = new TIndicadorActividad(this);
    actividad->setGeometry(20, 31, 64, 64);
    lblMensaje = new QLabel(this);
    lblMensaje->setObjectName("lblMensaje");
    lblMensaje->setGeometry(92, 8, 426, 110);
    lblMensaje->setAlignment(Qt::AlignCenter);
    lblMensaje->setWordWrap(true);
    lblMensaje->setStyleSheet("font-size: 18px;");
}

void TfrmProgressTavorix::PonerTexto(const QString& texto) {
    lblMensaje->setText(texto);
}

QString TfrmProgressTavorix::Texto() const {
    return lblMensaje->text();
}

void MostrarAvisoProgreso(const QString& texto) {
    if (!avisoProgreso) avisoProgreso = new TfrmProgressTavorix;
    avisoProgreso->PonerTexto(texto);
    avisoProgreso->show();
    avisoProgreso->raise();
    // Paints at once instead of waiting for the event loop.
    avisoProgreso->repaint();
}

void CerrarAvisoProgreso() {
    delete avisoProgreso.data();
}

TfrmProgressTavorix* AvisoProgreso() {
    return avisoProgreso;
}
