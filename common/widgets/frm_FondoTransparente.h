#pragma once
// The dark layer laid over the screen behind a question, and the shared dimmer made of one.
#include <QWidget>

class TfrmFondoTransparente : public QWidget {
    Q_OBJECT
  public:
    // Opacity runs from 0 (invisible) to 255 (opaque black).
    explicit TfrmFondoTransparente(int opacidad = 200);
    void PonerOpacidad(int opacidad);
    int Opacidad() const { return opacidad_; }

  private:
    int opacidad_ = 0;
};

// Lays the shared dimmer over the screen, invisible at first; when it is there, does nothing.
void OscurecerFondo();
// Sets the shared dimmer's opacity (0-255).
void AjustarOscurecimiento(int opacidad);
// Removes the shared dimmer.
void QuitarOscurecimiento();
// The shared dimmer on screen, or none.
TfrmFondoTransparente* Oscurecedor();

// Lays the dimmer at `opacidad` and removes it when leaving the scope, also on an exception.
class TOscurecimientoTemporal {
  public:
    explicit TOscurecimientoTemporal(int opacidad);
    ~TOscurecimientoTemporal();
    TOscurecimientoTemporal(const TOscurecimientoTemporal&) = delete;
    TOscurecimientoTemporal& operator=(const TOscurecimientoTemporal&) = delete;
};
