#include "agent/FMain.h"

#include <QMouseEvent>
#include <QPainter>

#include "agent/RefrescoPrimerPlano.h"
#include "common/widgets/EstiloTactil.h"

TFMain::TFMain(std::function<void()> alPulsar)
    : alPulsar_(std::move(alPulsar)), refresco_(new TRefrescoPrimerPlano(this)) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setObjectName("FMain");
    setAccessibleName(tr("Tavorix: introducir importe"));
    setWindowTitle(QStringLiteral("TavorixAgent"));
    setFixedSize(kLado, kLado);
}

// A coin: a gold disc with a dark rim and the currency sign.
void TFMain::paintEvent(QPaintEvent*) {
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.fillRect(rect(), estilo::kGrisBarra);
    pintor.setPen(QPen(QColor(120, 84, 10), 3));
    pintor.setBrush(QColor(236, 178, 40));
    pintor.drawEllipse(QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5));
    QFont letra = font();
    letra.setPixelSize(26);
    letra.setBold(true);
    pintor.setFont(letra);
    pintor.setPen(QColor(90, 60, 0));
    pintor.drawText(rect(), Qt::AlignCenter, QStringLiteral("€"));
}

void TFMain::mousePressEvent(QMouseEvent* evento) {
    if (arrastre_.Arrastrando()) return;
    // The corner under the cursor, rather than pos(): just after the window manager has framed
    // the window, Qt may still hold its unframed place (0, 0), and the drag would jump.
    const QPoint cursor = evento->globalPosition().toPoint();
    arrastre_.Pulsar(cursor, cursor - evento->position().toPoint());
    setCursor(Qt::SizeAllCursor);
}

void TFMain::mouseMoveEvent(QMouseEvent* evento) {
    if (auto destino =
            arrastre_.Destino(evento->globalPosition().toPoint(), size(), estilo::Pantalla()))
        move(*destino);
}

void TFMain::mouseReleaseEvent(QMouseEvent* evento) {
    if (!arrastre_.Arrastrando()) return;
    arrastre_.Soltar();
    unsetCursor();
    if (evento->button() == Qt::LeftButton && arrastre_.EsClic(evento->globalPosition().toPoint()))
        alPulsar_();
}
