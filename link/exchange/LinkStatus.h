#pragma once
// What the link is doing, for the person at the till and for whoever watches the till: the
// worker writes it as things happen, readers take a copy from any thread without waiting for
// the worker's cycle.
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

struct LinkStatus {
    enum class Device { Unknown, Reachable, Unreachable };

    std::string request;  // the request being handled, empty when none is
    Device device = Device::Unknown;
    std::chrono::system_clock::time_point unreachableSince{};
    std::size_t repliesWaiting = 0;  // replies in the spool, their folder out of reach
};

class LinkStatusBoard {
  public:
    LinkStatus Read() const {
        std::lock_guard lock(mutex_);
        return status_;
    }
    void Update(const std::function<void(LinkStatus&)>& change) {
        std::lock_guard lock(mutex_);
        change(status_);
    }
    // The device answered or not; an outage keeps the time it began.
    void DeviceAnswered(bool answered, std::chrono::system_clock::time_point now) {
        Update([&](LinkStatus& s) {
            if (!answered && s.device != LinkStatus::Device::Unreachable) s.unreachableSince = now;
            s.device = answered ? LinkStatus::Device::Reachable : LinkStatus::Device::Unreachable;
        });
    }

  private:
    mutable std::mutex mutex_;
    LinkStatus status_;
};
