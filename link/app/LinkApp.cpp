/*
 * Builds the link's pieces in the order their links need (settings, then the service watch, then
 * the worker given a pointer to that watch, then the state writer that reads both worker and
 * settings) and drives their life. Start answers what a stopped run left before the worker's
 * thread runs. A stop goes RequestStop, then WaitForStop (which turns to StopNow when time runs
 * out), then Stop or the destructor joining the threads. A QR payment pauses the worker, runs on
 * its own thread and resumes it unless a stop was asked; stopQR_ is how a stop reaches that
 * payment.
 */
#include "link/app/LinkApp.h"

#include <thread>

#include "link/exchange/BL_LogOperaciones.h"
#include "link/exchange/ForcedStop.h"
#include "platform/SingleInstance.h"

namespace {
LinkApp::Options ProgramOptions() {
    LinkApp::Options options;
    options.StateFolder = platform::RuntimeFolder();
    return options;
}
}  // namespace

LinkApp::LinkApp() : LinkApp(ProgramOptions()) {}

LinkApp::LinkApp(Options options) {
    (options.Worker.Log ? *options.Worker.Log : TLogOperaciones()).Purgar(7);
    settings_ = std::make_unique<TRegWinTavorix5>(std::move(options.Store));
    // The watch's status function reaches worker_ only through this, and worker_ is made a few
    // lines below, so that function must not be called before then.
    watch_ = std::make_unique<ServiceWatch>(
        std::move(options.Notifier), [this] { return worker_->Estado(); },
        platform::WatchdogPeriod());
    options.Worker.Vigilancia = watch_.get();
    worker_ = std::make_unique<TBLThreadFiles>(std::move(options.Worker));
    worker_->SetConfig(*settings_);
    stateWriter_ = std::make_unique<LinkStateWriter>(
        std::move(options.StateFolder),
        LinkStateWriter::Sources{[this] { return worker_->Estado(); },
                                 [this] { return settings_->MetricsFile(); }},
        options.StateInterval);
}

LinkApp::~LinkApp() {
    Stop();
}

void LinkApp::Start(TBLThreadFiles::Callbacks callbacks) {
    if (started_) return;
    worker_->SetConfig(*settings_);
    // Unfinished operations are answered before the worker's thread starts, so recovery runs
    // before any new request is taken.
    worker_->CrearRespuestasOperacionesNoFinalizadas();
    worker_->Start(std::move(callbacks));
    stateWriter_->Start();
    // Set last, so a second Start does nothing and Stopped() keeps reporting true until the worker
    // really runs.
    started_ = true;
}

void LinkApp::Reload() {
    settings_->Load();
    Reconfigure();
}

void LinkApp::Reconfigure() {
    worker_->Reconfigurar();
    worker_->CargarConfigService();
}

void LinkApp::RequestStop(std::chrono::milliseconds grace) {
    watch_->Stopping();
    stopping_ = true;
    stopQR_ = true;
    // Without a Start only the flags change; Stopped() is then already true because started_ is
    // false.
    if (started_) worker_->PedirParada(grace);
}

void LinkApp::StopNow() {
    cutShort_ = true;
    stopQR_ = true;
    worker_->PararYa();
}

bool LinkApp::WaitForStop(std::chrono::milliseconds limit, const std::function<void()>& pump) {
    // Polls every 20 ms and calls pump between looks. In the first phase a StopNow made by pump (a
    // second signal) also ends the wait, so the forced phase starts at once: with a 30 s limit and
    // a second signal at 5 s the first phase ends near 5 s, not 30 s.
    auto wait = [&](std::chrono::milliseconds most, bool cutShortEnds) {
        const auto end = std::chrono::steady_clock::now() + most;
        while (!Stopped() && std::chrono::steady_clock::now() < end &&
               !(cutShortEnds && cutShort_)) {
            if (pump) pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    wait(limit, true);
    if (Stopped()) return true;
    // Called again even when pump already did it; the second phase then gives kEsperaFinalParada
    // regardless of cutShort_.
    StopNow();
    wait(kEsperaFinalParada, false);
    return Stopped();
}

void LinkApp::Stop() {
    stopQR_ = true;
    // stopQR_ is raised before the join so a payment under way is told to end rather than waited
    // for to its natural end.
    if (qrPayment_.joinable()) qrPayment_.join();
    if (worker_) worker_->Stop();
    if (stateWriter_) stateWriter_->Stop();
}

bool LinkApp::PayQR(std::string user, std::string password, std::string pieces,
                    std::function<void()> authorised,
                    std::function<void(const TResultadoPagoQR&)> done) {
    // The exchange checks and claims in one step: of two calls at once only one sees false and
    // goes on.
    if (payingQR_.exchange(true)) return false;
    if (qrPayment_.joinable()) qrPayment_.join();  // the last one has ended: it said so
    // A payment begun after RequestStop starts already told to stop.
    stopQR_ = stopping_.load();
    worker_->PausarEjecucion();
    qrPayment_ = std::thread([this, user = std::move(user), password = std::move(password),
                              pieces = std::move(pieces), authorised = std::move(authorised),
                              done = std::move(done)] {
        const TResultadoPagoQR result =
            EjecutarPagoQR(*settings_, user, password, pieces, stopQR_, authorised);
        // Once a stop was asked the worker stays paused; the stop, not the payment, decides its
        // end.
        if (!stopping_) worker_->ResumeEjecucion();
        payingQR_ = false;
        if (done) done(result);
    });
    return true;
}
