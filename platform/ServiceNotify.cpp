/*
 * Sends notification datagrams to the service manager's socket and reads the watchdog period from
 * the environment. A ServiceNotifier builds the socket address once in its constructor and opens a
 * nonblocking datagram socket. Send then fires each message without waiting, and ReportOnce lets
 * only the first failure of each object reach the diagnostic log. Moving an object hands its
 * socket over and leaves the source inactive, so exactly one object closes it.
 */
#include "platform/ServiceNotify.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "platform/Diagnostics.h"

namespace platform {

ServiceNotifier::ServiceNotifier(std::string_view address) {
    address_.sun_family = AF_UNIX;
    const bool abstract = address.starts_with('@');
    const bool path = address.starts_with('/');
    // The abstract name keeps its leading NUL in place of the '@'; a path needs room for its own.
    if ((!abstract && !path) || address.size() < 2 ||
        address.size() + (path ? 1 : 0) > sizeof address_.sun_path) {
        ReportOnce("NOTIFY_SOCKET no es una ruta ni un nombre abstracto", 0);
        return;
    }
    std::memcpy(address_.sun_path, address.data(), address.size());
    if (abstract) address_.sun_path[0] = '\0';
    // For "/run/notify" (11 bytes) the length is the offset of sun_path plus 12, which counts the
    // terminating NUL that the zeroed address_ already holds. For "@x" it is the offset plus 2,
    // because an abstract name has no terminator.
    addressLength_ =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size() + (path ? 1 : 0));
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) ReportOnce("No se pudo crear el socket de avisos al gestor de servicios", errno);
}

ServiceNotifier ServiceNotifier::FromEnvironment() {
    const char* address = std::getenv("NOTIFY_SOCKET");
    // An empty variable counts as unset. The default object keeps fd_ at -1, so Send does nothing.
    if (!address || !*address) return {};
    return ServiceNotifier(address);
}

ServiceNotifier::~ServiceNotifier() {
    if (fd_ >= 0) ::close(fd_);
}

ServiceNotifier::ServiceNotifier(ServiceNotifier&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      address_(other.address_),
      addressLength_(other.addressLength_),
      reported_(other.reported_.load()) {}

ServiceNotifier& ServiceNotifier::operator=(ServiceNotifier&& other) noexcept {
    // Without this check, a self-move would close fd_ and then take back the descriptor it had
    // just closed.
    if (this == &other) return *this;
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    address_ = other.address_;
    addressLength_ = other.addressLength_;
    reported_ = other.reported_.load();
    return *this;
}

void ServiceNotifier::Send(std::string_view message) {
    if (fd_ < 0) return;
    const ssize_t sent = ::sendto(fd_, message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT,
                                  reinterpret_cast<const sockaddr*>(&address_), addressLength_);
    if (sent < 0) ReportOnce("Aviso al gestor de servicios no enviado", errno);
}

void ServiceNotifier::ReportOnce(std::string_view what, int error) {
    // exchange tests and sets the flag in one atomic step, so two threads that fail together still
    // log only once.
    if (reported_.exchange(true)) return;
    std::string line(what);
    if (error != 0) line += std::string(": ") + std::generic_category().message(error);
    Diagnostic(line + " (no se avisará de más fallos)");
}

std::optional<std::chrono::microseconds> WatchdogPeriod() {
    const auto number = [](const char* text) -> std::optional<long long> {
        if (!text || !*text) return std::nullopt;
        long long value = 0;
        const char* end = text + std::strlen(text);
        auto [last, error] = std::from_chars(text, end, value);
        // Trailing text, negatives and zero are refused. "30000000" gives 30 s, and "30s" gives
        // nothing.
        if (error != std::errc() || last != end || value <= 0) return std::nullopt;
        return value;
    };
    const char* pid = std::getenv("WATCHDOG_PID");
    // A WATCHDOG_PID that does not parse yields nullopt, which never equals getpid(), so the
    // period is then ignored.
    if (pid && number(pid) != ::getpid()) return std::nullopt;
    auto usec = number(std::getenv("WATCHDOG_USEC"));
    if (!usec) return std::nullopt;
    return std::chrono::microseconds(*usec);
}

}  // namespace platform
