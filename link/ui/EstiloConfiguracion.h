#pragma once
// Colours of the configuration dialog's check boxes and radio buttons.
#include <QAbstractButton>
#include <QPalette>

// White text beside a white box holding a dark blue mark: the style draws the mark in the
// text colour of the box, which the window's white text would make invisible.
inline void ColoresDeMarca(QAbstractButton* boton) {
    QPalette colores = boton->palette();
    colores.setColor(QPalette::WindowText, Qt::white);
    colores.setColor(QPalette::Base, Qt::white);
    colores.setColor(QPalette::Text, QColor(0, 90, 180));
    boton->setPalette(colores);
}
