#include "common/widgets/frm_FondoTransparente.h"

#include <QPointer>

#include "common/widgets/EstiloTactil.h"

namespace {
QPointer<TfrmFondoTransparente> oscurecedor;
}  // namespace

// The layer takes the clicks meant for the windows behind it and does nothing with them.
TfrmFondoTransparente::TfrmFondoTransparente(int opacidad) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("TfrmFondoTransparente { background: black; }");
    setFocusPolicy(Qt::NoFocus);
    setGeometry(estilo::Pantalla());
    PonerOpacidad(opacidad);
}

void TfrmFondoTransparente::PonerOpacidad(int opacidad) {
    opacidad_ = qBound(0, opacidad, 255);
    setWindowOpacity(opacidad_ / 255.0);
}

void OscurecerFondo() {
    if (oscurecedor) return;
    oscurecedor = new TfrmFondoTransparente(0);
    oscurecedor->show();
}

void AjustarOscurecimiento(int opacidad) {
    if (oscurecedor) oscurecedor->PonerOpacidad(opacidad);
}

void QuitarOscurecimiento() {
    delete oscurecedor.data();
}

TfrmFondoTransparente* Oscurecedor() {
    return oscurecedor;
}

TOscurecimientoTemporal::TOscurecimientoTemporal(int opacidad) {
    OscurecerFondo();
    AjustarOscurecimiento(opacidad);
}

TOscurecimientoTemporal::~TOscurecimientoTemporal() {
    QuitarOscurecimiento();
}
