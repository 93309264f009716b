/*
 * Builds a fixed-size touch message box that is either an information notice or a yes/no question,
 * plus the two blocking helpers that show it. The constructor lays out every widget once and hides
 * both icons and the second button. PrepararMensaje or PrepararPregunta then picks the icon, texts
 * and buttons, and runs before exec. Both end by centring the visible buttons and then growing the
 * box downward to fit the text, in that order, since the growth only shifts buttons vertically.
 * Only the information form starts the inactivity timer, whose timeout accepts the box.
 */
#include "common/widgets/frm_MsgTavorix.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "common/widgets/EstiloTactil.h"
#include "common/widgets/IconoRedondo.h"

namespace {
constexpr int kAnchoBoton = 120;
// How far each button moves left of its lone position when both show; twice this minus kAnchoBoton
// (130 − 120 = 10) is the gap between the two.
constexpr int kDesplazamientoPregunta = 65;
}  // namespace

TfrmMsgTavorix::TfrmMsgTavorix(QWidget* propietario) : QDialog(propietario) {
    estilo::PrepararVentanaTactil(this, QSize(522, 168));
    marco_ = new QFrame(this);
    marco_->setGeometry(8, 8, 506, 100);
    marco_->setStyleSheet("QFrame { border: 1px solid rgb(200, 200, 200); }");

    ImgInformation = new TIconoRedondo(u'i', QColor(0, 110, 190), this);
    ImgInterrogante = new TIconoRedondo(u'?', QColor(0, 140, 90), this);
    for (auto* icono : {ImgInformation, ImgInterrogante}) {
        icono->setGeometry(22, 30, 56, 56);
        icono->hide();
    }

    lblMensaje = new QLabel(this);
    lblMensaje->setObjectName("lblMensaje");
    lblMensaje->setGeometry(90, 12, 416, 92);
    lblMensaje->setAlignment(Qt::AlignCenter);
    lblMensaje->setWordWrap(true);
    QFont letra = lblMensaje->font();
    letra.setPixelSize(16);
    lblMensaje->setFont(letra);

    btnAceptar = estilo::BotonTactil(tr("Aceptar"), "btnAceptar", this);
    // (522 − 120) / 2 = 201, centred as a lone button.
    btnAceptar->setGeometry((width() - kAnchoBoton) / 2, 116, kAnchoBoton, 44);
    btnCancelar = estilo::BotonTactil(tr("Cancelar"), "btnCancelar", this);
    // Hidden where, moved left with "Sí", it ends beside it and the pair is centred.
    btnCancelar->setGeometry(btnAceptar->x() + 2 * kDesplazamientoPregunta, 116, kAnchoBoton, 44);
    btnCancelar->hide();
    connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    timerInactividad = new QTimer(this);
    timerInactividad->setObjectName("timerInactividad");
    timerInactividad->setSingleShot(true);
    // A timeout acts as a press of the accept button, so the dialog ends Accepted just as if the
    // operator had tapped it.
    connect(timerInactividad, &QTimer::timeout, this, [this] {
        timerInactividad->stop();
        btnAceptar->click();
    });
}

void TfrmMsgTavorix::PrepararMensaje(const QString& texto) {
    // The interval counts from this call, not from the moment exec shows the box.
    timerInactividad->start(IntervaloInactividadMs);
    ImgInformation->show();
    lblMensaje->setText(texto);
    btnAceptar->setText(tr("Aceptar"));
    btnAceptar->setAccessibleName(btnAceptar->text());
    CentrarBotones();
    AjustarAltoAlTexto();
}

void TfrmMsgTavorix::PrepararPregunta(const QString& texto) {
    ImgInterrogante->show();
    lblMensaje->setText(texto);
    btnCancelar->show();
    btnAceptar->setText(tr("Sí"));
    btnCancelar->setText(tr("No"));
    for (auto* boton : {btnAceptar, btnCancelar}) boton->setAccessibleName(boton->text());
    CentrarBotones();
    AjustarAltoAlTexto();
}

// The buttons side by side in the middle: with both, each is moved 65 pixels left of where
// it stood alone. A language whose word is longer widens its button.
void TfrmMsgTavorix::CentrarBotones() {
    // Worked through: hueco is 10 and ancho starts at −10, so n buttons add only n − 1 gaps. One
    // 120-pixel button gives ancho 120 and x = 201. Two give ancho 250 and x = (522 − 250) / 2 =
    // 136 for "Sí" and 266 for "No", each 65 left of 201 and 331.
    const int hueco = 2 * kDesplazamientoPregunta - kAnchoBoton;
    int ancho = -hueco;
    for (QPushButton* boton : {btnAceptar, btnCancelar}) {
        if (boton->isHidden()) continue;
        // Never narrower than 120; a longer translated word takes its size hint instead.
        boton->resize(std::max(kAnchoBoton, boton->sizeHint().width()), boton->height());
        ancho += boton->width() + hueco;
    }
    int x = (width() - ancho) / 2;
    for (QPushButton* boton : {btnAceptar, btnCancelar}) {
        if (boton->isHidden()) continue;
        boton->move(x, boton->y());
        x += boton->width() + hueco;
    }
}

// The box keeps its width; a text with more lines than the frame holds makes it taller, as
// far as the screen allows, so that no line of it is lost.
void TfrmMsgTavorix::AjustarAltoAlTexto() {
    // The height the wrapped text needs at the label's width, minus the height the label has;
    // negative when the text already fits.
    const int falta = lblMensaje->heightForWidth(lblMensaje->width()) - lblMensaje->height();
    // Clamped between zero and the room left on screen: text needing 48 more pixels makes the box
    // 216 high if the screen allows, and a box already as tall as the screen does not grow.
    const int mas = std::max(0, std::min(falta, estilo::Pantalla().height() - height()));
    if (mas == 0) return;
    setFixedSize(width(), height() + mas);
    marco_->resize(marco_->width(), marco_->height() + mas);
    lblMensaje->resize(lblMensaje->width(), lblMensaje->height() + mas);
    // Both icons are recentred on the grown frame, so whichever one is shown stays in the middle.
    for (QWidget* icono : {ImgInformation, ImgInterrogante})
        icono->move(icono->x(), marco_->geometry().center().y() - icono->height() / 2);
    // The buttons keep the x that CentrarBotones gave them and drop by the same amount.
    for (QWidget* boton : {btnAceptar, btnCancelar}) boton->move(boton->x(), boton->y() + mas);
    estilo::CentrarEnPantalla(this);
}

void MostrarMensaje(const QString& texto, QWidget* propietario) {
    TfrmMsgTavorix caja(propietario);
    caja.PrepararMensaje(texto);
    // Modal and blocking; the box lives on the stack and is destroyed when the call returns.
    caja.exec();
}

bool Preguntar(const QString& texto, QWidget* propietario) {
    TfrmMsgTavorix caja(propietario);
    caja.PrepararPregunta(texto);
    // Accepted only through "Sí", since no timer runs for a question; "No", Escape or closing the
    // window give false.
    return caja.exec() == QDialog::Accepted;
}
