/*
 * Qt's parent link ties this object's lifetime to the window. Each timer timeout calls Elevar,
 * which shows and raises that window, and Activar starts or stops the timer.
 */
#include "agent/RefrescoPrimerPlano.h"

#include <QWidget>
#include <algorithm>

TRefrescoPrimerPlano::TRefrescoPrimerPlano(QWidget* ventana) : QObject(ventana), ventana_(ventana) {
    connect(&timer_, &QTimer::timeout, this, &TRefrescoPrimerPlano::Elevar);
}

void TRefrescoPrimerPlano::Activar(bool activar, int32_t& refrescoMs) {
    if (refrescoMs == 0) refrescoMs = 1;
    if (refrescoMs < 0) return;
    if (!activar) {
        timer_.stop();
        return;
    }
    // With the 16 ms floor, a setting of 0 is first made 1 and then runs every 16 ms, while 100
    // stays 100 ms.
    timer_.start(std::max<int>(refrescoMs, kIntervaloMinimoMs));
}

void TRefrescoPrimerPlano::Elevar() {
    ventana_->show();
    ventana_->raise();
}
