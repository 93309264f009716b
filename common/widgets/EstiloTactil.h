#pragma once
// The common look of the operator's touch windows: borderless, dark grey, white text, large
// buttons, kept on top.
#include <QColor>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QWidget>

namespace estilo {

inline const QColor kGrisOscuro{45, 45, 48};
inline const QColor kGrisBarra{28, 28, 30};

// Borderless, on top of every window, fixed to `tamano`, dark with white text, centred on
// the screen.
void PrepararVentanaTactil(QWidget* ventana, QSize tamano);

// Places a top-level window in the middle of the primary screen.
void CentrarEnPantalla(QWidget* ventana);

// The primary screen's rectangle, where the full-screen windows go.
QRect Pantalla();

// A large button that carries its own text (also its accessible name).
QPushButton* BotonTactil(const QString& texto, const char* nombre, QWidget* padre);

// A title strip across the top of a window.
QWidget* BarraTitulo(QWidget* padre, int ancho, const QString& texto, const char* nombreEtiqueta);

}  // namespace estilo
