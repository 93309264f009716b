#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/EscrituraPeticion.h"
#include "link/exchange/BL_FicherosPeticion.h"
#include "tests/TestUtil.h"

namespace fs = std::filesystem;
using testutil::ReadFile;
using testutil::TempDir;

namespace {}  // namespace

TEST(EscrituraPeticion, WritesTheWholeRequestAndLeavesNothingElse) {
    TempDir dir;
    ASSERT_TRUE(EscribirFicheroPeticion(dir.path(), "V1.txt", "1000\r\n0\r\n"));
    EXPECT_EQ(ReadFile(dir / "V1.txt"), "1000\r\n0\r\n");
    EXPECT_EQ(testutil::FileNames(dir.path()), std::vector<std::string>{"V1.txt"});
    auto peticiones = ListarPeticiones(dir.path());
    ASSERT_EQ(peticiones.size(), 1u);
    EXPECT_EQ(peticiones[0]->NombreCompleto(), "V1.txt");
}

TEST(EscrituraPeticion, ReplacesARequestOfTheSameName) {
    TempDir dir;
    testutil::WriteFile(dir / "V1.txt", "old");
    ASSERT_TRUE(EscribirFicheroPeticion(dir.path(), "V1.txt", "new"));
    EXPECT_EQ(ReadFile(dir / "V1.txt"), "new");
    EXPECT_EQ(testutil::FileNames(dir.path()), std::vector<std::string>{"V1.txt"});
}

TEST(EscrituraPeticion, ReplacesALinkUnderTheFinalNameWithoutWritingThroughIt) {
    TempDir dir;
    testutil::WriteFile(dir / "victim", "untouched");
    fs::create_symlink(dir / "victim", dir / "V1.txt");
    ASSERT_TRUE(EscribirFicheroPeticion(dir.path(), "V1.txt", "1000\r\n"));
    EXPECT_FALSE(fs::is_symlink(dir / "V1.txt"));
    EXPECT_EQ(ReadFile(dir / "V1.txt"), "1000\r\n");
    EXPECT_EQ(ReadFile(dir / "victim"), "untouched");
}

TEST(EscrituraPeticion, RefusesNamesThatAreNotPlainAndMissingFolders) {
    TempDir dir;
    fs::create_directory(dir / "sub");
    for (std::string nombre : {"", ".V1.txt", "sub/V1.txt", "../V1.txt"})
        EXPECT_FALSE(EscribirFicheroPeticion(dir.path(), nombre, "1")) << nombre;
    EXPECT_FALSE(EscribirFicheroPeticion(dir / "missing", "V1.txt", "1"));
    EXPECT_EQ(testutil::FileNames(dir.path()), std::vector<std::string>{"sub"});
    EXPECT_TRUE(fs::is_empty(dir / "sub"));
}

TEST(EscrituraPeticion, LeavesNoTemporaryWhenTheRenameFails) {
    TempDir dir;
    fs::create_directory(dir / "V1.txt");  // a folder cannot be replaced by a file
    testutil::WriteFile(dir / "V1.txt" / "keep", "x");
    EXPECT_FALSE(EscribirFicheroPeticion(dir.path(), "V1.txt", "1000"));
    EXPECT_EQ(testutil::FileNames(dir.path()), std::vector<std::string>{"V1.txt"});
}
