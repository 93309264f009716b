/*
 * A frameless, always-on-top strip across the top of the screen that rotates through a list of
 * alerts, blinks its background, and runs the shown alert's action when clicked. One bar exists at
 * a time, held in barraAlertas: MostrarBarraAlertas creates it on first use and reloads it, and
 * CerrarBarraAlertas hides and deletes it. Two timers drive it, TimerAlerta moving to the next
 * alert and TimerFondo toggling between the alert's two background colours.
 */
#include "link/ui/DlgBarraAlertas.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "common/widgets/EstiloTactil.h"
#include "common/widgets/EtiquetaRecortada.h"
#include "common/widgets/IconoRedondo.h"

namespace {

// A QPointer, so it reads null once the bar has been deleted.
QPointer<TDlgBarraAlertas> barraAlertas;

struct Aspecto {
    QColor color1, color2;
    QColor texto;  // dark on the light backgrounds, where white would be hard to read
};

Aspecto AspectoDe(TTipoAlerta tipo) {
    switch (tipo) {
        case TTipoAlerta::taProhibido:
            return {QColor(255, 0, 0), QColor(81, 0, 0), Qt::white};
        case TTipoAlerta::taAtencion:
            return {QColor(255, 126, 0), QColor(255, 126, 0), Qt::black};
        case TTipoAlerta::taAviso:
            break;
    }
    // taAviso and any value outside the listed ones get this amber look.
    return {QColor(239, 180, 90), QColor(239, 180, 90), Qt::black};
}

// The widget is made as Clase but returned as QLabel*, so Clase must derive from QLabel.
template <class Clase = QLabel>
QLabel* Etiqueta(QWidget* padre, const char* nombre, bool negrita) {
    auto* etiqueta = new Clase(padre);
    etiqueta->setObjectName(nombre);
    QFont letra = etiqueta->font();
    letra.setPixelSize(16);
    letra.setBold(negrita);
    etiqueta->setFont(letra);
    return etiqueta;
}

}  // namespace

TDlgBarraAlertas::TDlgBarraAlertas(TOnLanzarAccion FOnLanzarAccion)
    : FOnLanzarAccion(std::move(FOnLanzarAccion)) {
    // Not taking focus, together with WA_ShowWithoutActivating below, keeps keyboard input on the
    // till's window while the bar shows.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::PointingHandCursor);
    const QRect pantalla = estilo::Pantalla();
    setGeometry(pantalla.left(), pantalla.top(), pantalla.width(), kAlto);
    setFixedHeight(kAlto);

    ImProhibido = new TIconoRedondo(u'\u2013', QColor(120, 0, 0), this);
    ImExclamacion = new TIconoRedondo(u'!', QColor(40, 40, 40), this);
    ImInformacion = new TIconoRedondo(u'i', QColor(40, 40, 40), this);
    ImProhibido->setObjectName("ImProhibido");
    ImExclamacion->setObjectName("ImExclamacion");
    ImInformacion->setObjectName("ImInformacion");
    // The bar is one line across the screen: the message gives way to the pieces and, where
    // the screen is too narrow for it, is cut short with "…".
    LaMensaje = Etiqueta<TEtiquetaRecortada>(this, "LaMensaje", true);
    LaMensaje->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LaPiezas = Etiqueta(this, "LaPiezas", false);

    auto* ImClose = estilo::BotonTactil(QStringLiteral("✕"), "ImClose", this);
    ImClose->setAccessibleName(tr("Cerrar"));
    ImClose->setStyleSheet(
        "QPushButton { background: rgba(0, 0, 0, 90); border: none; "
        "border-radius: 0; color: white; font-size: 16px; padding: 0; }");
    ImClose->setFixedSize(40, kAlto);
    connect(ImClose, &QPushButton::clicked, this, [] { CerrarBarraAlertas(); });

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(4, 0, 0, 0);
    fila->setSpacing(8);
    // Each icon is kAlto-4 pixels square; MostrarSiguiente shows only the one matching the current
    // alert.
    for (auto* icono : {ImProhibido, ImExclamacion, ImInformacion}) {
        icono->setFixedSize(kAlto - 4, kAlto - 4);
        fila->addWidget(icono);
    }
    fila->addWidget(LaMensaje, 1);
    fila->addWidget(LaPiezas);
    fila->addWidget(ImClose);

    TimerAlerta = new QTimer(this);
    TimerAlerta->setObjectName("TimerAlerta");
    connect(TimerAlerta, &QTimer::timeout, this, &TDlgBarraAlertas::MostrarSiguiente);
    TimerFondo = new QTimer(this);
    TimerFondo->setObjectName("TimerFondo");
    connect(TimerFondo, &QTimer::timeout, this, &TDlgBarraAlertas::Parpadear);
}

// The timers stop before the list changes, and the index resets to -1 so that MostrarSiguiente
// shows the first alert; restarting them gives that alert a full rotation interval.
void TDlgBarraAlertas::CargarAlertas(const TListaAlertas& L) {
    TimerAlerta->stop();
    TimerFondo->stop();
    FAlertas = L;
    FIdxActual = -1;
    MostrarSiguiente();
    TimerFondo->start(IntervaloParpadeoMs);
    TimerAlerta->start(IntervaloRotacionMs);
}

void TDlgBarraAlertas::MostrarSiguiente() {
    if (FAlertas.empty()) return;
    // Wraps around: with three alerts, index 2 goes back to 0.
    FIdxActual = (FIdxActual + 1) % static_cast<int>(FAlertas.size());
    const TBEAlerta& alerta = FAlertas[static_cast<std::size_t>(FIdxActual)];
    ImProhibido->setVisible(alerta.Tipo == TTipoAlerta::taProhibido);
    ImExclamacion->setVisible(alerta.Tipo == TTipoAlerta::taAtencion);
    ImInformacion->setVisible(alerta.Tipo == TTipoAlerta::taAviso);
    const Aspecto aspecto = AspectoDe(alerta.Tipo);
    FCOlor1 = aspecto.color1;
    FCOlor2 = aspecto.color2;
    for (QLabel* etiqueta : {LaMensaje, LaPiezas}) {
        QPalette paleta = etiqueta->palette();
        paleta.setColor(QPalette::WindowText, aspecto.texto);
        etiqueta->setPalette(paleta);
    }
    // The message text is the translation key in the "TBEAlerta" context; the pieces text is shown
    // untranslated.
    LaMensaje->setText(QCoreApplication::translate("TBEAlerta", alerta.Mensaje.c_str()));
    LaPiezas->setText(QString::fromStdString(alerta.Piezas));
    colorFondo_ = FCOlor1;
    update();
}

void TDlgBarraAlertas::Parpadear() {
    // For taAtencion and taAviso both colours are equal, so only taProhibido visibly blinks; raise
    // on every tick keeps the bar above windows opened meanwhile.
    colorFondo_ = colorFondo_ == FCOlor1 ? FCOlor2 : FCOlor1;
    update();
    raise();
}

void TDlgBarraAlertas::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), colorFondo_);
}

void TDlgBarraAlertas::mouseReleaseEvent(QMouseEvent* evento) {
    if (evento->button() != Qt::LeftButton || !rect().contains(evento->position().toPoint()))
        return;
    // FIdxActual is -1 only before any alert was shown, so a click then does nothing.
    if (FOnLanzarAccion && FIdxActual >= 0)
        FOnLanzarAccion(FAlertas[static_cast<std::size_t>(FIdxActual)].Accion);
}

void MostrarBarraAlertas(const TListaAlertas& L, TOnLanzarAccion handler) {
    if (L.empty()) {
        CerrarBarraAlertas();
        return;
    }
    // The handler is taken only when the bar is created; a bar already shown keeps its first
    // handler.
    if (!barraAlertas) barraAlertas = new TDlgBarraAlertas(std::move(handler));
    barraAlertas->CargarAlertas(L);
    barraAlertas->show();
    barraAlertas->raise();
}

void CerrarBarraAlertas() {
    if (!barraAlertas) return;
    barraAlertas->hide();
    barraAlertas->deleteLater();  // may be called from the bar's own close button
    // Clearing the pointer now, before the deferred deletion happens, lets a following
    // MostrarBarraAlertas create a new bar at once.
    barraAlertas = nullptr;
}

TDlgBarraAlertas* BarraAlertas() {
    return barraAlertas;
}
