/*
 * Lists print queues as tiles in a QListWidget in icon mode, each with a drawn printer icon and
 * its text. Cargar rebuilds the tiles, preselects the queue that ColaPara gives for the configured
 * name, and remembers that selection so Cambiada can report a different choice. resizeEvent
 * recomputes the grid so that kPorFila tiles share the width.
 */
#include "link/ui/SelectorImpresora.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>

namespace {

constexpr int kLadoDibujo = 48;

// A printer seen from the front: the paper tray, the body and a sheet coming out.
QIcon DibujoImpresora() {
    // The pixmap starts fully transparent, so only the drawn shapes show over the list's
    // background.
    QPixmap dibujo(kLadoDibujo, kLadoDibujo);
    dibujo.fill(Qt::transparent);
    QPainter pintor(&dibujo);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(QColor(40, 40, 44), 2));
    pintor.setBrush(QColor(235, 235, 240));
    pintor.drawRect(14, 4, 20, 14);
    pintor.setBrush(QColor(170, 170, 178));
    pintor.drawRoundedRect(4, 16, 40, 20, 4, 4);
    pintor.setBrush(Qt::white);
    pintor.drawRect(12, 30, 24, 14);
    pintor.setBrush(QColor(0, 170, 90));
    pintor.drawEllipse(36, 21, 4, 4);
    return QIcon(dibujo);
}

// The tile's text: the description the operator knows, then the queue's own name.
QString TextoDeCola(const TColaImpresion& cola) {
    const QString nombre = QString::fromStdString(cola.Nombre);
    // With an empty description, or one equal to the name, only the name is shown. Otherwise it is
    // the description with the name in parentheses on a second line.
    if (cola.Descripcion.empty() || cola.Descripcion == cola.Nombre) return nombre;
    return QString::fromStdString(cola.Descripcion) + "\n(" + nombre + ")";
}

}  // namespace

TSelectorImpresora::TSelectorImpresora(QWidget* padre) : QListWidget(padre) {
    setObjectName("SelectorImpresora");
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setWordWrap(true);
    setUniformItemSizes(true);
    setSpacing(0);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(kLadoDibujo, kLadoDibujo));
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(
        "QListWidget { background: rgb(36, 36, 38); border: 1px solid rgb(90, 90, 96); "
        "color: white; font-size: 16px; }"
        "QListWidget::item { border-radius: 6px; padding: 4px; }"
        "QListWidget::item:selected { background: rgb(0, 110, 190); color: white; }");
}

void TSelectorImpresora::Cargar(const std::vector<TColaImpresion>& colas,
                                const std::string& configurada) {
    clear();
    const QIcon dibujo = DibujoImpresora();
    // The configured name is mapped through ColaPara and compared with each queue's Nombre. An
    // empty configuration selects no tile.
    const QString usada = QString::fromStdString(configurada.empty() ? "" : ColaPara(configurada));
    for (const auto& cola : colas) {
        auto* tile = new QListWidgetItem(dibujo, TextoDeCola(cola), this);
        // The queue name is stored under Qt::UserRole because the visible text may hold the
        // description.
        tile->setData(Qt::UserRole, QString::fromStdString(cola.Nombre));
        tile->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        tile->setToolTip(QString::fromStdString(cola.Nombre));
        if (!usada.isEmpty() && usada == QString::fromStdString(cola.Nombre)) setCurrentItem(tile);
    }
    // Kept so Cambiada compares against the selection made here and not against an operator
    // choice.
    colaInicial_ = ColaSeleccionada();
    // Example: 5 queues give 5/4+1 = 2 rows, so the minimum height is 2*116+4 = 236 px. Any count
    // of 8 or more is held at 3 rows, 352 px.
    const int filas = static_cast<int>(colas.size()) / kPorFila + 1;
    setMinimumHeight(std::min(filas, 3) * kAltoFila + 4);
}

QString TSelectorImpresora::ColaSeleccionada() const {
    const auto elegidas = selectedItems();
    return elegidas.isEmpty() ? QString() : elegidas.front()->data(Qt::UserRole).toString();
}

void TSelectorImpresora::resizeEvent(QResizeEvent* evento) {
    QListWidget::resizeEvent(evento);
    // Room for the scroll bar, which appears when there are more rows than fit.
    const int ancho = (viewport()->width() - verticalScrollBar()->sizeHint().width()) / kPorFila;
    const QSize tile(ancho, kAltoFila);
    setGridSize(tile);
    for (int i = 0; i < count(); ++i) item(i)->setSizeHint(tile - QSize(4, 4));
}
