#pragma once
// The change-not-available screen: the whole screen says that the device could not give the
// change, with the amount, until the operator presses "Aceptar".
#include <QWidget>
#include <cstdint>

class QLabel;

class TfrmCambioNoDisponible : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmCambioNoDisponible(int32_t importe);

  private:
    QWidget* PaImporte;
    QLabel* lblMensaje;
    QLabel* Label1;
};

// Shows the screen with `importe` (hundredths) and returns at once; the screen closes itself
// when "Aceptar" is pressed. Each call makes a new screen.
TfrmCambioNoDisponible* MostrarCambioNoDisponible(int32_t importe);
