#pragma once
// What the service manager that runs the link is told (the unit is Type=notify, with a
// watchdog): ready once the worker's first cycle has ended, whatever the device answered; one
// status line, again whenever it changes; a pet of the watchdog at the worker's steps, at most
// one per kPetInterval; stopping when a clean stop begins. Outside a service manager its
// notifier sends nothing.
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "link/exchange/LinkStatus.h"
#include "link/exchange/WorkerWatch.h"
#include "platform/ServiceNotify.h"

// The service manager's STATUS: one line for a person (systemctl status shows it), made of
// the link's state only, never of a text from outside (a file's name, a device's text).
std::string ServiceStatusLine(const LinkStatus& status);

class ServiceWatch : public WorkerWatch {
  public:
    static constexpr std::chrono::seconds kPetInterval{1};

    // `status` is read on the worker's thread, at most once per kPetInterval. Until ready,
    // each pet also extends the start's timeout by `startExtension` (the watchdog's period):
    // a first cycle that keeps stepping (a device slow to answer, an operation recovered) is
    // given the time it takes, a stuck one is not. Once stopping, the start is neither said
    // ready nor extended.
    ServiceWatch(platform::ServiceNotifier notifier, std::function<LinkStatus()> status,
                 std::optional<std::chrono::microseconds> startExtension = std::nullopt);

    void Step() override;        // the worker's thread
    void CycleEnded() override;  // the worker's thread
    void Stopping();             // any thread

  private:
    void Pet(std::chrono::steady_clock::time_point now);

    platform::ServiceNotifier notifier_;
    const std::function<LinkStatus()> status_;
    const std::optional<std::chrono::microseconds> startExtension_;
    std::atomic<bool> stopping_{false};
    // The worker's thread's own.
    bool ready_ = false;
    std::string statusSent_;
    std::optional<std::chrono::steady_clock::time_point> lastPet_;
};
