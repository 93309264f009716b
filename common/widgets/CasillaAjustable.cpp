/*
 * Puts a word-wrapping QLabel inside a QCheckBox and sizes the box as the style's mark width plus
 * the label's size. It reports height-for-width, so a layout makes the box taller when it is
 * narrow. The label is laid over the style's contents area on every resize, and taps on it reach
 * the box through hitButton.
 */
#include "common/widgets/CasillaAjustable.h"

#include <QEvent>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

TCasillaAjustable::TCasillaAjustable(const QString& texto, QWidget* padre)
    : QCheckBox(padre), texto_(new QLabel(texto, this)) {
    texto_->setObjectName("textoCasilla");
    texto_->setWordWrap(true);
    texto_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    texto_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(texto);
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

QString TCasillaAjustable::Texto() const {
    return texto_->text();
}

QRect TCasillaAjustable::AreaTexto(QSize tamano) const {
    QStyleOptionButton opcion;
    opcion.initFrom(this);
    opcion.rect = QRect(QPoint(0, 0), tamano);
    return style()->subElementRect(QStyle::SE_CheckBoxContents, &opcion, this);
}

int TCasillaAjustable::AnchoMarca() const {
    // Uses a sample box 1000 wide: if the style's contents area in it is 976 wide, the mark and
    // its gap take 24.
    const QSize muestra(1000, QCheckBox::sizeHint().height());
    return muestra.width() - AreaTexto(muestra).width();
}

QSize TCasillaAjustable::sizeHint() const {
    const QSize marca = QCheckBox::sizeHint();
    return {AnchoMarca() + texto_->sizeHint().width(),
            std::max(marca.height(), texto_->sizeHint().height())};
}

// Room for the mark and a short word; the rest of the text goes onto more lines.
QSize TCasillaAjustable::minimumSizeHint() const {
    return {AnchoMarca() + 10 * texto_->fontMetrics().averageCharWidth(),
            QCheckBox::minimumSizeHint().height()};
}

int TCasillaAjustable::heightForWidth(int ancho) const {
    const int marca = QCheckBox::sizeHint().height();
    // Keeps the width at least 1, so the label is never asked about a zero or negative width when
    // the box is narrower than its mark.
    return std::max(marca, texto_->heightForWidth(std::max(1, ancho - AnchoMarca())));
}

void TCasillaAjustable::resizeEvent(QResizeEvent* evento) {
    QCheckBox::resizeEvent(evento);
    texto_->setGeometry(AreaTexto(size()));
}

void TCasillaAjustable::changeEvent(QEvent* evento) {
    QCheckBox::changeEvent(evento);
    if (evento->type() == QEvent::FontChange || evento->type() == QEvent::StyleChange) {
        texto_->setFont(font());
        updateGeometry();
    }
}

bool TCasillaAjustable::hitButton(const QPoint& punto) const {
    // The whole box toggles, since the label lets mouse events through to it.
    return rect().contains(punto);
}
