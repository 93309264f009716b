/*
 * Tests ArrancarTavorix and ProgramaEnEjecucion. A shell script named Tavorix, put in a temporary
 * folder, appends its arguments and its working folder to a file named llamadas, so a test can
 * read how the program was started. SetUp points XDG_RUNTIME_DIR at a fresh temporary folder
 * before each test. Holding platform::kLinkInstanceLock in the test process is what makes the link
 * program count as running. Without the script, or without a folder, nothing may be launched or
 * created.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "agent/LanzadorTavorix.h"
#include "platform/SingleInstance.h"
#include "tests/TestUtil.h"

namespace fs = std::filesystem;
using testutil::TempDir;

namespace {

// A stand-in link program that writes the arguments it was given and its working folder.
void FalsoTavorix(const fs::path& carpeta) {
    // The script appends "$* $(pwd)", so a launch with "-m" from folder D adds the line "-m D".
    testutil::WriteFile(carpeta / "Tavorix", "#!/bin/sh\necho \"$* $(pwd)\" >> \"" +
                                                 (carpeta / "llamadas").string() + "\"\n");
    ::chmod((carpeta / "Tavorix").c_str(), 0755);
}

class LanzadorTavorix : public ::testing::Test {
  protected:
    void SetUp() override { ::setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1); }
    TempDir runtime_;
};

}  // namespace

TEST_F(LanzadorTavorix, StartsTheLinkProgramMinimisedWhenItsLockIsFree) {
    TempDir dir;
    FalsoTavorix(dir.path());
    EXPECT_FALSE(ProgramaEnEjecucion());
    ASSERT_TRUE(ArrancarTavorix(QString::fromStdString(dir.path().string())));
    // One argument, -m, and a working folder equal to the folder passed in.
    const std::string esperado = "-m " + dir.path().string() + "\n";
    // The script runs apart from the test, so the test polls until the file holds exactly the
    // expected line.
    EXPECT_TRUE(testutil::WaitUntil([&] {
        return testutil::ReadFile(dir / "llamadas") == esperado;
    })) << testutil::ReadFile(dir / "llamadas");
    EXPECT_FALSE(ProgramaEnEjecucion()) << "the probe keeps no lock";
}

TEST_F(LanzadorTavorix, StartsNothingWhileTheLinkProgramHoldsItsLock) {
    TempDir dir;
    FalsoTavorix(dir.path());
    // This lock, taken here, is what ProgramaEnEjecucion has to detect.
    platform::SingleInstance enlace(platform::kLinkInstanceLock);
    ASSERT_TRUE(enlace.Acquired());
    EXPECT_TRUE(ProgramaEnEjecucion());
    EXPECT_FALSE(ArrancarTavorix(QString::fromStdString(dir.path().string())));
    // Checking and refusing leave the lock held by this test untouched.
    EXPECT_TRUE(enlace.Acquired());
}

TEST_F(LanzadorTavorix, StartsNothingWithoutAFolderOrProgram) {
    TempDir dir;
    // An empty path, a folder that does not exist, and an existing folder that has no Tavorix
    // script.
    for (const std::string& carpeta :
         {std::string(), (dir / "no-existe").string(), dir.path().string()})
        EXPECT_FALSE(ArrancarTavorix(QString::fromStdString(carpeta))) << carpeta;
    // No failed call wrote anything into the folder.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}
