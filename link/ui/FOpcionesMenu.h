#pragma once
// The link program's small options menu, opened by the main window's "Menú" button: back to
// the start, the device's own menu, the configuration, or leaving the program.
#include <QDialog>

#include "common/ctConstantesTavorix.h"

class TFOpcionesMenu : public QDialog {
    Q_OBJECT
  public:
    TFOpcionesMenu();
    TOpcionMenu Opcion() const { return opcion_; }

  protected:
    void paintEvent(QPaintEvent* evento) override;

  private:
    void AnadirBoton(const QString& texto, const char* nombre, TOpcionMenu opcion, int arriba);

    TOpcionMenu opcion_ = TOpcionMenu::tmnNone;
};

// Shows the menu modally and returns the operator's choice; tmnNone when it was closed
// without a button.
TOpcionMenu ElegirOpcionMenu();
