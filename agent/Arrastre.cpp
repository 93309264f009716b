/*
 * Keeps the drag state of a borderless window. Pulsar records the press and the cursor's offset
 * from the window's corner, Destino turns later cursor positions into a new corner, and EsClic
 * judges the release.
 */
#include "agent/Arrastre.h"

#include <cstdlib>

void TArrastre::Pulsar(QPoint cursor, QPoint esquinaVentana) {
    arrastrando_ = true;
    pulsacion_ = cursor;
    desplazamiento_ = cursor - esquinaVentana;
}

std::optional<QPoint> TArrastre::Destino(QPoint cursor, QSize ventana, QRect pantalla) const {
    if (!arrastrando_) return std::nullopt;
    const QRect nuevo(cursor - desplazamiento_, ventana);
    if (!pantalla.contains(nuevo)) return std::nullopt;
    return nuevo.topLeft();
}

bool TArrastre::EsClic(QPoint cursor) const {
    return std::abs(cursor.x() - pulsacion_.x()) <= kToleranciaClic &&
           std::abs(cursor.y() - pulsacion_.y()) <= kToleranciaClic;
}
