/*
 * Gives the operator's touch windows one look and layout. PrepararVentanaTactil sets the window
 * flags, the shared style sheet and a fixed size, and adds a TMarcoVentana border. Only then does
 * it centre the window, because CentrarEnPantalla measures the window's current size. The buttons
 * and title strip built here are placed by fixed geometry and take their colours from that sheet
 * on their window.
 */
#include "common/widgets/EstiloTactil.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace estilo {
namespace {

// Laid on the whole window so its children inherit it; the rules for ventanaTactil and barraTitulo
// match the object names set below.
const char* const kHojaEstilo = R"(
QWidget#ventanaTactil { background: rgb(45, 45, 48); }
QWidget#ventanaTactil QLabel { color: white; }
QPushButton {
    color: white; background: rgb(70, 70, 76); border: 2px solid rgb(150, 150, 158);
    border-radius: 8px; font-size: 20px; font-weight: bold; padding: 4px;
}
QPushButton:pressed { background: rgb(0, 110, 190); border-color: white; }
QPushButton:disabled { color: rgb(120, 120, 120); }
QLineEdit {
    color: black; background: white; border: 2px solid rgb(150, 150, 158);
    border-radius: 4px; font-size: 24px; padding: 2px 6px;
    lineedit-password-character: 42;
}
QLineEdit:focus { border-color: rgb(0, 140, 230); }
QWidget#barraTitulo { background: rgb(28, 28, 30); }
QWidget#barraTitulo QLabel { color: white; font-size: 20px; font-weight: bold; }
)";

// A light line around the window, so that a dark window stands out over the dimmer or over
// another dark window. It lies above the window's children and lets the touches through.
class TMarcoVentana : public QWidget {
  public:
    explicit TMarcoVentana(QWidget* ventana) : QWidget(ventana) {
        setObjectName("marcoVentana");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(
            "#marcoVentana { background: transparent; "
            "border: 2px solid rgb(170, 170, 178); }");
        ventana->installEventFilter(this);
    }

  protected:
    // Each show or resize gives the frame the window's whole rectangle and raises it above
    // children added later; returning false leaves every event to the window.
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Show || evento->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            raise();
        }
        return false;
    }
};

}  // namespace

QRect Pantalla() {
    QScreen* pantalla = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024x768 area at the origin is assumed.
    return pantalla ? pantalla->geometry() : QRect(0, 0, 1024, 768);
}

void CentrarEnPantalla(QWidget* ventana) {
    QRect area = Pantalla();
    // A 377x427 window on a 1920x1080 screen at the origin has centre (959, 539) and moves to
    // (771, 326).
    ventana->move(area.center() - QPoint(ventana->width() / 2, ventana->height() / 2));
}

void PrepararVentanaTactil(QWidget* ventana, QSize tamano) {
    ventana->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    ventana->setObjectName("ventanaTactil");
    ventana->setAttribute(Qt::WA_StyledBackground);
    ventana->setStyleSheet(kHojaEstilo);
    ventana->setFixedSize(tamano);
    new TMarcoVentana(ventana);
    CentrarEnPantalla(ventana);
}

QPushButton* BotonTactil(const QString& texto, const char* nombre, QWidget* padre) {
    auto* boton = new QPushButton(texto, padre);
    boton->setObjectName(nombre);
    boton->setAccessibleName(texto);
    // Because the button never takes the focus, a touch leaves the focus in the line edit being
    // typed into.
    boton->setFocusPolicy(Qt::NoFocus);
    return boton;
}

void BotonesAceptarCancelar(QDialog* dialogo, int arriba, const char* nombreCancelar) {
    constexpr int kAncho = 200, kAlto = 56, kSeparacion = 20;
    const int centro = dialogo->width() / 2;
    auto* aceptar = BotonTactil(QCoreApplication::translate("TDialogoTactil", "Aceptar"),
                                "btnAceptar", dialogo);
    // In a 600-wide dialog, centro is 300: Aceptar spans x 90-290 and Cancelar 310-510, 20 apart.
    aceptar->setGeometry(centro - kSeparacion / 2 - kAncho, arriba, kAncho, kAlto);
    aceptar->setDefault(true);
    auto* cancelar = BotonTactil(QCoreApplication::translate("TDialogoTactil", "Cancelar"),
                                 nombreCancelar, dialogo);
    cancelar->setGeometry(centro + kSeparacion / 2, arriba, kAncho, kAlto);
    QObject::connect(aceptar, &QPushButton::clicked, dialogo, &QDialog::accept);
    QObject::connect(cancelar, &QPushButton::clicked, dialogo, &QDialog::reject);
}

QWidget* BarraTitulo(QWidget* padre, int ancho, const QString& texto, const char* nombreEtiqueta) {
    auto* barra = new QWidget(padre);
    barra->setObjectName("barraTitulo");
    barra->setAttribute(Qt::WA_StyledBackground);
    // A 48-pixel strip from the top-left corner; the label is inset 16 pixels on each side and
    // named `nombreEtiqueta` so it can be found with findChild.
    barra->setGeometry(0, 0, ancho, 48);
    auto* etiqueta = new QLabel(texto, barra);
    etiqueta->setObjectName(nombreEtiqueta);
    etiqueta->setGeometry(16, 0, ancho - 32, 48);
    etiqueta->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return barra;
}

}  // namespace estilo
