#include "x11/PrimerPlano.h"

#include <QWidget>

void TraerAlFrente(QWidget* ventana) {
    QWidget* superior = ventana->window();
    superior->raise();
    if (x11::EnX11() && x11::VentanaActiva() != superior->winId())
        x11::Activar(static_cast<x11::IdVentana>(superior->winId()));
    else
        superior->activateWindow();
}

void TFocoPrevio::Devolver() {
    if (ventana_ != 0) x11::Activar(ventana_);
    ventana_ = 0;
}
