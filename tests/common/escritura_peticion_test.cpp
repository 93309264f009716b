#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/EscrituraPeticion.h"
#include "link/exchange/BL_FicherosPeticion.h"
#include "tests/TestUtil.h"

namespace fs = std::filesystem;
using testutil::ReadFile;
using testutil::TempDir;

namespace {

// Names as a clock makes them: "V<second>.txt", the second counted from the moment of the
// request.
std::string PorSegundo(int segundos) {
    return "V" + std::to_string(10 + segundos) + ".txt";
}

}  // namespace

TEST(EscrituraPeticion, WritesTheWholeRequestAndLeavesNothingElse) {
    TempDir dir;
    EXPECT_EQ(EscribirFicheroPeticion(dir.path(), PorSegundo, "1000\r\n0\r\n"), "V10.txt");
    EXPECT_EQ(ReadFile(dir / "V10.txt"), "1000\r\n0\r\n");
    EXPECT_EQ(testutil::FileNames(dir.path()), std::vector<std::string>{"V10.txt"});
    auto peticiones = ListarPeticiones(dir.path());
    ASSERT_EQ(peticiones.size(), 1u);
    EXPECT_EQ(peticiones[0]->NombreCompleto(), "V10.txt");
}

// Whatever has a name (a request not yet taken, a link, a folder) keeps it: the request takes
// the next second that is free.
TEST(EscrituraPeticion, NeverReplacesAnythingAndTakesTheNextFreeSecond) {
    TempDir dir;
    testutil::WriteFile(dir / "victim", "untouched");
    testutil::WriteFile(dir / "V10.txt", "old");
    fs::create_symlink(dir / "victim", dir / "V11.txt");
    fs::create_directory(dir / "V12.txt");
    EXPECT_EQ(EscribirFicheroPeticion(dir.path(), PorSegundo, "new"), "V13.txt");
    EXPECT_EQ(EscribirFicheroPeticion(dir.path(), PorSegundo, "newer"), "V14.txt");
    EXPECT_EQ(ReadFile(dir / "V10.txt"), "old");
    EXPECT_TRUE(fs::is_symlink(dir / "V11.txt"));
    EXPECT_EQ(ReadFile(dir / "victim"), "untouched");
    EXPECT_EQ(ReadFile(dir / "V13.txt"), "new");
    EXPECT_EQ(ReadFile(dir / "V14.txt"), "newer");
    EXPECT_EQ(testutil::FileNames(dir.path()),
              (std::vector<std::string>{"V10.txt", "V11.txt", "V12.txt", "V13.txt", "V14.txt",
                                        "victim"}));
}

TEST(EscrituraPeticion, RefusesNamesThatAreNotPlainAndMissingFolders) {
    TempDir dir;
    fs::create_directory(dir / "sub");
    for (std::string nombre : {"", ".V1.txt", "sub/V1.txt", "../V1.txt"})
        EXPECT_FALSE(EscribirFicheroPeticion(
            dir.path(), [&](int) { return nombre; }, "1"))
            << nombre;
    EXPECT_FALSE(EscribirFicheroPeticion(dir / "missing", PorSegundo, "1"));
    EXPECT_EQ(testutil::FileNames(dir.path()), std::vector<std::string>{"sub"});
    EXPECT_TRUE(fs::is_empty(dir / "sub"));
}

TEST(EscrituraPeticion, LeavesNoTemporaryWhenNoNameCanBeHad) {
    TempDir dir;
    testutil::WriteFile(dir / "V10.txt", "old");
    // The next name is not a plain one: nothing is written, and the staged bytes go.
    auto nombre = [](int segundos) { return segundos == 0 ? "V10.txt" : "../V11.txt"; };
    EXPECT_FALSE(EscribirFicheroPeticion(dir.path(), nombre, "1000"));
    EXPECT_EQ(testutil::FileNames(dir.path()), std::vector<std::string>{"V10.txt"});
    EXPECT_EQ(ReadFile(dir / "V10.txt"), "old");
}
