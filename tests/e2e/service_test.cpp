// The link under a service manager: what it sends to the notify socket (a socket the test
// makes and names in NOTIFY_SOCKET), from the real headless program against the simulator,
// and from a link whose worker is made to hang in a device call.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <regex>

#include "link/app/LinkApp.h"
#include "link/exchange/BL_LogOperaciones.h"
#include "tests/LinkProcess.h"
#include "tests/NotifySocket.h"

namespace {

using testutil::LinkSetup;
using testutil::NotifyListener;
using testutil::WaitUntil;
using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kDeadline{60};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

bool SaleStarted(const LinkSetup& link) {
    return !link.sim.Requests("acknowledgeOperationId").empty();
}

// Every line of every message is one assignment the protocol knows: a STATUS of more than one
// line would show as a line of its own.
void ExpectOnlyKnownAssignments(const NotifyListener& manager) {
    const std::regex known(
        "(READY=1|STOPPING=1|WATCHDOG=1|EXTEND_TIMEOUT_USEC=[0-9]+|STATUS=[^\n]+)");
    for (const auto& m : manager.Messages()) {
        std::istringstream lines(m.text);
        for (std::string line; std::getline(lines, line);)
            EXPECT_TRUE(std::regex_match(line, known)) << "in the message: " << m.text;
    }
}

TEST(Service, TheHeadlessLinkSaysReadyStatusWatchdogAndStopping) {
    NotifyListener manager;
    LinkSetup link;
    link.AddEnv(manager.Env());
    link.AddEnv("WATCHDOG_USEC=90000000");  // as the unit's WatchdogSec gives it
    link.StartLink();
    ASSERT_TRUE(WaitUntil([&] { return manager.Count("READY=1") > 0; }, kDeadline))
        << link.LinkLog();
    EXPECT_TRUE(WaitUntil(
        [&] { return manager.Status() == "device reachable, no request under way"; }, kDeadline))
        << manager.Status();

    // A sale waits for the customer's money inside one cycle of the worker: its polls pet the
    // watchdog all along.
    link.Request("V1.txt", "1000\r\n");
    ASSERT_TRUE(WaitUntil([&] { return SaleStarted(link); }, kDeadline));
    const auto inSale = Clock::now();
    EXPECT_TRUE(WaitUntil([&] { return manager.Count("WATCHDOG=1", inSale) >= 3; }, kDeadline));
    EXPECT_TRUE(
        WaitUntil([&] { return Contains(manager.Status(), "a request under way"); }, kDeadline))
        << manager.Status();
    EXPECT_FALSE(std::filesystem::exists(link.Out() / "V1.OK"));  // no money yet: still in it
    link.sim.Control("insert", {{"amount", 1000}});
    ASSERT_TRUE(link.WaitFor("V1.OK", kDeadline));

    // The device goes away.
    ::kill(link.sim.Pid(), SIGKILL);
    EXPECT_TRUE(WaitUntil([&] { return Contains(manager.Status(), "device unreachable since "); },
                          kDeadline))
        << manager.Status();

    link.Signal(SIGTERM);
    ASSERT_TRUE(link.WaitExit(kDeadline));
    EXPECT_EQ(link.ExitCode(), 0);
    EXPECT_EQ(manager.Count("STOPPING=1"), 1u);
    EXPECT_EQ(manager.Count("READY=1"), 1u);
    ExpectOnlyKnownAssignments(manager);
    // Until ready, the pets extend the start's timeout by the watchdog's period; not after.
    std::vector<std::string> extensions;
    bool ready = false;
    for (const auto& m : manager.Messages()) {
        const bool extends = Contains(m.text, "EXTEND_TIMEOUT_USEC=");
        EXPECT_FALSE(ready && extends) << m.text;
        if (extends) extensions.push_back(m.text.substr(m.text.find("EXTEND_TIMEOUT_USEC=")));
        ready = ready || Contains("\n" + m.text + "\n", "\nREADY=1\n");
    }
    ASSERT_FALSE(extensions.empty());
    for (const auto& e : extensions)
        EXPECT_EQ(e.substr(0, e.find('\n')), "EXTEND_TIMEOUT_USEC=90000000");
    for (const auto& status : manager.Values("STATUS"))
        EXPECT_FALSE(Contains(status, "V1")) << status;  // names from the folders never
}

// The real client, one of whose calls the test can make hang until it lets it go.
class HangingClient : public TBLHttpClientTavorix {
  public:
    TResultado<TInfoOperationTavorix> GetInfoOperation(int32_t id) override {
        {
            std::unique_lock lock(mutex_);
            if (hang_) {
                hanging_ = true;
                changed_.notify_all();
                changed_.wait(lock, [this] { return !hang_; });
                hanging_ = false;
            }
        }
        return TBLHttpClientTavorix::GetInfoOperation(id);
    }
    void Hang() {
        std::lock_guard lock(mutex_);
        hang_ = true;
    }
    bool Hanging() {
        std::lock_guard lock(mutex_);
        return hanging_;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            hang_ = false;
        }
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool hang_ = false, hanging_ = false;
};

TEST(Service, AWorkerStuckInADeviceCallIsSeenByItsMissingWatchdogPets) {
    NotifyListener manager;
    LinkSetup link;
    setenv("XDG_CONFIG_HOME", (link.home / ".config").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (link.home / "Documents").c_str(), 1);
    setenv("XDG_DATA_HOME", (link.home / "data").c_str(), 1);
    auto client = std::make_unique<HangingClient>();
    HangingClient& device = *client;
    LinkApp::Options o;
    o.Store = link.Store();
    o.Notifier = platform::ServiceNotifier(manager.Address());
    o.Worker.Log = std::make_shared<TLogOperaciones>(link.home / "logs");
    o.Worker.CarpetaSpool = link.home / "spool";
    o.Worker.FicheroPorMarcar = link.home / "data/PorMarcar.txt";
    o.Worker.Cliente = std::move(client);
    LinkApp app(std::move(o));
    device.SetConfig(app.Settings());
    app.Start();
    ASSERT_TRUE(WaitUntil([&] { return manager.Count("READY=1") > 0; }, kDeadline));

    link.Request("V1.txt", "1000\r\n");
    ASSERT_TRUE(WaitUntil([&] { return SaleStarted(link); }, kDeadline));
    const auto inSale = Clock::now();
    ASSERT_TRUE(WaitUntil([&] { return manager.Count("WATCHDOG=1", inSale) >= 2; }, kDeadline));

    device.Hang();
    ASSERT_TRUE(WaitUntil([&] { return device.Hanging(); }, kDeadline));
    // What the service manager's watchdog sees: no pet for three of the pets' intervals.
    const auto watchdog = std::chrono::seconds(3);
    EXPECT_TRUE(WaitUntil(
        [&] { return Clock::now() - manager.Last("WATCHDOG=1").value_or(Clock::now()) > watchdog; },
        kDeadline));

    device.Release();
    const auto released = Clock::now();
    EXPECT_TRUE(WaitUntil([&] { return manager.Count("WATCHDOG=1", released) > 0; }, kDeadline));
    link.sim.Control("insert", {{"amount", 1000}});
    EXPECT_TRUE(link.WaitFor("V1.OK", kDeadline));
    app.RequestStop();
    EXPECT_TRUE(app.WaitForStop(kDeadline));
}

}  // namespace
