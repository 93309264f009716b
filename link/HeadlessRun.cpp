#include "link/HeadlessRun.h"

#include <QGuiApplication>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "link/device/HttpTransport.h"
#include "link/exchange/BL_LogOperaciones.h"
#include "link/exchange/BL_ThreadFiles.h"
#include "link/exchange/DiagnosticLog.h"
#include "platform/Diagnostics.h"
#include "platform/SafeText.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"

namespace {

// How long a clean stop waits for the operation under way.
constexpr std::chrono::seconds kGraciaParada{30};

// Why a second headless start ends: a script that starts the link must see it did not run,
// and a service manager must tell "already running" from a failure worth a restart.
int ReportLockNotTaken(const platform::SingleInstance& instancia) {
    std::cerr << "Tavorix: ";
    const bool otra = instancia.HeldByAnother();
    if (otra) {
        std::cerr << "another Tavorix is running: the lock " << instancia.LockFile().string()
                  << " is held";
        if (auto pid = instancia.HolderPid()) std::cerr << " by process " << *pid;
    } else {
        std::cerr << "cannot take the lock " << instancia.LockFile().string();
    }
    std::cerr << '\n';
    return otra ? kExitAnotherInstance : 1;
}

// One line per request on standard error, for whoever watches the program.
void InformarPeticion(const std::string& peticion, TTipoOperacionTavorix tipo,
                      TResultadoOperacion resultado, std::chrono::milliseconds duracion) {
    std::string_view operacion = InfoTipo(tipo).Operacion.Nombre;
    const char* como = resultado == TResultadoOperacion::roOK   ? "OK"
                       : resultado == TResultadoOperacion::roKO ? "KO"
                                                                : "left for recovery";
    // One write, so lines of other threads never cut into it.
    std::cerr << "Tavorix: " + platform::SafeLine(peticion) + " " +
                     std::string(operacion.empty() ? "-" : operacion) + " " + como + " " +
                     std::to_string(duracion.count()) + " ms\n";
}

// The settings say which device is paid through and where replies go: only files of the
// user's own are used.
bool SettingsAreOwn() {
    const auto problema = platform::CheckSettingsTrust(platform::SettingsStore::ForLink().File());
    if (!problema) return true;
    std::cerr << "Tavorix: " + problema->path.string() + " " + problema->why +
                     ": the settings are not used and the link does not start; mend it with: " +
                     problema->fix + "\n";
    return false;
}

}  // namespace

int RunHeadless(int argc, char** argv) {
    if (!SettingsAreOwn()) return kExitSettingsNotOwn;
    platform::SingleInstance instancia(platform::kLinkInstanceLock);
    if (!instancia.Acquired()) return ReportLockNotTaken(instancia);

    // Signals are taken synchronously below; block them before any thread starts.
    sigset_t senales;
    sigemptyset(&senales);
    sigaddset(&senales, SIGINT);
    sigaddset(&senales, SIGTERM);
    sigaddset(&senales, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &senales, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    // Reports drawn as pictures need fonts, which need a (windowless) GUI application.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication aplicacion(argc, argv);

    InstalarLogDiagnostico(CarpetaDiagnosticoPorDefecto(), true);
    THttpTransport::InitGlobal();
    TLogOperaciones().Purgar(7);

    TRegWinTavorix5 config;
    if (config.IP().empty())
        platform::Diagnostic(
            "No hay dirección del dispositivo (IP): configure con 'Tavorix config set IP ...'");
    TBLThreadFiles trabajador;
    trabajador.SetConfig(config);
    trabajador.EliminarFicherosSemaforo();
    trabajador.CrearRespuestasOperacionesNoFinalizadas();
    trabajador.ResumeEjecucion();
    TBLThreadFiles::Callbacks callbacks;
    callbacks.OnPeticionTerminada = InformarPeticion;
    trabajador.Start(std::move(callbacks));
    std::cerr << "Tavorix: watching " << config.DirPeticiones() << " -> " << config.DirRespuestas()
              << " (device " << config.IP() << "); Ctrl-C stops\n";

    int senal = 0;
    // SIGHUP reloads the settings, as daemons do; SIGINT and SIGTERM stop.
    while (sigwait(&senales, &senal) == 0 && senal == SIGHUP) {
        config.Load();
        trabajador.CargarConfigService();
        std::cerr << "Tavorix: settings reloaded\n";
    }
    // A clean stop lets the operation under way end and be answered; a second signal leaves
    // it to recovery at the next start.
    std::cerr << "Tavorix: stopping (a second signal stops at once)\n";
    trabajador.PedirParada(kGraciaParada);
    const timespec espera{0, 100'000'000};
    while (!trabajador.Terminado())
        if (sigtimedwait(&senales, nullptr, &espera) > 0) trabajador.PararYa();
    trabajador.Stop();
    platform::SetDiagnosticSink({});
    return 0;
}
