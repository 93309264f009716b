/*
 * Shows a touch window with three buttons and holds its caller in a local event loop until a
 * button is pressed or the window is closed. A button stores its TTipoRetirada in respuesta_ and
 * emits Respondido, which quits the loop. Closing the window emits Respondido with no answer,
 * which the caller reads as trNone.
 */
#include "common/widgets/DlgAskTipoPieza.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "common/widgets/EstiloTactil.h"
#include "common/widgets/frm_FondoTransparente.h"

namespace {
// A 366 by 414 window leaves a 352 by 400 dark panel inside a 7-pixel white border.
constexpr int kMarcoBlanco = 7;
}  // namespace

TDlgAskTipoPieza::TDlgAskTipoPieza() {
    estilo::PrepararVentanaTactil(this, QSize(366, 414));
    setWindowTitle(tr("Seleccione Tipo"));
    setStyleSheet(styleSheet() +
                  "QWidget#ventanaTactil { background: white; }"
                  "QWidget#fondo { background: qlineargradient(x1:0, y1:0, x2:0, "
                  "y2:1, stop:0 rgb(70, 70, 76), stop:1 rgb(30, 30, 32)); }");
    auto* fondo = new QWidget(this);
    fondo->setObjectName("fondo");
    fondo->setAttribute(Qt::WA_StyledBackground);
    fondo->setGeometry(rect().adjusted(kMarcoBlanco, kMarcoBlanco, -kMarcoBlanco, -kMarcoBlanco));

    auto* disposicion = new QVBoxLayout(fondo);
    disposicion->setContentsMargins(30, 20, 30, 30);
    disposicion->setSpacing(18);
    auto* titulo = new QLabel(tr("Seleccione Tipo"), fondo);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet("color: white; font-size: 26px; font-weight: bold;");
    disposicion->addWidget(titulo);

    // Each object name goes with its answer, in the same order as the captions below.
    const std::pair<const char*, TTipoRetirada> botones[] = {
        {"btnConfig", TTipoRetirada::trMoneda},
        {"LMDShapeButton1", TTipoRetirada::trBillete},
        {"LMDShapeButton2", TTipoRetirada::trNone}};
    const QString textos[] = {tr("Monedas"), tr("Billetes"), tr("Cancelar")};
    for (int i = 0; i < 3; ++i) {
        auto* boton = estilo::BotonTactil(textos[i], botones[i].first, fondo);
        boton->setMinimumHeight(80);
        boton->setStyleSheet("font-size: 26px;");
        connect(boton, &QPushButton::clicked, this,
                [this, tipo = botones[i].second] { Responder(tipo); });
        disposicion->addWidget(boton);
    }
}

void TDlgAskTipoPieza::Responder(TTipoRetirada tipo) {
    respuesta_ = tipo;
    emit Respondido();
}

void TDlgAskTipoPieza::closeEvent(QCloseEvent* evento) {
    QWidget::closeEvent(evento);
    // Ends the caller's wait even though no button was pressed.
    emit Respondido();
}

TTipoRetirada PreguntarTipoPieza() {
    TOscurecimientoTemporal oscurecido(TDlgAskTipoPieza::kOpacidadFondo);
    auto ventana = std::make_unique<TDlgAskTipoPieza>();
    QEventLoop espera;
    QObject::connect(ventana.get(), &TDlgAskTipoPieza::Respondido, &espera, &QEventLoop::quit);
    ventana->show();
    ventana->raise();
    // Waits only while there is no answer. quit on a loop that has not started has no effect, so
    // an answer given before exec would otherwise leave the loop waiting.
    if (!ventana->Respuesta()) espera.exec();
    // The window and the dimming both end when this returns.
    return ventana->Respuesta().value_or(TTipoRetirada::trNone);
}
