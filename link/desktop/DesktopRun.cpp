#include "link/desktop/DesktopRun.h"

#include <unistd.h>

#include <QApplication>
#include <cerrno>
#include <csignal>

#include "common/widgets/AjustesPropios.h"
#include "link/app/LinkApp.h"
#include "link/config/Class_RegWinTavorix5.h"
#include "link/desktop/frm_Main.h"
#include "link/device/HttpTransport.h"
#include "link/exchange/DiagnosticLog.h"
#include "link/exchange/ForcedStop.h"
#include "link/ui/NavegadorDispositivo.h"
#include "platform/Diagnostics.h"
#include "platform/InterfaceLanguage.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "platform/StopSignals.h"
#include "x11/Arranque.h"

namespace {

QStringList ArgumentosDe(int argc, char** argv) {
    QStringList argumentos;
    for (int i = 1; i < argc; ++i) argumentos << QString::fromLocal8Bit(argv[i]);
    return argumentos;
}

}  // namespace

int RunDesktop(int argc, char** argv) {
    platform::SingleInstance instancia(platform::kLinkInstanceLock);
    if (!instancia.Acquired()) return 0;
    std::signal(SIGPIPE, SIG_IGN);

    UsarX11EnWayland(argc, argv);
    PrepararNavegador();
    QApplication aplicacion(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavorix"));
    InstalarLogDiagnostico(CarpetaDiagnosticoPorDefecto(), false);
    // Every window's texts depend on it: chosen before the first one is made. Reading it writes
    // CODIDIOMA when missing, so settings another user may change are refused before that (in
    // the language they name, only read): a rewrite would make them this user's own.
    const auto ajustes = platform::SettingsStore::ForLink();
    if (platform::CheckSettingsTrust(ajustes.File())) {
        platform::ActivarIdioma(ajustes.Read("CODIDIOMA").value_or(""));
        AjustesDelUsuario(ajustes.File());
        return platform::kExitSettingsNotOwn;
    }
    platform::ActivarIdioma(TRegWinTavorix5::LeerCodIdioma());
    THttpTransport::InitGlobal();

    TArranquePrincipal arranque;
    arranque.Argumentos = ArgumentosDe(argc, argv);
    arranque.CarpetaEstado = platform::RuntimeFolder();
    TfrmMain principal(std::move(arranque));
    if (principal.DebeTerminar()) return 0;

    // A stop signal is the operator's "Salir"; a second one leaves the operation under way
    // to recovery at once.
    platform::StopSignals senales;
    QObject::connect(&senales, &platform::StopSignals::Stop, &principal, [&] {
        if (principal.Terminando())
            principal.PararYa();
        else
            principal.SolicitarFin();
    });
    // Not quit(): it asks every window to close first, and the main window turns that into
    // this same request.
    QObject::connect(&principal, &TfrmMain::FinSolicitado, &aplicacion,
                     [] { QCoreApplication::exit(0); });
    principal.show();
    if (!principal.Terminando()) aplicacion.exec();
    if (!principal.EsperarTrabajador(LinkApp::kStopGrace + std::chrono::seconds(5))) {
        // Joining a thread stuck in a file system would hold the program for ever; the
        // in-progress record leaves its operation to recovery.
        platform::Diagnostic(
            "Parada: el trabajador no terminó a tiempo; la operación en curso queda para la "
            "recuperación");
        platform::SetDiagnosticSink({});
        ::_exit(kExitForcedStop);
    }
    return 0;
}
