#pragma once
// Moving a borderless window by dragging it: where it goes, and whether a press and release
// were a click rather than a drag.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class TArrastre {
  public:
    // A release this far from the press, or nearer, on both axes is a click.
    static constexpr int kToleranciaClic = 3;

    void Pulsar(QPoint cursor, QPoint esquinaVentana);
    void Soltar() { arrastrando_ = false; }
    bool Arrastrando() const { return arrastrando_; }

    // Where the window goes for the cursor at `cursor`: nowhere when any edge would leave
    // `pantalla` (the window stops at its last place, along both axes).
    std::optional<QPoint> Destino(QPoint cursor, QSize ventana, QRect pantalla) const;
    // Whether a release at `cursor` ends a click (not a drag).
    bool EsClic(QPoint cursor) const;

  private:
    bool arrastrando_ = false;
    QPoint pulsacion_;
    QPoint desplazamiento_;
};
