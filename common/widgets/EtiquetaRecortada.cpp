/*
 * Draws its own text in place of QLabel's, cut with "…" to the contents width, and reports a small
 * minimum width so layouts can shrink it.
 */
#include "common/widgets/EtiquetaRecortada.h"

#include <QPainter>

TEtiquetaRecortada::TEtiquetaRecortada(QWidget* padre) : QLabel(padre) {}

TEtiquetaRecortada::TEtiquetaRecortada(const QString& texto, QWidget* padre)
    : QLabel(texto, padre) {}

QString TEtiquetaRecortada::TextoMostrado() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize TEtiquetaRecortada::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("Xxx…")),
            QLabel::minimumSizeHint().height()};
}

void TEtiquetaRecortada::paintEvent(QPaintEvent*) {
    QPainter pintor(this);
    pintor.setPen(palette().color(foregroundRole()));
    // Drawn in the contents rectangle, so the label's margins are respected.
    pintor.drawText(contentsRect(), Qt::AlignVCenter | Qt::AlignLeft, TextoMostrado());
}
