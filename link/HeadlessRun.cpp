#include "link/HeadlessRun.h"

#include <unistd.h>

#include <QGuiApplication>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "link/app/LinkApp.h"
#include "link/device/HttpTransport.h"
#include "link/exchange/BL_LogOperaciones.h"
#include "link/exchange/BL_ThreadFiles.h"
#include "link/exchange/DiagnosticLog.h"
#include "platform/Diagnostics.h"
#include "platform/SafeText.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"

namespace {

constexpr int kGraciaMaxima = 3600;

// The grace given by "--stop-grace SECONDS" (0 to kGraciaMaxima); the default without it,
// nothing when it is given wrong.
std::optional<std::chrono::seconds> GraciaParada(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stop-grace") != 0) continue;
        int segundos = -1;
        const char* texto = i + 1 < argc ? argv[i + 1] : "";
        auto [fin, error] = std::from_chars(texto, texto + std::strlen(texto), segundos);
        if (error != std::errc() || *fin != '\0' || segundos < 0 || segundos > kGraciaMaxima)
            return std::nullopt;
        return std::chrono::seconds(segundos);
    }
    return LinkApp::kStopGrace;
}

[[noreturn]] void TerminarSinTrabajador() {
    platform::Diagnostic(
        "Parada: el trabajador no terminó a tiempo (una llamada al dispositivo o un sistema de "
        "ficheros no responde); la operación en curso queda para la recuperación");
    std::cerr << "Tavorix: stopped without waiting any longer for the worker\n";
    platform::SetDiagnosticSink({});
    ::_exit(kExitForcedStop);
}

// Once the worker has left its cycle its other threads (cancel watcher, printing) are joined:
// one stuck in a file system must not hold the program for ever.
class GuardiaUnion {
  public:
    GuardiaUnion()
        : hilo_([this] {
              std::unique_lock lock(mutex_);
              if (!fin_.wait_for(lock, kEsperaFinalParada, [this] { return hecho_; }))
                  TerminarSinTrabajador();
          }) {}
    ~GuardiaUnion() {
        {
            std::lock_guard lock(mutex_);
            hecho_ = true;
        }
        fin_.notify_one();
        hilo_.join();
    }
    GuardiaUnion(const GuardiaUnion&) = delete;
    GuardiaUnion& operator=(const GuardiaUnion&) = delete;

  private:
    std::mutex mutex_;
    std::condition_variable fin_;
    bool hecho_ = false;  // guarded by mutex_
    std::thread hilo_;
};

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
    const auto gracia = GraciaParada(argc, argv);
    if (!gracia) {
        std::cerr << "Tavorix: --stop-grace takes whole seconds from 0 to " << kGraciaMaxima
                  << '\n';
        return 2;
    }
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

    auto enlace = std::make_unique<LinkApp>();
    TRegWinTavorix5& config = enlace->Settings();
    if (config.IP().empty())
        platform::Diagnostic(
            "No hay dirección del dispositivo (IP): configure con 'Tavorix config set IP ...'");
    TBLThreadFiles::Callbacks callbacks;
    callbacks.OnPeticionTerminada = InformarPeticion;
    enlace->Start(std::move(callbacks));
    std::cerr << "Tavorix: watching " << config.DirPeticiones() << " -> " << config.DirRespuestas()
              << " (device " << config.IP() << "); Ctrl-C stops\n";

    int senal = 0;
    // SIGHUP reloads the settings, as daemons do; SIGINT and SIGTERM stop.
    while (sigwait(&senales, &senal) == 0 && senal == SIGHUP) {
        enlace->Reload();
        std::cerr << "Tavorix: settings reloaded\n";
    }
    // A clean stop lets the operation under way end and be answered; a second signal leaves
    // it to recovery at the next start.
    std::cerr << "Tavorix: stopping (a second signal stops at once)\n";
    enlace->RequestStop(*gracia);
    bool segunda = false;
    const auto atenderSenal = [&] {
        const timespec nada{0, 0};
        const int otra = sigtimedwait(&senales, nullptr, &nada);
        if (otra <= 0 || otra == SIGHUP || segunda) return;  // a reload is no stop
        segunda = true;
        std::cerr << "Tavorix: second signal: the operation under way is left to recovery\n";
        enlace->StopNow();
    };
    if (!enlace->WaitForStop(*gracia, atenderSenal)) TerminarSinTrabajador();
    {
        GuardiaUnion guardia;
        enlace.reset();
    }
    platform::SetDiagnosticSink({});
    return 0;
}
