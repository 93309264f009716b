// What the service manager is told of the link: the status line made of the link's state, and
// the order of ready, status, pets and stopping, read from a socket the test makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "link/app/ServiceWatch.h"
#include "tests/NotifySocket.h"

namespace {

using testutil::NotifyListener;
using testutil::WaitUntil;
using Device = LinkStatus::Device;

TEST(ServiceStatusLine, SaysTheDeviceTheRequestAndTheSpoolInOneLineOfItsOwnWords) {
    setenv("TZ", "UTC", 1);
    tzset();
    const auto since = std::chrono::system_clock::from_time_t(1797310800);
    struct Case {
        Device device;
        std::string request;
        std::size_t waiting;
        std::string line;
        uint64_t saleOk = 0, saleKo = 0;
        LinkError lastError = LinkError::None;
    };
    const std::vector<Case> cases{
        {Device::Unknown, "", 0, "device not asked yet, no request under way"},
        {Device::Reachable, "", 0, "device reachable, no request under way"},
        {Device::Reachable, "V1.txt", 0, "device reachable, a request under way"},
        {Device::Unreachable, "", 1,
         "device unreachable since 2026-12-15 05:00:00, no request under way, 1 reply waits for "
         "the responses folder"},
        // A request's name comes from the folder: whatever it holds, it is never shown.
        {Device::Unreachable, "V1\nREADY=1.txt", 3,
         "device unreachable since 2026-12-15 05:00:00, a request under way, 3 replies wait for "
         "the responses folder"},
        // The requests answered whatever their result, and the last error's own fixed words.
        {Device::Reachable, "", 0, "device reachable, no request under way, 1 request answered", 1},
        {Device::Unreachable, "", 0,
         "device unreachable since 2026-12-15 05:00:00, no request under way, 3 requests "
         "answered; last error: " +
             std::string(InfoError(LinkError::DeviceNoAnswer).text),
         2, 1, LinkError::DeviceNoAnswer},
    };
    for (const auto& c : cases) {
        LinkStatus status;
        status.device = c.device;
        status.unreachableSince = since;
        status.request = c.request;
        status.repliesWaiting = c.waiting;
        status.answered[size_t(TTipoOperacionTavorix::toVenta)][size_t(TResultadoOperacion::roOK)] =
            c.saleOk;
        status.answered[size_t(TTipoOperacionTavorix::toVenta)][size_t(TResultadoOperacion::roKO)] =
            c.saleKo;
        status.lastError = c.lastError;
        EXPECT_EQ(ServiceStatusLine(status), c.line);
    }
    unsetenv("TZ");
    tzset();
}

// The worker's state as the test sets it.
struct State {
    std::mutex mutex;
    LinkStatus status;
    LinkStatus Read() {
        std::lock_guard lock(mutex);
        return status;
    }
    void Device(Device d) {
        std::lock_guard lock(mutex);
        status.device = d;
    }
};

TEST(ServiceWatch, ReadyOnceAfterTheFirstCycleThenStatusWhenItChangesAndStoppingAtTheStop) {
    NotifyListener manager;
    State state;
    ServiceWatch watch(
        platform::ServiceNotifier(manager.Address()), [&] { return state.Read(); },
        std::chrono::seconds(90));
    watch.Step();  // the first step of the start pets at once, and extends the start
    ASSERT_TRUE(WaitUntil([&] { return manager.Messages().size() == 1; }));
    EXPECT_EQ(manager.Messages()[0].text,
              "WATCHDOG=1\nEXTEND_TIMEOUT_USEC=90000000\nSTATUS=device not asked yet, no "
              "request under way");

    state.Device(Device::Reachable);
    watch.CycleEnded();
    watch.CycleEnded();
    ASSERT_TRUE(WaitUntil([&] { return manager.Count("READY=1") == 1; }));
    EXPECT_EQ(manager.Values("STATUS").back(), "device reachable, no request under way");

    // A change is told at a later pet; no extension once ready.
    state.Device(Device::Unreachable);
    ASSERT_TRUE(WaitUntil([&] {
        watch.Step();
        return manager.Status().starts_with("device unreachable since ");
    }));
    watch.Stopping();
    ASSERT_TRUE(WaitUntil([&] { return manager.Count("STOPPING=1") == 1; }));
    EXPECT_EQ(manager.Count("READY=1"), 1u);
    EXPECT_EQ(manager.Values("EXTEND_TIMEOUT_USEC").size(), 1u);
    // Each status is sent once, when it changes.
    EXPECT_EQ(manager.Values("STATUS").size(), 3u);
}

// A stop that begins before the first cycle has ended (an operation recovered at the start
// that the device does not answer): the start is neither said ready nor extended any more.
TEST(ServiceWatch, AStopBeforeReadyEndsTheStartsExtensionsAndReadyIsNeverSaid) {
    NotifyListener manager;
    State state;
    ServiceWatch watch(
        platform::ServiceNotifier(manager.Address()), [&] { return state.Read(); },
        std::chrono::seconds(90));
    watch.Step();
    watch.Stopping();
    ASSERT_TRUE(WaitUntil([&] { return manager.Count("STOPPING=1") == 1; }));
    const auto stopping = *manager.Last("STOPPING=1");
    watch.CycleEnded();
    state.Device(Device::Reachable);
    ASSERT_TRUE(WaitUntil([&] {
        watch.Step();
        return manager.Status() == "device reachable, no request under way";
    }));
    EXPECT_EQ(manager.Count("READY=1"), 0u);
    EXPECT_TRUE(manager.Values("EXTEND_TIMEOUT_USEC", stopping).empty());
}

}  // namespace
