/*
 * Two self-painted widgets: a circle with one centred character, and a ring of dots whose
 * brightest dot steps round on a 90 ms timer started at construction.
 */
#include "common/widgets/IconoRedondo.h"

#include <QPainter>

namespace {
constexpr int kPuntos = 12;
constexpr int kMsPorPaso = 90;
}  // namespace

TIconoRedondo::TIconoRedondo(QChar signo, QColor color, QWidget* padre)
    : QWidget(padre), signo_(signo), color_(color) {}

void TIconoRedondo::paintEvent(QPaintEvent*) {
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    // Inset by 2 so the 2-pixel white outline is not clipped at the widget's edge; the character
    // is sized to 65% of the circle's height.
    QRectF circulo = QRectF(rect()).adjusted(2, 2, -2, -2);
    pintor.setPen(QPen(Qt::white, 2));
    pintor.setBrush(color_);
    pintor.drawEllipse(circulo);
    QFont letra = font();
    letra.setBold(true);
    letra.setPixelSize(static_cast<int>(circulo.height() * 0.65));
    pintor.setFont(letra);
    pintor.drawText(circulo, Qt::AlignCenter, QString(signo_));
}

TIndicadorActividad::TIndicadorActividad(QWidget* padre) : QWidget(padre) {
    startTimer(kMsPorPaso);
}

void TIndicadorActividad::paintEvent(QPaintEvent*) {
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.translate(rect().center());
    const qreal radio = qMin(width(), height()) / 2.0;
    const qreal punto = radio / 5.0;
    pintor.setPen(Qt::NoPen);
    for (int i = 0; i < kPuntos; ++i) {
        // The dot at paso_ has age 0 and full alpha 255; with 12 dots, age 11 gets 255 - 2200/12 =
        // 72, so the trail fades behind the leading dot.
        int antiguedad = (paso_ - i + kPuntos) % kPuntos;
        pintor.setBrush(QColor(255, 255, 255, 255 - antiguedad * 200 / kPuntos));
        pintor.drawEllipse(QPointF(0, -(radio - punto)), punto, punto);
        pintor.rotate(360.0 / kPuntos);
    }
}

void TIndicadorActividad::timerEvent(QTimerEvent*) {
    paso_ = (paso_ + 1) % kPuntos;
    update();
}
