#include "link/app/LinkApp.h"

#include <thread>

#include "link/exchange/BL_LogOperaciones.h"
#include "link/exchange/ForcedStop.h"

LinkApp::LinkApp() : LinkApp(Options{}) {}

LinkApp::LinkApp(Options options) {
    (options.Worker.Log ? *options.Worker.Log : TLogOperaciones()).Purgar(7);
    settings_ = std::make_unique<TRegWinTavorix5>(std::move(options.Store));
    worker_ = std::make_unique<TBLThreadFiles>(std::move(options.Worker), options.ParentPid);
    worker_->SetConfig(*settings_);
}

LinkApp::~LinkApp() {
    Stop();
}

void LinkApp::Start(TBLThreadFiles::Callbacks callbacks) {
    if (started_) return;
    worker_->SetConfig(*settings_);
    worker_->CrearRespuestasOperacionesNoFinalizadas();
    worker_->Start(std::move(callbacks));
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
    if (started_) worker_->PedirParada(grace);
}

void LinkApp::StopNow() {
    cutShort_ = true;
    worker_->PararYa();
}

bool LinkApp::WaitForStop(std::chrono::milliseconds limit, const std::function<void()>& pump) {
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
    StopNow();
    wait(kEsperaFinalParada, false);
    return Stopped();
}

void LinkApp::Stop() {
    if (worker_) worker_->Stop();
}
