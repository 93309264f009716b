#pragma once
// The dark layer laid over the screen behind a question, and the shared dimmer made of one.
//
// A top-level layer is a translucent window: only a compositing manager shows it translucent.
// Without one (a plain window manager, no owner of _NET_WM_CM_S0) X paints it opaque black, so
// the shared dimmer is not laid at all then: the question shows over the undimmed screen. A
// layer owned by a window (the main window's) is a child painted over that window's own
// picture, translucent with or without a compositing manager.
#include <QWidget>

class TfrmFondoTransparente : public QWidget {
    Q_OBJECT
  public:
    // Opacity runs from 0 (invisible) to 255 (opaque black). Without `propietario`, a
    // full-screen stay-on-top window; with it, a child covering the whole of `propietario`.
    explicit TfrmFondoTransparente(int opacidad = 200, QWidget* propietario = nullptr);
    void PonerOpacidad(int opacidad);
    int Opacidad() const { return opacidad_; }

  protected:
    void paintEvent(QPaintEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    int opacidad_ = 0;
};

// True when a layer of its own (a top-level window) can be shown translucent: a compositing
// manager runs, or the program is not on X11.
bool OscurecimientoTranslucido();

// Lays the shared dimmer over the screen, invisible at first; when it is there, or when it
// cannot be translucent (OscurecimientoTranslucido), does nothing.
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
