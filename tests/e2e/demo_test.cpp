// The README's demo, run as a user runs it: Ctrl-C in its terminal (SIGINT to the whole
// foreground process group) while a sale is under way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/TestUtil.h"

namespace {

using testutil::ReadFile;
using testutil::WaitUntil;

// Starts the demo as the leader of a process group of its own, with SIGINT as a terminal
// delivers it (not ignored, as it is in a shell's background jobs).
pid_t StartDemo(const std::filesystem::path& dir, const std::filesystem::path& log) {
    std::string env1 = "TAVORIX_DEMO_DIR=" + dir.string();
    std::string path = "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "");
    std::string home = "HOME=" + dir.string();
    std::vector<char*> envp{env1.data(), path.data(), home.data(), nullptr};
    std::string script = TAVORIX_DEMO;
    std::string headless = "--headless";
    std::vector<char*> argv{script.data(), headless.data(), nullptr};
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    posix_spawn(&pid, script.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return pid;
}

bool Listening(int port) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

bool AnyMarker(const std::filesystem::path& folder) {
    for (const auto& name : testutil::FileNames(folder))
        if (name.ends_with(".blc")) return true;
    return false;
}

}  // namespace

// Ctrl-C stops the link first, which ends the sale under way and answers it, and then the
// simulator; no busy marker is left behind.
TEST(Demo, CtrlCDuringASaleAnswersItAndThenStopsTheSimulator) {
    testutil::TempDir dir;
    const auto log = dir / "demo.out";
    pid_t demo = StartDemo(dir.path(), log);
    ASSERT_GT(demo, 0);
    // The first run may build what changed.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return ReadFile(log).find("Ctrl-C stops\n") != std::string::npos &&
                   ReadFile(log).find("Tavorix: watching") != std::string::npos;
        },
        std::chrono::minutes(10)))
        << ReadFile(log);
    const int port = std::stoi(ReadFile(dir / "sim.port"));
    testutil::WriteFile(dir / "requests/.V1", "1000\r\n");
    std::filesystem::rename(dir / "requests/.V1", dir / "requests/V1.txt");
    ASSERT_TRUE(WaitUntil([&] { return AnyMarker(dir / "responses"); }));  // the sale is under way
    ::kill(-demo, SIGINT);
    int status = 0;
    ASSERT_TRUE(WaitUntil([&] { return ::waitpid(demo, &status, WNOHANG) == demo; },
                          std::chrono::seconds(60)))
        << ReadFile(log);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(log);
    EXPECT_TRUE(std::filesystem::exists(dir / "responses/V1.OK")) << ReadFile(log);
    EXPECT_FALSE(AnyMarker(dir / "responses"));
    EXPECT_FALSE(Listening(port));
}
