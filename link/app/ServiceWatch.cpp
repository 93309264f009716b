/*
 * Tells the service manager how the link is doing. The worker calls Step at each step and
 * CycleEnded after each cycle. Both reach Pet, which records the time, pets the watchdog and adds
 * the status line only when it differs from the last one sent. The first CycleEnded sends READY
 * with the current line; later ones, and any after Stopping, act as a plain Step.
 */
#include "link/app/ServiceWatch.h"

#include "platform/LocalTime.h"

std::string ServiceStatusLine(const LinkStatus& status) {
    std::string line;
    switch (status.device) {
        case LinkStatus::Device::Unknown:
            line = "device not asked yet";
            break;
        case LinkStatus::Device::Reachable:
            line = "device reachable";
            break;
        case LinkStatus::Device::Unreachable:
            line = "device unreachable since " +
                   platform::FormatLocalTime(status.unreachableSince, "%Y-%m-%d %H:%M:%S");
            break;
    }
    line += status.request.empty() ? ", no request under way" : ", a request under way";
    if (status.repliesWaiting > 0)
        line += ", " + std::to_string(status.repliesWaiting) +
                (status.repliesWaiting == 1 ? " reply waits" : " replies wait") +
                " for the responses folder";
    uint64_t answered = 0;  // OK or KO: those left for recovery are not answered yet
    // Example: two entries with OK 3, KO 1 and OK 0, KO 2 give "6 requests answered".
    for (const auto& byResult : status.answered)
        answered += byResult[size_t(TResultadoOperacion::roOK)] +
                    byResult[size_t(TResultadoOperacion::roKO)];
    if (answered > 0)
        line += ", " + std::to_string(answered) +
                (answered == 1 ? " request answered" : " requests answered");
    if (status.lastError != LinkError::None)
        line += "; last error: " + std::string(InfoError(status.lastError).text);
    return line;
}

ServiceWatch::ServiceWatch(platform::ServiceNotifier notifier, std::function<LinkStatus()> status,
                           std::optional<std::chrono::microseconds> startExtension)
    : notifier_(std::move(notifier)), status_(std::move(status)), startExtension_(startExtension) {}

void ServiceWatch::Step() {
    if (!notifier_.Active()) return;
    const auto now = std::chrono::steady_clock::now();
    // A step less than kPetInterval after the last pet sends nothing; the first step always pets.
    if (lastPet_ && now - *lastPet_ < kPetInterval) return;
    Pet(now);
}

void ServiceWatch::CycleEnded() {
    if (!notifier_.Active()) return;
    // A stop that begins before the first cycle ends means READY is never sent.
    if (ready_ || stopping_) return Step();
    ready_ = true;
    statusSent_ = ServiceStatusLine(status_());
    notifier_.Send("READY=1\nSTATUS=" + statusSent_);
    Pet(std::chrono::steady_clock::now());
}

void ServiceWatch::Stopping() {
    stopping_ = true;
    notifier_.Send("STOPPING=1");
}

void ServiceWatch::Pet(std::chrono::steady_clock::time_point now) {
    lastPet_ = now;
    std::string message = "WATCHDOG=1";
    // The start's timeout is extended only until READY, and never once a stop has begun.
    if (!ready_ && !stopping_ && startExtension_)
        message += "\nEXTEND_TIMEOUT_USEC=" + std::to_string(startExtension_->count());
    if (auto line = ServiceStatusLine(status_()); line != statusSent_) {
        message += "\nSTATUS=" + line;
        statusSent_ = std::move(line);
    }
    notifier_.Send(message);
}
