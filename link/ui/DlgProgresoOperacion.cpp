/*
 * Drives a borderless, always-on-top window that follows a payment at the till: a strip across the
 * top shows the coin and bill units' states and the Total, Entregado and Falta/Cambio amounts, and
 * the area below holds the device's browser page. The free functions keep a single window in a
 * guarded pointer, build it on the first call to MostrarProgresoOperacion and reuse it until
 * DestruirProgresoOperacion. Mostrar resets the strip and sizes the window to the full screen or
 * the strip alone; Actualizar then refreshes the states and amounts. A click on a strip-only
 * window grows it to the full screen.
 */
#include "link/ui/DlgProgresoOperacion.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <array>

#include "common/widgets/EstiloTactil.h"
#include "common/widgets/EtiquetaRecortada.h"
#include "common/widgets/FormatearImporte.h"
#include "common/widgets/IconoRedondo.h"
#include "link/ui/NavegadorDispositivo.h"

namespace {

// A guarded pointer: it becomes null when the window is deleted, so the next
// MostrarProgresoOperacion builds a new one.
QPointer<TDlgProgresoOperacion> progresoOperacion;

// Normal states and the amount delivered are drawn green; alarm states and the amount missing are
// drawn red.
const QColor kVerde(90, 220, 110);
const QColor kRojo(255, 105, 95);

// States from -3 to 13, in order.
// clang-format off
constexpr std::array<const char*, 17> kEstadosUnidad{
    QT_TRANSLATE_NOOP("TDlgProgresoOperacion", "Error conexión"),
    QT_TRANSLATE_NOOP("TDlgProgresoOperacion", "Desconectado"),
    QT_TRANSLATE_NOOP("TDlgProgresoOperacion", "Error dispositivo"),
    QT_TRANSLATE_NOOP("TDlgProgresoOperacion", "Inicializando"),
    QT_TRANSLATE_NOOP("TDlgProgresoOperacion", "Conectado"),
    QT_TRANSLATE_NOOP("TDlgProgresoOperacion", "Configurando"),
    QT_TRANSLATE_NOOP("TDlgProgresoOperacion", "Activado"),
    QT_TRANSLATE_NOOP("TDlgProgresoOperacion", "En Aceptación"),
    QT_TRANSLATE_NOOP("TDlgProgresoOperacion", "Pagando"),
    QT_TRANSLATE_NOOP("TDlgProgresoOperacion", "Traspasando"),
    QT_TRANSLATE_NOOP("TDlgProgresoOperacion", "Dispensador Vacío"),
    QT_TRANSLATE_NOOP("TDlgProgresoOperacion", "Exceso niveles casete"),
    QT_TRANSLATE_NOOP("TDlgProgresoOperacion", "Exceso niveles reciclador"),
    QT_TRANSLATE_NOOP("TDlgProgresoOperacion", "Casete Introducido"),
    QT_TRANSLATE_NOOP("TDlgProgresoOperacion", "Casete Retirado"),
    QT_TRANSLATE_NOOP("TDlgProgresoOperacion", "Expulsando"),
    QT_TRANSLATE_NOOP("TDlgProgresoOperacion", "Parando Aceptación"),
};
// clang-format on
constexpr int32_t kPrimerEstado = -3;
// Position 14 in kEstadosUnidad (11 + 3). With the negative states it is drawn as an alarm.
constexpr int32_t kCaseteRetirado = 11;

// A bank note: the picture of the bill unit beside its state.
class TIconoBillete : public QWidget {
  public:
    // Nothing but the picture: the unit's state goes in the label beside it.
    explicit TIconoBillete(QWidget* padre) : QWidget(padre) {}

  protected:
    // At the fixed size 34 × 28 set in CrearEstadoDispositivos, the bill is 32 × 18, with a ring
    // of radius 6 at its centre.
    void paintEvent(QPaintEvent*) override {
        QPainter pintor(this);
        pintor.setRenderHint(QPainter::Antialiasing);
        const QRectF billete = QRectF(rect()).adjusted(1, 5, -1, -5);
        pintor.setPen(QPen(QColor(230, 240, 230), 1.5));
        pintor.setBrush(QColor(40, 130, 80));
        pintor.drawRoundedRect(billete, 2, 2);
        pintor.setBrush(Qt::NoBrush);
        pintor.drawEllipse(billete.center(), billete.height() / 3, billete.height() / 3);
    }
};

// `Clase` must be a QLabel that can be built from a text and a parent. A null `nombre` leaves the
// label unnamed. Text is 16 px bold, and its colour comes from the palette, as in PonerEstado.
template <class Clase = QLabel>
QLabel* Etiqueta(QWidget* padre, const QString& texto, const char* nombre, QColor color) {
    auto* etiqueta = new Clase(texto, padre);
    if (nombre) etiqueta->setObjectName(nombre);
    QFont letra = etiqueta->font();
    letra.setPixelSize(16);
    letra.setBold(true);
    etiqueta->setFont(letra);
    QPalette paleta = etiqueta->palette();
    paleta.setColor(QPalette::WindowText, color);
    etiqueta->setPalette(paleta);
    return etiqueta;
}

// Installs the row on `panel` with 8 px at either end and 8 px between items.
QHBoxLayout* Fila(QWidget* panel) {
    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(8, 0, 8, 0);
    fila->setSpacing(8);
    return fila;
}

QWidget* Separador(QWidget* padre) {
    auto* linea = new QWidget(padre);
    linea->setFixedSize(1, TDlgProgresoOperacion::kAltoTira - 8);
    linea->setAutoFillBackground(true);
    QPalette paleta = linea->palette();
    paleta.setColor(QPalette::Window, Qt::white);
    linea->setPalette(paleta);
    return linea;
}

}  // namespace

// The state is widened to 64 bits before the offset, so values near the int32 limits cannot
// overflow. Example: state 11 gives index 14, "Casete Retirado"; state 14 gives index 17, past the
// end, and so an empty text. The text is translated at run time under the same context its entry
// was marked with.
QString TextoEstadoUnidad(int32_t estado) {
    const int64_t indice = int64_t{estado} - kPrimerEstado;
    if (indice < 0 || indice >= static_cast<int64_t>(kEstadosUnidad.size())) return {};
    return QCoreApplication::translate("TDlgProgresoOperacion",
                                       kEstadosUnidad[static_cast<std::size_t>(indice)]);
}

// The three negative states (connection error, disconnected, device error) and a removed cassette.
// Any other negative value counts too, even one with no text.
bool EsEstadoAlarma(int32_t estado) {
    return estado < 0 || estado == kCaseteRetirado;
}

// Two children share the window: PaPiezas, the strip at the top, and PaNavegador below it.
// Disponer positions them; the constructor only builds them.
TDlgProgresoOperacion::TDlgProgresoOperacion(const TRegWinTavorix5& config) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, estilo::kGrisBarra);
    setPalette(fondo);

    PaPiezas = new QWidget(this);
    PaPiezas->setObjectName("PaPiezas");
    auto* tira = Fila(PaPiezas);
    // The outer row has no margins of its own, because each inner panel brings its own 8 px.
    tira->setContentsMargins(0, 0, 0, 0);

    CrearEstadoDispositivos();
    CrearImportesParciales();
    tira->addWidget(PaEstadoDispositivos);
    // The stretch pushes the states to the left edge and the amounts to the right edge.
    tira->addStretch(1);
    tira->addWidget(PaImportesParciales);

    PaNavegador = new QWidget(this);
    PaNavegador->setObjectName("PaNavegador");
    navegador_ = new TNavegadorDispositivo(config, PaNavegador);
    navegador_->setObjectName("navegador");
    // The hand cursor marks the strip as clickable; mouseReleaseEvent handles the click.
    PaPiezas->setCursor(Qt::PointingHandCursor);
}

// The coin unit's and the bill unit's states, each with its picture.
void TDlgProgresoOperacion::CrearEstadoDispositivos() {
    PaEstadoDispositivos = new QWidget(PaPiezas);
    PaEstadoDispositivos->setObjectName("PaEstadoDispositivos");
    auto* estados = Fila(PaEstadoDispositivos);
    auto* ImMonedas = new TIconoRedondo(u'€', QColor(200, 150, 30), PaEstadoDispositivos);
    ImMonedas->setObjectName("ImMonedas");
    // The coin icon is 22 × 22, 3 px short of the strip on top and bottom.
    ImMonedas->setFixedSize(kAltoTira - 6, kAltoTira - 6);
    // A unit's state: on a narrow screen it gives way to the amounts, cut with "…".
    labProgresoMonedero =
        Etiqueta<TEtiquetaRecortada>(PaEstadoDispositivos, {}, "labProgresoMonedero", kVerde);
    auto* ImBilletes = new TIconoBillete(PaEstadoDispositivos);
    ImBilletes->setObjectName("ImBilletes");
    ImBilletes->setFixedSize(34, kAltoTira);
    labProgresoBilletero =
        Etiqueta<TEtiquetaRecortada>(PaEstadoDispositivos, {}, "labProgresoBilletero", kVerde);
    estados->addWidget(ImMonedas);
    estados->addWidget(labProgresoMonedero);
    estados->addSpacing(6);
    estados->addWidget(Separador(PaEstadoDispositivos));
    estados->addSpacing(6);
    estados->addWidget(ImBilletes);
    estados->addWidget(labProgresoBilletero);
}

// "Total", "Entregado" and "Falta" or "Cambio", each with its amount.
void TDlgProgresoOperacion::CrearImportesParciales() {
    PaImportesParciales = new QWidget(PaPiezas);
    PaImportesParciales->setObjectName("PaImportesParciales");
    auto* importes = Fila(PaImportesParciales);
    importes->setSpacing(6);
    // Every amount starts at zero. LaInfoFalta starts as "Falta" and Actualizar switches it to
    // "Cambio".
    const QString cero = FormatearImporte(0);
    LaTotal = Etiqueta(PaImportesParciales, cero, "LaTotal", Qt::white);
    LaEntregado = Etiqueta(PaImportesParciales, cero, "LaEntregado", kVerde);
    LaInfoFalta = Etiqueta(PaImportesParciales, tr("Falta"), "LaInfoFalta", Qt::white);
    LaFaltaCambio = Etiqueta(PaImportesParciales, cero, "LaFaltaCambio", kRojo);
    importes->addWidget(Etiqueta(PaImportesParciales, tr("Total"), nullptr, Qt::white));
    importes->addWidget(LaTotal);
    importes->addSpacing(16);
    importes->addWidget(Etiqueta(PaImportesParciales, tr("Entregado"), nullptr, Qt::white));
    importes->addWidget(LaEntregado);
    importes->addSpacing(16);
    importes->addWidget(LaInfoFalta);
    importes->addWidget(LaFaltaCambio);
}

// Everything is reset before showing, so the last operation's amounts and states do not show
// before the first Actualizar.
void TDlgProgresoOperacion::Mostrar(const QString& sUrl, bool bEnPrimerPlano,
                                    bool bMostrarParciales, bool bMostrarEstadoDispositivos) {
    PaImportesParciales->setVisible(bMostrarParciales);
    PaEstadoDispositivos->setVisible(bMostrarEstadoDispositivos);
    for (QLabel* importe : {LaTotal, LaEntregado, LaFaltaCambio})
        importe->setText(FormatearImporte(0));
    LaInfoFalta->setText(tr("Falta"));
    labProgresoMonedero->clear();
    labProgresoBilletero->clear();

    const QRect pantalla = estilo::Pantalla();
    // In the background the strip alone shows and the till keeps the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating, !bEnPrimerPlano);
    setGeometry(pantalla.left(), pantalla.top(), pantalla.width(),
                bEnPrimerPlano ? pantalla.height() : kAltoTira);
    navegador_->setUrl(QUrl(sUrl));
    // Children are laid out before show(). When the window is strip-high, the browser panel lies
    // below the window's edge and is clipped out of view.
    Disponer();
    show();
    raise();
    if (bEnPrimerPlano) activateWindow();
    LayOutStrip();
}

// The amounts are refreshed only while the panel is not hidden (bMostrarParciales). Example: total
// 1000 and totalin 1500 give "Cambio" 500; totalin 400 gives "Falta" 600; equal amounts give
// "Cambio" 0. The difference is taken in 64 bits to avoid overflow.
void TDlgProgresoOperacion::Actualizar(int32_t total, int32_t totalin, int32_t iEstadoMonedero,
                                       int32_t iEstadoBilletero) {
    PonerEstado(labProgresoMonedero, iEstadoMonedero);
    PonerEstado(labProgresoBilletero, iEstadoBilletero);
    if (!PaImportesParciales->isHidden()) {
        LaTotal->setText(FormatearImporte(total));
        LaEntregado->setText(FormatearImporte(totalin));
        const bool falta = totalin < total;
        LaInfoFalta->setText(falta ? tr("Falta") : tr("Cambio"));
        LaFaltaCambio->setText(
            FormatearImporte(falta ? int64_t{total} - totalin : int64_t{totalin} - total));
    }
    LayOutStrip();
}

void TDlgProgresoOperacion::LayOutStrip() {
    // The inner panels come before the strip that holds them.
    for (QWidget* panel : {PaEstadoDispositivos, PaImportesParciales, PaPiezas})
        if (panel->layout()) panel->layout()->activate();
}

void TDlgProgresoOperacion::Ocultar() {
    hide();
    // Hiding comes first, so the window is already out of view when the page is emptied.
    navegador_->Vaciar();
}

// A state with no text leaves the label empty and still chooses its colour by EsEstadoAlarma.
void TDlgProgresoOperacion::PonerEstado(QLabel* etiqueta, int32_t estado) {
    etiqueta->setText(TextoEstadoUnidad(estado));
    QPalette paleta = etiqueta->palette();
    paleta.setColor(QPalette::WindowText, EsEstadoAlarma(estado) ? kRojo : kVerde);
    etiqueta->setPalette(paleta);
}

// PaPiezas follows the window's width, while the browser area always takes the full screen below
// the strip, whatever the window's current height.
void TDlgProgresoOperacion::Disponer() {
    const QRect pantalla = estilo::Pantalla();
    PaPiezas->setGeometry(0, 0, width(), kAltoTira);
    PaNavegador->setGeometry(0, kAltoTira, pantalla.width(), pantalla.height() - kAltoTira);
    navegador_->setGeometry(PaNavegador->rect());
}

void TDlgProgresoOperacion::mousePressEvent(QMouseEvent* evento) {
    // Taken here so that the release, which does the work, comes to this window too.
    evento->setAccepted(evento->position().y() < kAltoTira);
}

void TDlgProgresoOperacion::mouseReleaseEvent(QMouseEvent* evento) {
    // The click only counts if it lands in the strip and the window is still strip-high. Once the
    // window has grown, further clicks do nothing, and only the next Mostrar shrinks it again.
    if (evento->position().y() >= kAltoTira || height() > kAltoTira) return;
    // Grows the window in place to the screen's height; the window is not activated here.
    setGeometry(x(), y(), width(), estilo::Pantalla().height());
    Disponer();
}

void MostrarProgresoOperacion(const QString& sUrl, bool bEnPrimerPlano, bool bMostrarParciales,
                              bool bMostrarEstadoDispositivos, const TRegWinTavorix5& config) {
    // `config` is used only when the window is built; later calls keep the first window and ignore
    // theirs.
    if (!progresoOperacion) progresoOperacion = new TDlgProgresoOperacion(config);
    progresoOperacion->Mostrar(sUrl, bEnPrimerPlano, bMostrarParciales, bMostrarEstadoDispositivos);
}

void ActualizarProgresoOperacion(int32_t total, int32_t totalin, int32_t /*totalout*/,
                                 int32_t iEstadoMonedero, int32_t iEstadoBilletero) {
    // With no window, or a hidden one, nothing happens, so late updates after Ocultar are dropped.
    if (!progresoOperacion || !progresoOperacion->isVisible()) return;
    progresoOperacion->Actualizar(total, totalin, iEstadoMonedero, iEstadoBilletero);
}

void OcultarProgresoOperacion() {
    if (progresoOperacion) progresoOperacion->Ocultar();
}

TDlgProgresoOperacion* ProgresoOperacion() {
    return progresoOperacion;
}

void DestruirProgresoOperacion() {
    // Deleting a null pointer does nothing; afterwards the guarded pointer reads null.
    delete progresoOperacion.data();
}
