// TavorixAgent: a floating button that opens an amount pad; the pad writes sale and menu
// requests for the link program and starts it when it is not running.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstring>
#include <iostream>

#include "BuildVersion.h"
#include "agent/Agente.h"
#include "agent/BL_ConfigTavorixAgent.h"
#include "common/widgets/AjustesPropios.h"
#include "common/widgets/frm_MsgTavorix.h"
#include "platform/SingleInstance.h"

int main(int argc, char** argv) {
    // Answered before any window system is needed: a package check runs it without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "TavorixAgent " << TavorixVersionText() << '\n';
        return 0;
    }
    QApplication aplicacion(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TavorixAgent"));
    QApplication::setApplicationVersion(QString::fromUtf8(TavorixVersionText()));
    const auto fichero =
        TBLConfigTavorixAgent::FicheroPorDefecto(QApplication::applicationDirPath().toStdString());

    QCommandLineParser opciones;
    opciones.setApplicationDescription(
        QStringLiteral("A floating button that opens an amount pad and writes sale and menu "
                       "requests for Tavorix.\nSettings file: %1\n(a writable %2 beside the "
                       "executable is used instead when present; otherwise the one in the "
                       "user's configuration folder)")
            .arg(QString::fromStdString(fichero.string()),
                 QLatin1String(kNombreFicheroConfigAgente)));
    opciones.addHelpOption();
    opciones.addVersionOption();
    opciones.process(aplicacion);

    // A lock that cannot be made at all leaves the agent running without the guard.
    platform::SingleInstance instancia("TavorixAgent");
    if (instancia.HeldByAnother()) return 0;
    // The button and the pad are tool windows: closing the pad must not end the agent.
    QApplication::setQuitOnLastWindowClosed(false);

    // Before any text is made: the settings' own warning is already in the chosen language.
    const QString idioma = ActivarIdiomaAgente();
    if (!AjustesDelUsuario(fichero)) return platform::kExitSettingsNotOwn;

    TBLConfigTavorixAgent config(fichero);
    const QString aviso = config.Cargar();
    TAgente agente(config, idioma);
    QTimer::singleShot(0, [&] {
        if (!aviso.isEmpty()) MostrarMensaje(aviso);
        agente.Iniciar();
    });
    return aplicacion.exec();
}
