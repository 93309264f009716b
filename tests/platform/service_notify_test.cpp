// The notify socket protocol against real sockets the test makes: what arrives, that an
// unusable address sends nothing, and that a receiver that stops reading never holds the
// sender.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Diagnostics.h"
#include "platform/ServiceNotify.h"
#include "tests/NotifySocket.h"

namespace {

using testutil::NotifyListener;
using testutil::WaitUntil;

// The diagnostic log's lines while it lives.
class DiagnosticLines {
  public:
    DiagnosticLines() {
        platform::SetDiagnosticSink([this](std::string_view line) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        });
    }
    ~DiagnosticLines() { platform::SetDiagnosticSink({}); }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

TEST(ServiceNotifier, EachMessageArrivesAsOneDatagramAtAPathOrAnAbstractName) {
    for (bool abstract : {false, true}) {
        SCOPED_TRACE(abstract ? "abstract" : "path");
        NotifyListener manager(abstract);
        platform::ServiceNotifier notifier(manager.Address());
        ASSERT_TRUE(notifier.Active());
        notifier.Send("READY=1\nSTATUS=device reachable");
        notifier.Send("WATCHDOG=1");
        ASSERT_TRUE(WaitUntil([&] { return manager.Messages().size() == 2; }));
        EXPECT_EQ(manager.Messages()[0].text, "READY=1\nSTATUS=device reachable");
        EXPECT_EQ(manager.Messages()[1].text, "WATCHDOG=1");
    }
}

TEST(ServiceNotifier, TheEnvironmentNamesTheSocketAndWithoutItNothingIsSent) {
    NotifyListener manager(true);
    setenv("NOTIFY_SOCKET", manager.Address().c_str(), 1);
    auto named = platform::ServiceNotifier::FromEnvironment();
    unsetenv("NOTIFY_SOCKET");
    EXPECT_FALSE(platform::ServiceNotifier::FromEnvironment().Active());
    setenv("NOTIFY_SOCKET", "", 1);
    EXPECT_FALSE(platform::ServiceNotifier::FromEnvironment().Active());
    unsetenv("NOTIFY_SOCKET");
    named.Send("STOPPING=1");
    EXPECT_TRUE(WaitUntil([&] { return manager.Count("STOPPING=1") == 1; }));
}

TEST(ServiceNotifier, AnAddressItCannotUseIsReportedOnceAndSendsNothing) {
    const std::vector<std::string> unusable{"relative/notify", "@", "vsock:2:1234",
                                            "/" + std::string(200, 'x')};
    for (const auto& address : unusable) {
        SCOPED_TRACE(address);
        DiagnosticLines log;
        platform::ServiceNotifier notifier(address);
        EXPECT_FALSE(notifier.Active());
        notifier.Send("READY=1");
        notifier.Send("READY=1");
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

// A socket bound and never read: its queue fills up.
class DeafManager {
  public:
    DeafManager() {
        fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, (dir_ / "notify").c_str(), sizeof a.sun_path - 1);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~DeafManager() { ::close(fd_); }
    std::string Address() const { return (dir_ / "notify").string(); }

  private:
    testutil::TempDir dir_;
    int fd_ = -1;
};

TEST(ServiceNotifier, AFullQueueOrNoReceiverLosesMessagesWithoutWaitingAndIsReportedOnce) {
    testutil::TempDir dir;
    DeafManager deaf;
    for (const auto& address : {deaf.Address(), (dir / "nobody").string()}) {
        SCOPED_TRACE(address);
        DiagnosticLines log;
        platform::ServiceNotifier notifier(address);
        ASSERT_TRUE(notifier.Active());
        // Far more than a datagram queue holds: a sender that waited would never get through.
        for (int i = 0; i < 5000; ++i) notifier.Send("WATCHDOG=1");
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("no enviado"), std::string::npos) << log.Lines()[0];
    }
}

}  // namespace
