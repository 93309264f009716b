// tavorix-windows-gallery: opens every operator window with sample values, so a person can
// look at each one; with --screenshot DIR it saves each as a PNG instead (offscreen).
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>
#include <clocale>

#include "common/widgets/EstiloTactil.h"
#include "common/widgets/FormatearImporte.h"
#include "common/widgets/frm_FondoTransparente.h"
#include "link/ui/DlgProgresoOperacion.h"
#include "link/ui/NavegadorDispositivo.h"
#include "platform/InterfaceLanguage.h"
#include "tools/windows-gallery/Muestras.h"
#include "x11/Arranque.h"

namespace {

// The screen as the operator sees it: the till's own screen, darkened by the dimmer, with
// the window on top.
QImage SobreFondoOscurecido(QWidget* ventana) {
    // The image is the size of the till screen, filled with a light grey and a line of sample till
    // text standing in for the program behind the window.
    QImage pantalla(estilo::Pantalla().size(), QImage::Format_RGB32);
    pantalla.fill(QColor(225, 230, 235));
    QPainter pintor(&pantalla);
    pintor.setPen(QColor(40, 40, 40));
    QFont letra = pintor.font();
    letra.setPixelSize(28);
    pintor.setFont(letra);
    pintor.drawText(pantalla.rect().adjusted(20, 20, -20, -20), Qt::AlignLeft | Qt::AlignTop,
                    QStringLiteral("TPV  -  Ticket 0042  -  Total ") + FormatearImporte(123456));
    // Only when a dimmer exists: its opacity, 0 to 255, becomes an alpha from 0 to 1, so 128
    // paints black at about half strength over the background.
    if (auto* capa = Oscurecedor()) {
        pintor.setOpacity(capa->Opacidad() / 255.0);
        pintor.fillRect(pantalla.rect(), Qt::black);
        pintor.setOpacity(1);
    }
    // The window's position is in screen coordinates; subtracting the screen's top-left places it
    // in the image, so a window at (110,60) on a screen starting at (100,50) is drawn at (10,10).
    pintor.drawPixmap(ventana->pos() - estilo::Pantalla().topLeft(), ventana->grab());
    return pantalla;
}

int HacerCapturas(const QString& carpeta) {
    // If the folder cannot be made, nothing is saved and the exit code is 1.
    if (!QDir().mkpath(carpeta)) return 1;
    int fallos = 0;
    for (const Muestra& muestra : Muestras()) {
        auto ventana = muestra.crear();
        ventana->show();
        // Showing and then processing events lets the window lay out and paint before it is
        // grabbed.
        QApplication::processEvents();
        // Otherwise a focused field's selected text would show highlighted in the image.
        for (auto* edit : ventana->findChildren<QLineEdit*>()) edit->deselect();
        const QString fichero = QDir(carpeta).filePath(muestra.nombre + ".png");
        // A failed save is counted and the loop goes on, so one bad file does not stop the other
        // windows.
        if (!ventana->grab().save(fichero)) ++fallos;
        if (Oscurecedor() && !SobreFondoOscurecido(ventana.get())
                                  .save(QDir(carpeta).filePath(muestra.nombre + "-pantalla.png")))
            ++fallos;
        ventana->close();
        // Clears the dimmer after each window so the next iteration's Oscurecedor() check only
        // sees a dimmer that window made.
        QuitarOscurecimiento();
        QTextStream(stdout) << fichero << '\n';
    }
    return fallos == 0 ? 0 : 1;
}

int MostrarLanzador(QApplication& app) {
    QWidget lanzador;
    lanzador.setWindowTitle(QStringLiteral("Tavorix - galería de ventanas"));
    auto* lista = new QVBoxLayout(&lanzador);
    for (const Muestra& muestra : Muestras()) {
        auto* boton = new QPushButton(muestra.nombre, &lanzador);
        // A click runs the sample's entry operation, as the programs open it, rather than the
        // prebuilt window of `crear`.
        QObject::connect(boton, &QPushButton::clicked, muestra.abrir);
        lista->addWidget(boton);
    }
    lanzador.show();
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    // The raw arguments are scanned here because the platform must be set before QApplication
    // exists, and the parser needs the application.
    const bool capturas = [&] {
        for (int i = 1; i < argc; ++i)
            if (QByteArray(argv[i]) == "--screenshot") return true;
        return false;
    }();
    // A platform the user already chose is kept; offscreen needs no display, and with it set
    // UsarX11EnWayland leaves it alone.
    if (capturas && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    UsarX11EnWayland(argc, argv);
    PrepararNavegador();
    QApplication app(argc, argv);
    // On Unix QApplication sets the C locale from the environment; numeric C functions are put
    // back to "C" so they read and write numbers with a dot.
    std::setlocale(LC_NUMERIC, "C");

    QCommandLineParser opciones;
    opciones.setApplicationDescription(
        QStringLiteral("Opens every operator window with sample values."));
    opciones.addHelpOption();
    opciones.addOption({"screenshot", "Save each window as DIR/NAME.png and exit.", "DIR"});
    opciones.addOption({"locale", "Locale of numbers and amounts (default es_ES).", "NAME",
                        QStringLiteral("es_ES")});
    opciones.addOption({"language",
                        "Interface language, as CODIDIOMA holds it (default: the built-in "
                        "Spanish).",
                        "CODE"});
    opciones.process(app);
    // Sets the locale that numbers and amounts are formatted with; es_ES unless --locale says
    // otherwise.
    QLocale::setDefault(QLocale(opciones.value("locale")));
    // An interface language that cannot be activated stops the program with code 2 before any
    // window is built.
    if (!platform::ActivarIdioma(opciones.value("language").toStdString())) {
        QTextStream(stderr) << "No translation for the language " << opciones.value("language")
                            << '\n';
        return 2;
    }

    const int resultado = opciones.isSet("screenshot") ? HacerCapturas(opciones.value("screenshot"))
                                                       : MostrarLanzador(app);
    DestruirProgresoOperacion();  // its browser goes before the browser's profile
    return resultado;
}
