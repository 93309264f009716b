// The program a till runs, as a process: one instance, and a stop signal while the operator is
// being asked something leaves the request to recovery instead of answering it.
#include <gtest/gtest.h>

#include "link/exchange/ForcedStop.h"
#include "tests/HungFolder.h"
#include "tests/InProgress.h"
#include "tests/LinkProcess.h"

namespace fs = std::filesystem;

TEST(Escritorio, ASecondStartEndsAtOnceAndSilently) {
    testutil::LinkSetup link({"--mode", "instant"});
    link.StartLink({});
    ASSERT_TRUE(link.WaitCalls());
    for (auto args : {std::vector<std::string>{}, std::vector<std::string>{"-m"}}) {
        auto otro = link.RunAnotherLink(std::chrono::seconds(15), args);
        ASSERT_TRUE(otro) << "the second start did not end";
        EXPECT_EQ(otro->code, 0);
        EXPECT_EQ(otro->err, "");
    }
    EXPECT_TRUE(link.LinkRunning());
    // The headless program says why it did not start.
    auto headless = link.RunAnotherLink();
    ASSERT_TRUE(headless);
    EXPECT_NE(headless->code, 0);
    EXPECT_NE(headless->err.find("another Tavorix is running"), std::string::npos);
}

TEST(Escritorio, AStopSignalWithAQuestionOpenLeavesTheRequestToRecovery) {
    testutil::LinkSetup link;
    link.StartLink({"-m"});
    link.Request("U1.txt", "\r\n");
    // The cassette removal asks coins or bills: the request is taken and nothing is started.
    ASSERT_TRUE(testutil::WaitUntil([&] {
        return testutil::RequestInProgress(link.In()) == "U1.txt";
    })) << link.LinkLog();
    // While the operator is asked, the worker waits: the device hears nothing more from it.
    ASSERT_TRUE(testutil::WaitUntil([&] {
        long antes = link.sim.CallCount();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return link.sim.CallCount() == antes;
    }));
    link.Signal(SIGTERM);
    ASSERT_TRUE(link.WaitExit(std::chrono::seconds(20))) << link.LinkLog();
    EXPECT_TRUE(link.OutFiles().empty());
    EXPECT_TRUE(link.sim.Requests("startOperation").empty());
    EXPECT_EQ(testutil::RequestInProgress(link.In()), "U1.txt");

    // The next start answers it; nothing ran on the device, so it is refused.
    link.StartLink();
    ASSERT_TRUE(link.WaitFor("U1.KO"));
    EXPECT_TRUE(link.sim.Requests("startOperation").empty());
}

TEST(Escritorio, AStopSignalDuringASaleLetsItEndAndBeAnswered) {
    testutil::LinkSetup link;
    link.StartLink({"-m"});
    link.Request("V1.txt", "1000\r\n");
    ASSERT_TRUE(testutil::WaitUntil([&] { return !link.sim.Requests("startOperation").empty(); }));
    link.Signal(SIGTERM);
    link.sim.Control("insert", {{"amount", 1000}});
    ASSERT_TRUE(link.WaitExit(std::chrono::seconds(40))) << link.LinkLog();
    EXPECT_TRUE(fs::exists(link.Out() / "V1.OK")) << link.LinkLog();
}

// A requests folder on a file system that stops answering: after the sale's grace (30 s) the
// program ends without joining a worker stuck there, as the headless one does.
TEST(Escritorio, AStopEndsTheProgramWhenTheRequestsFolderHangs) {
    testutil::LinkSetup link;
    testutil::CarpetaColgada carpeta(link.home / "in-real", link.In());
    if (!carpeta.Lista()) GTEST_SKIP() << "bindfs (FUSE) cannot mount here";
    link.StartLink({"-m"});
    ASSERT_TRUE(link.WaitCalls());  // up and cycling
    carpeta.Colgar();
    ASSERT_TRUE(testutil::WaitUntil([&] { return testutil::HiloEnFuse(link.LinkPid()); }));
    link.Signal(SIGTERM);
    ASSERT_TRUE(link.WaitExit(std::chrono::seconds(90))) << link.LinkLog();
    EXPECT_EQ(link.ExitCode(), kExitForcedStop) << link.LinkLog();
}

// Settings another user may change are refused before anything is written into them: the file
// keeps its mode and content (a rewrite at start would have made it this user's own).
TEST(Escritorio, SettingsThatAreNotTheUsersOwnAreNeitherUsedNorRewritten) {
    testutil::LinkSetup link;
    const auto fichero = link.Store().File();
    fs::permissions(fichero, fs::perms(0666));
    const std::string antes = testutil::ReadFile(fichero);
    link.StartLink({"-m"});  // the refusal waits in a message box
    const auto diagnostico = link.home / "Documents/TavorixLink/Diagnostico/tavorix.log";
    ASSERT_TRUE(testutil::WaitUntil([&] {
        return fs::exists(diagnostico) &&
               testutil::ReadFile(diagnostico).find("Ajustes no usados") != std::string::npos;
    })) << link.LinkLog();
    EXPECT_EQ(fs::status(fichero).permissions(), fs::perms(0666));
    EXPECT_EQ(testutil::ReadFile(fichero), antes);
    EXPECT_TRUE(link.sim.Requests().empty());  // nothing was done with them
}
