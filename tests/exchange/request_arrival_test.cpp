// When the worker lists the requests folder: with file events only when something happened in
// it, the last listing left requests behind, or the safety interval passed; without events in
// every cycle.
#include <gtest/gtest.h>

#include <thread>

#include "link/exchange/RequestArrival.h"
#include "tests/TestUtil.h"

namespace {

RequestArrival::Lista Listed(const std::filesystem::path& folder, const std::string& name) {
    return {
        std::make_shared<TBEFicheroTavorix>(name, "", folder, std::filesystem::file_time_type{})};
}

}  // namespace

TEST(RequestArrival, WithEventsTheFolderIsListedOnlyWhenSomethingHappened) {
    testutil::TempDir dir;
    std::filesystem::create_directories(dir / "in");
    RequestArrival arrival({}, {}, std::chrono::milliseconds(100));
    EXPECT_TRUE(arrival.MustList(dir / "in"));  // the first cycle
    arrival.Whole({});
    EXPECT_FALSE(arrival.MustList(dir / "in"));  // nothing happened since

    testutil::WriteFile(dir / "tmp", "1000");  // outside the folder watched
    EXPECT_FALSE(arrival.MustList(dir / "in"));
    std::filesystem::rename(dir / "tmp", dir / "in/V1.txt");
    EXPECT_TRUE(arrival.MustList(dir / "in"));
    EXPECT_EQ(arrival.Whole(Listed(dir / "in", "V1.txt")).size(), 1u);  // renamed in: whole
    // A listing that found requests is followed by another, whatever became of them.
    EXPECT_TRUE(arrival.MustList(dir / "in"));
    std::filesystem::remove(dir / "in/V1.txt");
    arrival.Whole({});
    EXPECT_TRUE(arrival.MustList(dir / "in"));  // the removal was an event
    arrival.Whole({});
    EXPECT_FALSE(arrival.MustList(dir / "in"));

    // Another folder is listed at once; and every folder at least once a second.
    std::filesystem::create_directories(dir / "other");
    EXPECT_TRUE(arrival.MustList(dir / "other"));
    arrival.Whole({});
    EXPECT_FALSE(arrival.MustList(dir / "other"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_TRUE(arrival.MustList(dir / "other"));
}

TEST(RequestArrival, WithoutEventsTheFolderIsListedEveryCycle) {
    testutil::TempDir dir;
    RequestArrival arrival({}, {}, std::chrono::milliseconds(100),
                           {.init = [](int) { return -1; }});
    for (int cycle = 0; cycle < 3; ++cycle) {
        EXPECT_TRUE(arrival.MustList(dir.path())) << cycle;
        arrival.Whole({});
    }
}
