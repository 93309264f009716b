/*
 * Builds a fixed-size touch menu window: a logo and a title above a rule, an "Inicio" button that
 * closes the window through reject, and below it one button for each given action. Tapping an
 * action's button records that action as chosen and accepts. ShowOptionsMenu triggers the chosen
 * action only after the window has closed. MakeMenuActions creates the three menu actions with
 * translated texts, all owned by the given object, and gives the exit action a painted power icon.
 */
#include "link/ui/FOpcionesMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include "common/widgets/EstiloTactil.h"

namespace {

constexpr int kAncho = 430, kAlto = 396;
// Buttons step down by 62 + 12 = 74 from the first top at 94. The third action's button therefore
// sits at 94 + 3 × 74 = 316 and ends at 378, inside the 396-high window. Every button starts (430
// − 330) / 2 = 50 from the left.
constexpr int kAnchoBoton = 330, kAltoBoton = 62, kPaso = kAltoBoton + 12, kPrimerBoton = 94;

// The exit sign beside "Salir": a power symbol, drawn so that no picture file is needed.
QIcon IconoSalir() {
    QPixmap dibujo(64, 64);
    dibujo.fill(Qt::transparent);
    QPainter pintor(&dibujo);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(QColor(255, 120, 100), 7, Qt::SolidLine, Qt::RoundCap));
    // Qt measures angles in sixteenths of a degree. The arc starts at 125° and runs 290°, which
    // leaves a 70° gap at the top for the vertical stroke drawn at x = 32.
    pintor.drawArc(QRectF(10, 12, 44, 44), 125 * 16, 290 * 16);
    pintor.drawLine(QPointF(32, 6), QPointF(32, 32));
    return QIcon(dibujo);
}

}  // namespace

TFOpcionesMenu::TFOpcionesMenu(const QList<QAction*>& acciones) {
    estilo::PrepararVentanaTactil(this, QSize(kAncho, kAlto));
    setWindowTitle(tr("Opciones"));
    auto* logo = new QLabel(QStringLiteral("TAVORIX"), this);
    logo->setObjectName("ImLogo");
    logo->setGeometry(24, 18, 200, 52);
    logo->setStyleSheet(
        "color: rgb(0, 160, 230); font-size: 30px; font-weight: 900; letter-spacing: 3px;");
    auto* titulo = new QLabel(tr("Opciones"), this);
    titulo->setObjectName("LaTitulo");
    // Right-aligned 24 px in from the right edge: 430 − 24 − 180 = 226.
    titulo->setGeometry(kAncho - 24 - 180, 18, 180, 52);
    titulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titulo->setStyleSheet("font-size: 26px; font-weight: bold;");

    connect(AnadirBoton(tr("Inicio"), "btnVolver", kPrimerBoton), &QPushButton::clicked, this,
            &QDialog::reject);
    int arriba = kPrimerBoton;
    for (QAction* accion : acciones) {
        arriba += kPaso;
        // The button takes the action's object name, so it can be found under the same name as its
        // action.
        auto* boton = AnadirBoton(accion->text(), qPrintable(accion->objectName()), arriba);
        // Only actions that carry an icon get one on their button; the others stay text only.
        if (!accion->icon().isNull()) {
            boton->setIcon(accion->icon());
            boton->setIconSize(QSize(30, 30));
        }
        connect(boton, &QPushButton::clicked, this, [this, accion] {
            // Only recorded here. Running the action is left to the caller after exec returns.
            chosen_ = accion;
            accept();
        });
    }
}

QPushButton* TFOpcionesMenu::AnadirBoton(const QString& texto, const char* nombre, int arriba) {
    auto* boton = estilo::BotonTactil(texto, nombre, this);
    boton->setGeometry((kAncho - kAnchoBoton) / 2, arriba, kAnchoBoton, kAltoBoton);
    boton->setStyleSheet("font-size: 22px;");
    return boton;
}

// The background picture: a soft light from the top over the window's dark grey.
void TFOpcionesMenu::paintEvent(QPaintEvent*) {
    QPainter pintor(this);
    QLinearGradient luz(0, 0, 0, height());
    luz.setColorAt(0, QColor(62, 66, 76));
    luz.setColorAt(0.35, estilo::kGrisOscuro);
    luz.setColorAt(1, QColor(32, 32, 35));
    pintor.fillRect(rect(), luz);
    pintor.setPen(QPen(QColor(0, 160, 230), 2));
    // The rule sits at y = 78, just under the logo and title, which end at 18 + 52 = 70.
    pintor.drawLine(24, 78, width() - 24, 78);
}

MenuActions MakeMenuActions(QObject* owner) {
    auto accion = [owner](const char* texto, const char* nombre) {
        // The texts are marked with QT_TRANSLATE_NOOP in the "TFOpcionesMenu" context so the
        // translation tool collects them, and they are translated here at run time in that same
        // context.
        auto* a = new QAction(QCoreApplication::translate("TFOpcionesMenu", texto), owner);
        a->setObjectName(nombre);
        return a;
    };
    MenuActions acciones{
        accion(QT_TRANSLATE_NOOP("TFOpcionesMenu", "Menú Tavorix"), "btnMenuTavorix"),
        accion(QT_TRANSLATE_NOOP("TFOpcionesMenu", "Configuración"), "btnConfiguracion"),
        accion(QT_TRANSLATE_NOOP("TFOpcionesMenu", "Salir"), "btnSalir")};
    acciones.Exit->setIcon(IconoSalir());
    return acciones;
}

void ShowOptionsMenu(const QList<QAction*>& acciones) {
    TFOpcionesMenu menu(acciones);
    // The menu is gone before the action runs: what the action opens is not stacked over it.
    if (menu.exec() == QDialog::Accepted && menu.Chosen()) menu.Chosen()->trigger();
}
