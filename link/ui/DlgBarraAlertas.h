#pragma once
// The alert bar: a thin coloured strip across the top of the screen that shows the device's
// alerts one at a time and passes the operator's click on.
#include <QColor>
#include <QWidget>
#include <functional>

#include "common/BE_Alerta.h"

class QLabel;
class QTimer;
class TIconoRedondo;

using TOnLanzarAccion = std::function<void(TAccionAlerta accion)>;

class TDlgBarraAlertas : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kAlto = 29;
    // Rotation and blinking periods; tests shorten them.
    static inline int IntervaloRotacionMs = 4000;
    static inline int IntervaloParpadeoMs = 600;

    explicit TDlgBarraAlertas(TOnLanzarAccion FOnLanzarAccion);

    // Takes a copy of `L` and starts again from its first alert.
    void CargarAlertas(const TListaAlertas& L);
    // One tick of the rotation: the next alert, after the last the first again.
    void MostrarSiguiente();
    // One tick of the blinking: the other colour of the alert on display; raises the bar.
    void Parpadear();

    int IdxActual() const { return FIdxActual; }
    QColor ColorFondo() const { return colorFondo_; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

  private:
    TListaAlertas FAlertas;
    int FIdxActual = -1;
    QColor FCOlor1, FCOlor2, colorFondo_;
    TOnLanzarAccion FOnLanzarAccion;
    TIconoRedondo* ImProhibido;
    TIconoRedondo* ImExclamacion;
    TIconoRedondo* ImInformacion;
    QLabel* LaMensaje;
    QLabel* LaPiezas;
    QTimer* TimerAlerta;
    QTimer* TimerFondo;
};

// Shows `L` on the bar, creating the bar with `handler` for the clicks if there is none (a bar
// already shown keeps its handler). An empty list leaves nothing to show: the bar goes.
void MostrarBarraAlertas(const TListaAlertas& L, TOnLanzarAccion handler);
// Removes the bar, if there is one.
void CerrarBarraAlertas();
// The bar on screen, or none.
TDlgBarraAlertas* BarraAlertas();
