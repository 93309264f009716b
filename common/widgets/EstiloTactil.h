#pragma once
// The common look of the operator's touch windows: borderless, dark grey, white text, large
// buttons, kept on top.
#include <QColor>
#include <QDialog>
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

// "Aceptar" (the default button, so Enter on a real keyboard accepts) and "Cancelar" side by
// side, centred at the height `arriba`, closing `dialogo` with OK and with Cancel.
void BotonesAceptarCancelar(QDialog* dialogo, int arriba, const char* nombreCancelar);

// A title strip across the top of a window.
QWidget* BarraTitulo(QWidget* padre, int ancho, const QString& texto, const char* nombreEtiqueta);

}  // namespace estilo
