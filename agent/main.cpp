// TavorixAgent: a floating button that opens an amount pad; the pad writes sale and menu
// requests for the link program and starts it when it is not running.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <filesystem>

#include "BuildVersion.h"
#include "agent/Agente.h"
#include "agent/BL_ConfigTavorixAgent.h"
#include "common/widgets/AjustesPropios.h"
#include "common/widgets/frm_MsgTavorix.h"
#include "platform/SingleInstance.h"

namespace {

void DescribirOpciones(QCommandLineParser& opciones, const std::filesystem::path& fichero) {
    opciones.setApplicationDescription(
        QStringLiteral("A floating button that opens an amount pad and writes sale and menu "
                       "requests for Tavorix.\nSettings file: %1\n(a writable %2 beside the "
                       "executable is used instead when present; otherwise the one in the "
                       "user's configuration folder)")
            .arg(QString::fromStdString(fichero.string()),
                 QLatin1String(kNombreFicheroConfigAgente)));
    opciones.addHelpOption();
    opciones.addVersionOption();
}

// --help and --version are answered here, before any window system is needed: a package check
// or a technician over ssh runs them without a display. Other options wait for the window
// system, which takes its own (-platform...).
void ResponderAyuda(int argc, char** argv, const std::filesystem::path& fichero) {
    QCoreApplication nucleo(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TavorixAgent"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(TavorixVersionText()));
    QCommandLineParser opciones;
    DescribirOpciones(opciones, fichero);
    if (!opciones.parse(QCoreApplication::arguments())) return;
    if (opciones.isSet(QStringLiteral("help"))) opciones.showHelp(0);
    if (opciones.isSet(QStringLiteral("version"))) opciones.showVersion();
}

std::filesystem::path FicheroDeAjustes(char** argv) {
    // The executable's folder, as the application would tell it, without one yet.
    std::error_code ec;
    auto ejecutable = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) ejecutable = std::filesystem::absolute(argv[0], ec);
    return TBLConfigTavorixAgent::FicheroPorDefecto(ejecutable.parent_path());
}

}  // namespace

int main(int argc, char** argv) {
    const auto fichero = FicheroDeAjustes(argv);
    ResponderAyuda(argc, argv, fichero);
    QApplication aplicacion(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TavorixAgent"));
    QApplication::setApplicationVersion(QString::fromUtf8(TavorixVersionText()));
    QCommandLineParser opciones;
    DescribirOpciones(opciones, fichero);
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
