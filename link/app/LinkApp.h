#pragma once
// The link as one object, without windows: its settings, its worker (which runs the printing
// task, the import of the device's operations and the alert checks), the start-up order that
// recovery needs and the graceful stop. The headless program runs it as it is; the program
// with windows shows it (its main window calls in and is told through the worker's callbacks).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "link/app/LinkStateWriter.h"
#include "link/app/PagoQR.h"
#include "link/app/ServiceWatch.h"
#include "link/config/Class_RegWinTavorix5.h"
#include "link/exchange/BL_ThreadFiles.h"
#include "platform/ServiceNotify.h"
#include "platform/SettingsStore.h"

class LinkApp {
  public:
    // How long a stop waits for the operation under way to end and be answered.
    static constexpr std::chrono::seconds kStopGrace{30};

    struct Options {
        platform::SettingsStore Store = platform::SettingsStore::ForLink();
        TBLThreadFiles::Opciones Worker;
        // Where the service manager is told of the link (ServiceWatch): ready after the
        // worker's first cycle, its status, the watchdog's pets, the stop.
        platform::ServiceNotifier Notifier = platform::ServiceNotifier::FromEnvironment();
        // Where the state file is kept while the link runs (the programs: the runtime folder);
        // empty: none. The metrics file is written wherever METRICSFILE says.
        std::filesystem::path StateFolder;
        std::chrono::milliseconds StateInterval{2000};
    };

    // Loads the settings and makes the worker on them; old operation logs are purged. Without
    // options: the headless program's (the state file in platform::RuntimeFolder()).
    LinkApp();
    explicit LinkApp(Options options);
    ~LinkApp();
    LinkApp(const LinkApp&) = delete;
    LinkApp& operator=(const LinkApp&) = delete;

    TRegWinTavorix5& Settings() { return *settings_; }
    TBLThreadFiles& Worker() { return *worker_; }

    // Once: the stale busy markers are removed and the operations a stopped run left are
    // answered, then the worker's thread starts with `callbacks`.
    void Start(TBLThreadFiles::Callbacks callbacks = {});
    bool Started() const { return started_; }
    // The settings were changed (in their file, or by a window on the object): the worker
    // takes them between two requests and reloads the device's service parameters.
    void Reload();
    // After Settings() were changed in memory and saved, as Reload without reading the file.
    void Reconfigure();

    // A clean stop (the service manager is told): no request is taken any more; the operation
    // under way gets `grace` to end and be answered. StopNow (a second signal) leaves it to
    // recovery at once.
    void RequestStop(std::chrono::milliseconds grace = kStopGrace);
    void StopNow();
    bool Stopped() const { return !started_ || worker_->Terminado(); }
    // Waits, calling `pump` between looks (a program's events, a second signal), until the
    // worker has left its cycle or `limit` has passed; then tells it to leave at once and
    // gives it kEsperaFinalParada more. False when it still has not ended (a thread stuck in a
    // file system): the program then ends without it.
    [[nodiscard]] bool WaitForStop(std::chrono::milliseconds limit,
                                   const std::function<void()>& pump = {});
    // Joins the worker's threads and a QR payment's (the destructor does it too).
    void Stop();

    // A QR payment of `pieces` (as PiezasPagoQR rebuilt them) by the user typed, on a thread
    // of its own while the worker is paused; false when one is under way already. `authorised`
    // and `done` run on that thread: once the user may pay, and with the outcome (the worker
    // is resumed just before, unless the link is stopping).
    [[nodiscard]] bool PayQR(std::string user, std::string password, std::string pieces,
                             std::function<void()> authorised,
                             std::function<void(const TResultadoPagoQR&)> done);
    bool PayingQR() const { return payingQR_; }

  private:
    std::unique_ptr<TRegWinTavorix5> settings_;
    std::unique_ptr<ServiceWatch> watch_;  // told by the worker: made before it, gone after it
    std::unique_ptr<TBLThreadFiles> worker_;
    std::unique_ptr<LinkStateWriter> stateWriter_;
    bool started_ = false;
    std::atomic<bool> cutShort_{false};  // StopNow may come from another thread
    std::thread qrPayment_;
    std::atomic<bool> payingQR_{false};
    std::atomic<bool> stopQR_{false};
    std::atomic<bool> stopping_{false};
};
