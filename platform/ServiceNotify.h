#pragma once
// Messages to the service manager that started the program (systemd's notify socket): one
// datagram per message, "KEY=value" lines, to the socket NOTIFY_SOCKET names (a path, or an
// abstract name written with a leading '@'). Without that variable nothing is sent at all.
#include <sys/socket.h>
#include <sys/un.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class ServiceNotifier {
  public:
    // Sends nothing.
    ServiceNotifier() = default;
    // To the socket at `address` (a path, or '@' and an abstract name); one that cannot be used
    // is reported once to the diagnostic log, and nothing is sent.
    explicit ServiceNotifier(std::string_view address);
    // To the socket NOTIFY_SOCKET names; nothing when it is not set.
    static ServiceNotifier FromEnvironment();
    ~ServiceNotifier();
    ServiceNotifier(ServiceNotifier&& other) noexcept;
    ServiceNotifier& operator=(ServiceNotifier&& other) noexcept;
    ServiceNotifier(const ServiceNotifier&) = delete;
    ServiceNotifier& operator=(const ServiceNotifier&) = delete;

    bool Active() const { return fd_ >= 0; }
    // Any thread. Sends `message` as one datagram without ever waiting: a receiver whose queue
    // is full, or none at all, loses it. The first failure is written to the diagnostic log,
    // the later ones are not.
    void Send(std::string_view message);

  private:
    void ReportOnce(std::string_view what, int error);

    int fd_ = -1;
    sockaddr_un address_{};
    socklen_t addressLength_ = 0;
    std::atomic<bool> reported_{false};
};

// The watchdog period the service manager expects pets within (WATCHDOG_USEC, when
// WATCHDOG_PID is absent or this process); nothing when it watches none.
std::optional<std::chrono::microseconds> WatchdogPeriod();

}  // namespace platform
