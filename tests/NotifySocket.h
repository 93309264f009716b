#pragma once
// A datagram socket standing in for the service manager's notify socket: the test names it in
// NOTIFY_SOCKET and reads what the program sends, each message with the moment it came.
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/TestUtil.h"

namespace testutil {

class NotifyListener {
  public:
    using Clock = std::chrono::steady_clock;
    struct Message {
        std::string text;
        Clock::time_point when;
    };

    // A socket file in a temporary folder, or (abstract) a name in the abstract namespace,
    // which NOTIFY_SOCKET writes with a leading '@'.
    explicit NotifyListener(bool abstract = false) {
        fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) throw std::runtime_error("socket");
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        socklen_t length = 0;
        if (abstract) {
            name_ = "tavorix-test-notify-" + std::to_string(::getpid()) + "-" +
                    std::to_string(reinterpret_cast<std::uintptr_t>(this));
            std::memcpy(a.sun_path + 1, name_.data(), name_.size());
            length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name_.size());
            address_ = "@" + name_;
        } else {
            address_ = (dir_ / "notify").string();
            std::strncpy(a.sun_path, address_.c_str(), sizeof a.sun_path - 1);
            length = sizeof a;
        }
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), length) != 0)
            throw std::runtime_error("bind " + address_);
        timeval tick{0, 50000};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tick, sizeof tick);
        reader_ = std::thread([this] { Read(); });
    }
    ~NotifyListener() {
        stop_ = true;
        reader_.join();
        ::close(fd_);
    }
    NotifyListener(const NotifyListener&) = delete;
    NotifyListener& operator=(const NotifyListener&) = delete;

    // As NOTIFY_SOCKET takes it.
    std::string Address() const { return address_; }
    std::string Env() const { return "NOTIFY_SOCKET=" + address_; }

    std::vector<Message> Messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    // The values of every "KEY=value" line sent, in order, from the messages received at or
    // after `since`.
    std::vector<std::string> Values(const std::string& key,
                                    Clock::time_point since = Clock::time_point{}) const {
        std::vector<std::string> values;
        for (const auto& m : Messages()) {
            if (m.when < since) continue;
            std::istringstream lines(m.text);
            for (std::string line; std::getline(lines, line);)
                if (line.rfind(key + "=", 0) == 0) values.push_back(line.substr(key.size() + 1));
        }
        return values;
    }
    size_t Count(const std::string& assignment,
                 Clock::time_point since = Clock::time_point{}) const {
        const auto eq = assignment.find('=');
        size_t n = 0;
        for (const auto& v : Values(assignment.substr(0, eq), since))
            n += v == assignment.substr(eq + 1);
        return n;
    }
    // When `assignment` last came; nothing when it never did.
    std::optional<Clock::time_point> Last(const std::string& assignment) const {
        std::optional<Clock::time_point> last;
        for (const auto& m : Messages())
            if (("\n" + m.text + "\n").find("\n" + assignment + "\n") != std::string::npos)
                last = m.when;
        return last;
    }
    // The last STATUS sent; empty before any.
    std::string Status() const {
        auto all = Values("STATUS");
        return all.empty() ? "" : all.back();
    }

  private:
    void Read() {
        std::vector<char> buffer(65536);
        while (!stop_) {
            ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), 0);
            if (n < 0) continue;
            std::lock_guard lock(mutex_);
            messages_.push_back({std::string(buffer.data(), static_cast<size_t>(n)), Clock::now()});
        }
    }

    TempDir dir_;
    std::string name_, address_;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Message> messages_;  // guarded by mutex_
    std::thread reader_;
};

}  // namespace testutil
