#pragma once
// Bringing the program's window to the front, and giving the keyboard back afterwards to the
// window that had it (the till's own program, usually).
#include <cstdint>

#include "x11/VentanasX11.h"

class QWidget;

// Raises `ventana` above the other windows and makes it the active one, also when another
// program had the focus.
void TraerAlFrente(QWidget* ventana);

// The window that was active when a request was taken, to be activated again when it is done.
class TFocoPrevio {
  public:
    void Recordar() { ventana_ = x11::VentanaActiva(); }
    // Activates the remembered window, if there was one; forgets it.
    void Devolver();
    x11::IdVentana Ventana() const { return ventana_; }

  private:
    x11::IdVentana ventana_ = 0;
};

// The process owning the active window, 0 when none is known (or off X11).
uint32_t ProcesoEnPrimerPlano();

// Activates the first shown window of process `pid`; false when it has none (or off X11).
bool ActivarProceso(uint32_t pid);
