/*
 * Builds the EAN-13 layout editor, from top to bottom: a row of three radio buttons that choose a
 * letter, a grid with twelve tappable cells under their position numbers, a grey check-digit cell
 * and a hint. A single press on a cell goes through Escribir and writes the chosen letter. A
 * double press writes the letter too, then PedirDigito replaces it with the whole number typed on
 * the number pad. Cargar fills the cells from a stored layout, Diseno reads them back in order,
 * and DisenoEAN13Completo judges the result. resizeEvent puts the radio buttons side by side or
 * one under another, depending on the width.
 */
#include "link/ui/EditorEAN13.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "common/widgets/frm_IntroducirImporte.h"
#include "link/ui/EstiloConfiguracion.h"

namespace {

// Thirteen cells fit beside the options on an 800-wide screen, with the page's scroll bar.
constexpr int kLadoCelda = 36;

const char* const kEstiloCelda =
    "background: white; color: black; border: 2px solid rgb(150, 150, 158); "
    "font-size: 24px; font-weight: bold;";
// The check-digit cell is a plain QLabel and not a TCeldaEAN13, so taps on it do nothing and
// Diseno never reads it.
const char* const kEstiloDigitoControl =
    "background: rgb(120, 120, 126); color: rgb(225, 225, 225); border: 2px solid "
    "rgb(150, 150, 158); font-size: 18px; font-weight: bold;";

// Each number is as wide as a cell, so every number stands over its own column: 1 to 12 over the
// cells, 13 over the check digit.
QLabel* NumeroPosicion(int posicion, QWidget* padre) {
    auto* numero = new QLabel(QString::number(posicion), padre);
    numero->setAlignment(Qt::AlignCenter);
    numero->setFixedWidth(kLadoCelda);
    numero->setStyleSheet("color: rgb(190, 190, 196); font-size: 16px;");
    return numero;
}

}  // namespace

TCeldaEAN13::TCeldaEAN13(QWidget* padre) : QLabel(padre) {
    setAlignment(Qt::AlignCenter);
    setFixedSize(kLadoCelda, kLadoCelda);
    setStyleSheet(kEstiloCelda);
}

void TCeldaEAN13::mousePressEvent(QMouseEvent*) {
    emit Pulsada();
}

// Qt delivers a press before the double click, so the cell gets the chosen letter twice before the
// pad opens; cancelling the pad leaves that letter in place.
void TCeldaEAN13::mouseDoubleClickEvent(QMouseEvent*) {
    emit Pulsada();
    emit PulsadaDosVeces();
}

TEditorEAN13::TEditorEAN13(const QString& codIdioma, QWidget* padre)
    : QWidget(padre), codIdioma_(codIdioma) {
    // Kept as a member because resizeEvent changes its direction.
    radios_ = new QBoxLayout(QBoxLayout::LeftToRight);
    auto* radios = radios_;
    radios->setSpacing(12);
    rbEAN13Importe = new QRadioButton(tr("(I) Importe "), this);
    rbEAN13Decimales = new QRadioButton(tr("(D) Decimales"), this);
    rbEAN13Caracter = new QRadioButton(tr("(X) Carácter"), this);
    for (auto [radio, nombre] : {std::pair{rbEAN13Importe, "rbEAN13Importe"},
                                 {rbEAN13Decimales, "rbEAN13Decimales"},
                                 {rbEAN13Caracter, "rbEAN13Caracter"}}) {
        radio->setObjectName(nombre);
        radio->setFocusPolicy(Qt::NoFocus);
        ColoresDeMarca(radio);
        radios->addWidget(radio);
    }
    radios->addStretch();
    rbEAN13Importe->setChecked(true);

    auto* rejilla = new QGridLayout;
    rejilla->setHorizontalSpacing(4);
    rejilla->setVerticalSpacing(2);
    // Row 0 holds the position numbers and row 1 the cells, so column i is position i + 1 and
    // holds the cell named paEAN13_<i + 1>.
    for (int i = 0; i < kPosiciones; ++i) {
        rejilla->addWidget(NumeroPosicion(i + 1, this), 0, i);
        auto* celda = new TCeldaEAN13(this);
        celda->setObjectName(QStringLiteral("paEAN13_%1").arg(i + 1));
        // Each lambda captures its own cell, so one Escribir and one PedirDigito serve all twelve
        // cells.
        connect(celda, &TCeldaEAN13::Pulsada, this, [this, celda] { Escribir(celda); });
        connect(celda, &TCeldaEAN13::PulsadaDosVeces, this, [this, celda] { PedirDigito(celda); });
        rejilla->addWidget(celda, 1, i);
        celdas_[static_cast<size_t>(i)] = celda;
    }
    rejilla->addWidget(NumeroPosicion(kPosiciones + 1, this), 0, kPosiciones);
    auto* digitoControl = new QLabel(QStringLiteral("DC"), this);
    digitoControl->setObjectName("paEAN13_DC");
    digitoControl->setAlignment(Qt::AlignCenter);
    digitoControl->setFixedSize(kLadoCelda, kLadoCelda);
    digitoControl->setStyleSheet(kEstiloDigitoControl);
    rejilla->addWidget(digitoControl, 1, kPosiciones);
    // The stretch in the column after the check digit keeps the grid packed to the left however
    // wide the page is.
    rejilla->setColumnStretch(kPosiciones + 1, 1);

    auto* ayuda = new QLabel(tr("Toque una casilla para poner la letra elegida; tóquela dos veces "
                                "para poner una cifra fija."),
                             this);
    ayuda->setStyleSheet("color: rgb(190, 190, 196); font-size: 15px;");
    ayuda->setWordWrap(true);
    // A wrapped label inside a page gets the height of the lines it needs at its widest; keep
    // room for two, which the hint takes at the dialog's width in any language.
    ayuda->ensurePolished();
    ayuda->setMinimumHeight(2 * ayuda->fontMetrics().lineSpacing());

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addLayout(radios);
    columna->addLayout(rejilla);
    columna->addWidget(ayuda);
    // As narrow as the cells: the radio buttons go one under another where they do not fit
    // side by side.
    setMinimumWidth((kPosiciones + 1) * kLadoCelda + kPosiciones * rejilla->horizontalSpacing());
}

void TEditorEAN13::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    // The width the radio row needs: the three buttons' hinted widths plus two gaps of 12, so 24
    // px is added to the buttons. When that is more than the widget's width, they stack.
    int ancho = 2 * radios_->spacing();
    for (auto* radio : {rbEAN13Importe, rbEAN13Decimales, rbEAN13Caracter})
        ancho += radio->sizeHint().width();
    radios_->setDirection(ancho <= width() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void TEditorEAN13::Cargar(const QString& diseno) {
    for (int i = 0; i < kPosiciones; ++i)
        celdas_[static_cast<size_t>(i)]->setText(i < diseno.size() ? QString(diseno[i])
                                                                   : QString());
}

QString TEditorEAN13::Diseno() const {
    QString diseno;
    // An empty cell adds nothing, so the result is shorter than twelve whenever any cell is blank,
    // and DisenoEAN13Completo then rejects it.
    for (const auto* celda : celdas_) diseno += celda->text();
    return diseno;
}

void TEditorEAN13::Escribir(TCeldaEAN13* celda) {
    // "D" when Decimales is checked, "X" when Carácter is, and "I" otherwise, which matches the
    // start state set above.
    celda->setText(rbEAN13Decimales->isChecked()  ? QStringLiteral("D")
                   : rbEAN13Caracter->isChecked() ? QStringLiteral("X")
                                                  : QStringLiteral("I"));
}

void TEditorEAN13::PedirDigito(TCeldaEAN13* celda) {
    TfrmIntroducirImporte pad(codIdioma_, this);
    pad.ConfigurarPantalla(TTipoImporte::tiEntero, 1, tr("Entrar valor"));
    // On cancel the cell keeps whatever the taps wrote.
    if (pad.exec() != QDialog::Accepted) return;
    // The pad's value is rounded to the nearest whole number, halves away from zero: 2.5 becomes
    // "3".
    celda->setText(QString::number(std::lround(pad.ImporteOut())));
}

bool DisenoEAN13Completo(const QString& diseno) {
    // The default "123IIIIIDDXX" passes, since it has twelve characters and holds "I".
    // "123XXXXXXXXX" fails for lack of "I" or "D", and any layout with a blank cell fails on
    // length.
    return diseno.size() == TEditorEAN13::kPosiciones &&
           (diseno.contains(u'I') || diseno.contains(u'D'));
}
