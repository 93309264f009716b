/*
 * A black dimming layer: either a child laid over an owner widget or a full-screen top-level
 * window. One shared top-level dimmer is kept in a QPointer. The pointer turns null when that
 * window is deleted, so OscurecerFondo can lay a new one, and QuitarOscurecimiento deletes nothing
 * when none is there.
 */
#include "common/widgets/frm_FondoTransparente.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

#include "common/widgets/EstiloTactil.h"
#include "x11/VentanasX11.h"

namespace {
QPointer<TfrmFondoTransparente> oscurecedor;
}  // namespace

// The layer takes the clicks meant for the windows behind it and does nothing with them.
TfrmFondoTransparente::TfrmFondoTransparente(int opacidad, QWidget* propietario)
    : QWidget(propietario) {
    setFocusPolicy(Qt::NoFocus);
    if (propietario) {
        setGeometry(propietario->rect());
        propietario->installEventFilter(this);
        hide();
    } else {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setGeometry(estilo::Pantalla());
    }
    PonerOpacidad(opacidad);
}

void TfrmFondoTransparente::PonerOpacidad(int opacidad) {
    // Clamped to 0-255. A top-level layer paints opaque black and dims through the whole window's
    // opacity (200 gives about 0.78), while a child paints black with this alpha.
    opacidad_ = qBound(0, opacidad, 255);
    if (isWindow())
        setWindowOpacity(opacidad_ / 255.0);
    else
        update();
}

void TfrmFondoTransparente::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, isWindow() ? 255 : opacidad_));
}

// A child layer follows its owner's size and stays above the owner's other children.
bool TfrmFondoTransparente::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == parent() && evento->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    return false;
}

bool OscurecimientoTranslucido() {
    return !x11::EnX11() || x11::ComposicionActiva();
}

void OscurecerFondo() {
    if (oscurecedor || !OscurecimientoTranslucido()) return;
    // Created at opacity 0, so it stays invisible until AjustarOscurecimiento sets a level.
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
    // When a dimmer already exists, this only changes its opacity, and the destructor still
    // removes it.
    OscurecerFondo();
    AjustarOscurecimiento(opacidad);
}

TOscurecimientoTemporal::~TOscurecimientoTemporal() {
    QuitarOscurecimiento();
}
