#include "x11/PrimerPlano.h"

#include <QGuiApplication>
#include <QWidget>

#include "platform/Diagnostics.h"

namespace {

// Off X11 (a Wayland session where the program was started on Wayland itself) no program may
// raise its windows or give the focus to another; what the compositor allows is done, and
// that is said once.
void AvisarSinX11() {
    static platform::RepeatedDiagnostic sinX11;  // the UI thread's alone
    sinX11.Happened("Sistema de ventanas " + QGuiApplication::platformName().toStdString() +
                    ": el programa no puede traer sus ventanas al frente ni devolver el foco a "
                    "la ventana del punto de venta");
}

}  // namespace

void TraerAlFrente(QWidget* ventana) {
    QWidget* superior = ventana->window();
    superior->raise();
    if (x11::EnX11() && x11::VentanaActiva() != superior->winId())
        x11::Activar(static_cast<x11::IdVentana>(superior->winId()));
    else
        superior->activateWindow();
    if (!x11::EnX11() && QGuiApplication::platformName() != QLatin1String("offscreen"))
        AvisarSinX11();
}

void TFocoPrevio::Devolver() {
    if (ventana_ != 0) x11::Activar(ventana_);
    ventana_ = 0;
}

uint32_t ProcesoEnPrimerPlano() {
    return x11::ProcesoDeVentana(x11::VentanaActiva());
}

bool ActivarProceso(uint32_t pid) {
    if (pid == 0) return false;
    for (x11::IdVentana ventana : x11::Gestionadas())
        if (x11::ProcesoDeVentana(ventana) == pid && x11::Visible(ventana))
            return x11::Activar(ventana);
    return false;
}
