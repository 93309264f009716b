#include "link/ui/FOpcionesMenu.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

#include "common/widgets/EstiloTactil.h"

namespace {

constexpr int kAncho = 430, kAlto = 396;
constexpr int kAnchoBoton = 330, kAltoBoton = 62, kPaso = kAltoBoton + 12, kPrimerBoton = 94;

// The exit sign beside "Salir": a power symbol, drawn so that no picture file is needed.
QIcon IconoSalir() {
    QPixmap dibujo(64, 64);
    dibujo.fill(Qt::transparent);
    QPainter pintor(&dibujo);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(QColor(255, 120, 100), 7, Qt::SolidLine, Qt::RoundCap));
    pintor.drawArc(QRectF(10, 12, 44, 44), 125 * 16, 290 * 16);
    pintor.drawLine(QPointF(32, 6), QPointF(32, 32));
    return QIcon(dibujo);
}

}  // namespace

TFOpcionesMenu::TFOpcionesMenu() {
    estilo::PrepararVentanaTactil(this, QSize(kAncho, kAlto));
    setWindowTitle(tr("Opciones"));
    auto* logo = new QLabel(QStringLiteral("TAVORIX"), this);
    logo->setObjectName("ImLogo");
    logo->setGeometry(24, 18, 200, 52);
    logo->setStyleSheet(
        "color: rgb(0, 160, 230); font-size: 30px; font-weight: 900; letter-spacing: 3px;");
    auto* titulo = new QLabel(tr("Opciones"), this);
    titulo->setObjectName("LaTitulo");
    titulo->setGeometry(kAncho - 24 - 180, 18, 180, 52);
    titulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titulo->setStyleSheet("font-size: 26px; font-weight: bold;");

    AnadirBoton(tr("Inicio"), "btnVolver", TOpcionMenu::tmnNone, kPrimerBoton);
    AnadirBoton(tr("Menú Tavorix"), "btnMenuTavorix", TOpcionMenu::tmnMenuTavorix,
                kPrimerBoton + kPaso);
    AnadirBoton(tr("Configuración"), "btnConfiguracion", TOpcionMenu::tmnConfigurar,
                kPrimerBoton + 2 * kPaso);
    AnadirBoton(tr("Salir"), "btnSalir", TOpcionMenu::tmnSalir, kPrimerBoton + 3 * kPaso);
    auto* salir = findChild<QPushButton*>("btnSalir");
    salir->setIcon(IconoSalir());
    salir->setIconSize(QSize(30, 30));
}

void TFOpcionesMenu::AnadirBoton(const QString& texto, const char* nombre, TOpcionMenu opcion,
                                 int arriba) {
    auto* boton = estilo::BotonTactil(texto, nombre, this);
    boton->setGeometry((kAncho - kAnchoBoton) / 2, arriba, kAnchoBoton, kAltoBoton);
    boton->setStyleSheet("font-size: 22px;");
    connect(boton, &QPushButton::clicked, this, [this, opcion] {
        opcion_ = opcion;
        accept();
    });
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
    pintor.drawLine(24, 78, width() - 24, 78);
}

TOpcionMenu ElegirOpcionMenu() {
    TFOpcionesMenu menu;
    menu.exec();
    return menu.Opcion();
}
