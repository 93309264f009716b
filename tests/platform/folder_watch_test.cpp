// File events of a real folder, the periodic thread's wake, and which file systems give events.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>

#include "platform/FolderWatch.h"
#include "platform/PeriodicThread.h"
#include "tests/TestUtil.h"

using platform::FolderWatch;
using State = FolderWatch::State;

// With an hour between passes, the counts 1 and then 2 can only be reached through Wake, so each
// wake must run one pass promptly.
TEST(PeriodicThread, AWakeRunsTheNextPassAtOnceAndTheThreadGoesOn) {
    std::atomic<int> passes{0};
    platform::PeriodicThread thread;
    platform::PeriodicThread::Hooks hooks;
    hooks.pass = [&] { ++passes; };
    hooks.waitFirst = true;
    thread.Start(std::chrono::hours(1), std::move(hooks));
    for (int expected : {1, 2}) {
        thread.Wake();
        EXPECT_TRUE(testutil::WaitUntil([&] { return passes == expected; })) << expected;
    }
    // Two wakes later the thread is still running with no stop asked: a wake does not end it.
    EXPECT_TRUE(thread.Started());
    EXPECT_FALSE(thread.StopRequested());
}

TEST(FolderWatch, TellsWhatWritersAreDoingWithEachName) {
    testutil::TempDir dir;
    auto in = dir / "in";
    std::filesystem::create_directories(in);
    std::atomic<int> woken{0};
    // The callback only counts wakes and ignores the name; Look answers per name from what the
    // watch has seen.
    FolderWatch watch([&](const std::string&) { ++woken; });
    ASSERT_TRUE(watch.Watch(in));

    int open = ::open((in / "V1.txt").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(open, 0);
    // Each Look follows the file call at once, with no wait, so it must already reflect the open,
    // write and close.
    EXPECT_EQ(watch.Look("V1.txt").state, State::BeingWritten);  // created, still open
    ASSERT_EQ(::write(open, "10", 2), 2);
    EXPECT_EQ(watch.Look("V1.txt").state, State::BeingWritten);
    ::close(open);
    EXPECT_EQ(watch.Look("V1.txt").state, State::Closed);

    // The file is written outside the watched folder and renamed in, so the folder sees only a
    // move, reported as MovedIn rather than Closed.
    testutil::WriteFile(dir / "tmp", "1000");
    std::filesystem::rename(dir / "tmp", in / "V2.txt");
    EXPECT_EQ(watch.Look("V2.txt").state, State::MovedIn);

    std::filesystem::remove(in / "V1.txt");
    EXPECT_EQ(watch.Look("V1.txt").state, State::Unknown);  // gone: nothing known
    EXPECT_EQ(watch.Look("V3.txt").state, State::Unknown);
    // At least three callbacks: the create and close of V1.txt and the rename into V2.txt; the
    // remove may add more, hence >=.
    EXPECT_TRUE(testutil::WaitUntil([&] { return woken >= 3; }));  // create, close, rename

    // The folder removed and made again: the watch follows it when asked again.
    std::filesystem::remove_all(in);
    std::filesystem::create_directories(in);
    // The new folder is a different directory from the one first watched, so Watch is asked again
    // until it takes.
    ASSERT_TRUE(testutil::WaitUntil([&] { return watch.Watch(in); }));
    testutil::WriteFile(dir / "tmp", "1000");
    std::filesystem::rename(dir / "tmp", in / "V4.txt");
    EXPECT_EQ(watch.Look("V4.txt").state, State::MovedIn);
}

TEST(FolderWatch, RefusedEventsAreReportedSoTheFolderIsListed) {
    testutil::TempDir dir;
    struct Case {
        const char* what;
        platform::InotifyCalls calls;
    } cases[] = {
        {"no inotify instance", {.init = [](int) { return -1; }}},
        {"no watch left",
         {.addWatch =
              [](int, const char*, uint32_t) {
                  errno = ENOSPC;  // the watches limit reached
                  return -1;
              }}},
    };
    for (const auto& c : cases) {
        // Each case replaces one inotify call with a failing stub and leaves the others default; a
        // failed Watch is not retried at once and Look knows nothing, so the caller must list the
        // folder.
        FolderWatch watch({}, c.calls);
        EXPECT_FALSE(watch.Watch(dir.path())) << c.what;
        EXPECT_FALSE(watch.Watch(dir.path())) << c.what;  // not tried again at once
        testutil::WriteFile(dir / "V1.txt", "1000");
        EXPECT_EQ(watch.Look("V1.txt").state, State::Unknown) << c.what;
    }
    FolderWatch missing({});
    EXPECT_FALSE(missing.Watch(dir / "nothing"));
}

TEST(FolderWatch, NetworkAndFuseFileSystemsGiveNoEvents) {
    const std::string table =
        "/dev/sda1 / ext4 rw 0 0\n"
        "tmpfs /tmp tmpfs rw 0 0\n"
        "srv:/export /mnt/nfs nfs4 rw 0 0\n"
        "//srv/share /mnt/smb cifs rw 0 0\n"
        "user@srv:/x /mnt/ssh fuse.sshfs rw 0 0\n"
        "pool /mnt/fuse fuse rw 0 0\n"
        "tag /mnt/9p 9p rw 0 0\n";
    const std::pair<const char*, bool> cases[] = {
        {"/home/till/pos", true}, {"/tmp/pos", true},      {"/mnt/nfs/pos", false},
        {"/mnt/smb/pos", false},  {"/mnt/ssh/pos", false}, {"/mnt/fuse", false},
        {"/mnt/9p/in", false},    {"/mnt/nfsx/pos", true},
    };
    // The longest matching mount point decides: /mnt/nfsx/pos is not under /mnt/nfs, so it falls
    // to / (ext4, true), and /mnt/fuse as the mount point itself gives false.
    for (const auto& [path, events] : cases)
        EXPECT_EQ(platform::HasLocalFileEvents(path, table), events) << path;
}
