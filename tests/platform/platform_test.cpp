/*
 * Runs the platform helpers against real temporary folders: the settings store and its trust
 * check, code page conversion and its kept tables, the computer name and documents folder, and the
 * file operations used on shared folders. The file tests plant links, FIFOs, folders, locks and
 * odd modes where another program could, then check that writes never follow a link, never leave a
 * temporary and never replace a name that must stay new. Each test makes its own TempDir, so what
 * the tests share is the process environment and the running user, root for the ownership cases.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "platform/SystemInfo.h"
#include "tests/TestUtil.h"

using testutil::TempDir;

TEST(SettingsStore, WritesAPrivateFileAndReadsBack) {
    TempDir dir;
    platform::SettingsStore store(dir / "VXR/Tavorix5.ini");
    ASSERT_TRUE(store.Write("IP", "10.0.0.5"));
    // WriteAll sets several keys in one call; values with a space or slashes must read back
    // unchanged.
    ASSERT_TRUE(store.WriteAll({{"USER", "caja 1"}, {"DIRREQUESTS", "/srv/pos/in"}}));
    EXPECT_EQ(store.Read("IP"), "10.0.0.5");
    EXPECT_EQ(store.Read("USER"), "caja 1");
    // A key absent from a readable file reads as an empty string, unlike the unusable file below,
    // where reads give nullopt.
    EXPECT_EQ(store.Read("MISSING"), "");
    EXPECT_TRUE(store.Exists("DIRREQUESTS"));
    EXPECT_FALSE(store.Exists("MISSING"));
    struct stat st {};
    ASSERT_EQ(::stat(store.File().c_str(), &st), 0);
    // The file is created for its owner only: 0600, whatever the process umask leaves.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SettingsStore, AnUnusableFileIsReportedAndNothingIsInvented) {
    TempDir dir;
    // A folder where the file should be: the write fails and both reads give nullopt, never empty
    // values standing for settings.
    std::filesystem::create_directories(dir / "store.ini");  // a folder where the file should be
    platform::SettingsStore store(dir / "store.ini");
    EXPECT_FALSE(store.Write("IP", "1.2.3.4"));
    EXPECT_EQ(store.ReadAll(), std::nullopt);
    EXPECT_EQ(store.Read("IP"), std::nullopt);
}

TEST(SettingsStore, FoldersItCreatesArePrivateAndOthersKeepTheirMode) {
    TempDir dir;
    auto mode = [](const std::filesystem::path& p) {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
        return st.st_mode & 0777;
    };
    // The existing temp folder is set to 0755 first, so the last check shows Write left a folder
    // it did not create alone.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    platform::SettingsStore store(dir / "config/VXR/Tavorix5.ini");
    ASSERT_TRUE(store.Write("IP", "10.0.0.5"));
    // Both folders Write had to create come out 0700.
    EXPECT_EQ(mode(dir / "config"), 0700u);
    EXPECT_EQ(mode(dir / "config/VXR"), 0700u);
    EXPECT_EQ(mode(store.File()), 0600u);
    EXPECT_EQ(mode(dir.path()), 0755u);  // a folder that existed is the user's to choose
}

TEST(SettingsStore, AStoreThatCannotBeReadIsNeverRewritten) {
    // Lines QSettings cannot parse; each broken file must keep every byte after a write.
    for (const std::string broken : {"a line without an equals sign", "[General", "a\"b=1"}) {
        TempDir dir;
        // Each broken line sits between two valid keys; ReadAll gives nullopt, both writes fail,
        // and the file keeps every byte, so no write drops the line it could not parse.
        const std::string contents = "[General]\nIP=10.0.0.5\n" + broken + "\nUSER=ana\n";
        testutil::WriteFile(dir / "store.ini", contents);
        platform::SettingsStore store(dir / "store.ini");
        EXPECT_EQ(store.ReadAll(), std::nullopt) << broken;
        EXPECT_FALSE(store.Write("IP", "10.9.9.9")) << broken;
        EXPECT_FALSE(store.WriteAll({{"CODIDIOMA", "EN"}})) << broken;
        EXPECT_EQ(testutil::ReadFile(dir / "store.ini"), contents) << broken;
    }
}

// Settings another user could write are not the user's own. Tests run as root: another
// owner is made with chown.
TEST(SettingsStore, TrustedOnlyWhenTheFileAndItsFolderAreTheUsersOwn) {
    constexpr uid_t kOtro = 65534;
    struct Caso {
        std::string nombre;
        mode_t modoCarpeta, modoFichero;
        uid_t duenoCarpeta, duenoFichero;
        bool fichero;            // the file exists
        std::string problemaEn;  // "", "folder" or "file"
        std::string arreglo;     // the command, without its quoted path
    };
    // The expected chown fix names "root" for uid 0 and the numeric uid otherwise.
    const uid_t yo = ::geteuid();
    const std::string quien = yo == 0 ? "root" : std::to_string(yo);
    // clang-format off
    const std::vector<Caso> casos{
        {"own, private",             0700, 0600, yo,    yo,    true,  "",       ""},
        {"not made yet",             0700, 0600, yo,    yo,    false, "",       ""},
        {"readable by others",       0755, 0644, yo,    yo,    true,  "",       ""},
        {"file writable by all",     0700, 0666, yo,    yo,    true,  "file",   "chmod 600"},
        {"file writable by group",   0700, 0620, yo,    yo,    true,  "file",   "chmod 600"},
        {"folder writable by all",   0777, 0600, yo,    yo,    true,  "folder", "chmod go-w"},
        {"sticky folder",            01777, 0600, yo,   yo,    false, "folder", "chmod go-w"},
        {"file of another user",     0700, 0600, yo,    kOtro, true,  "file",   "chown " + quien},
        {"folder of another user",   0700, 0600, kOtro, yo,    true,  "folder", "chown " + quien},
    };
    // clang-format on
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        testutil::TempDir dir;
        const auto carpeta = dir / "VXR", fichero = carpeta / "Tavorix5.ini";
        std::filesystem::create_directories(carpeta);
        if (c.fichero) {
            testutil::WriteFile(fichero, "[General]\n");
            ASSERT_EQ(::chmod(fichero.c_str(), c.modoFichero), 0);
            // The file gets the case's owner as both user and group.
            ASSERT_EQ(::chown(fichero.c_str(), c.duenoFichero, c.duenoFichero), 0);
        }
        // The folder's mode and owner are set only after the file is made, so the folder's case
        // never stops the file from being created.
        ASSERT_EQ(::chmod(carpeta.c_str(), c.modoCarpeta), 0);
        ASSERT_EQ(::chown(carpeta.c_str(), c.duenoCarpeta, c.duenoCarpeta), 0);
        auto problema = platform::CheckSettingsTrust(fichero);
        if (c.problemaEn.empty()) {
            // Being readable by others (0755, 0644) is no problem; writable by group or others is,
            // and the sticky 01777 folder still counts.
            EXPECT_FALSE(problema) << problema->why;
            continue;
        }
        ASSERT_TRUE(problema);
        const auto ruta = c.problemaEn == "file" ? fichero : carpeta;
        EXPECT_EQ(problema->path, ruta);
        // The fix is the command plus the quoted path at fault, e.g. for "file writable by all":
        // chmod 600 followed by the file's path in single quotes.
        EXPECT_EQ(problema->fix, c.arreglo + " '" + ruta.string() + "'");
    }
}

// Single-byte here means one byte per character with ASCII keeping its bytes: IBM037 fails the
// second part, CP932, GB18030 and the UTF forms the first, and an unknown name is false.
TEST(CodePage, OnlySingleByteCodePagesThatKeepAsciiAreSingleByte) {
    struct Caso {
        const char* codePage;
        bool singleByte;
    };
    // clang-format off
    for (const auto& c : std::vector<Caso>{
             {"CP1252", true}, {"CP850", true}, {"ISO-8859-15", true}, {"KOI8-R", true},
             {"CP1253", true}, {"ASCII", true},
             {"UTF-8", false}, {"UTF-16", false}, {"UTF-16LE", false}, {"UTF-32", false},
             {"UTF-7", false}, {"CP932", false}, {"GB18030", false}, {"BIG5", false},
             {"ISO-2022-JP", false}, {"IBM037", false},  // EBCDIC: not ASCII
             {"NO-SUCH-CODEPAGE", false}}) {
        // clang-format on
        EXPECT_EQ(platform::IsSingleByteCodePage(c.codePage), c.singleByte) << c.codePage;
    }
}

TEST(CodePage, ConvertsBothWays) {
    // The same characters take different bytes in CP1252 and CP850, so each direction is checked
    // per page.
    EXPECT_EQ(platform::ToCodePage("\xE2\x82\xAC 5,00 \xC3\xB1", "CP1252"), "\x80 5,00 \xF1");
    EXPECT_EQ(platform::FromCodePage("\x80 \xF1", "CP1252"), "\xE2\x82\xAC \xC3\xB1");
    EXPECT_EQ(platform::ToCodePage("\xC3\xB1", "CP850"), "\xA4");
    // A character the code page lacks becomes '?', and the rest is kept.
    EXPECT_EQ(platform::ToCodePage("a\xE4\xB8\xAD"
                                   "b",
                                   "CP1252"),
              "a?b");
    // CP1252 leaves 0x81 undefined.
    EXPECT_EQ(platform::FromCodePage("a\x81"
                                     "b",
                                     "CP1252"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_TRUE(platform::IsKnownCodePage("CP1252"));
    EXPECT_FALSE(platform::IsKnownCodePage("NO-SUCH-CODEPAGE"));
}

// Tables kept per code page answer as a table built for that page, whichever was asked first,
// and names past the kept ones still get their own table.
TEST(CodePage, KeptTablesAreThoseOfTheirCodePage) {
    // 24 names: four fixed ones, one of them unknown, and 20 ISO-8859 names cycling through 1 to
    // 16, so i = 16 gives ISO-8859-1 again. Two rounds ask each page both before and after a table
    // was kept.
    std::vector<std::string> pages = {"CP850", "CP1252", "KOI8-R", "NO-SUCH-CODEPAGE"};
    for (int i = 0; i < 20; ++i) pages.push_back("ISO-8859-" + std::to_string(1 + i % 16));
    for (int round = 0; round < 2; ++round)
        for (const auto& page : pages) {
            // Every byte decoded through the table Of returns must match a table built fresh for
            // the same name; a table kept for the wrong page would differ on some byte.
            platform::SingleByteCodePage built(page);
            auto kept = platform::SingleByteCodePage::Of(page);
            for (int b = 0; b < 256; ++b)
                ASSERT_EQ(kept.Decode(static_cast<unsigned char>(b)),
                          built.Decode(static_cast<unsigned char>(b)))
                    << page << " byte " << b;
        }
    EXPECT_EQ(platform::SingleByteCodePage::Of("CP850").Decode(0xA4), U'\u00F1');
    EXPECT_EQ(platform::SingleByteCodePage::Of("CP1252").Decode(0x80), U'\u20AC');
}

TEST(SystemInfo, ComputerNameIsTheFirstLabelUpperCaseAtMost15) {
    // Given a name, ComputerName works on it; with none it uses the host name.
    EXPECT_EQ(platform::ComputerName("CAJA-07"), "CAJA-07");
    std::string name = platform::ComputerName();
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    std::string expected(host);
    // find gives npos when there is no dot, so min picks 15; e.g. "caja-07.local" becomes
    // "CAJA-07" after the upper-casing below.
    expected = expected.substr(0, std::min(expected.find('.'), size_t{15}));
    for (auto& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(name, expected);
    EXPECT_LE(name.size(), 15u);
}

TEST(SystemInfo, DocumentsFolderFollowsTheEnvironment) {
    // The variable is saved so it can be set again at the end.
    std::string saved = getenv("XDG_DOCUMENTS_DIR") ? getenv("XDG_DOCUMENTS_DIR") : "";
    setenv("XDG_DOCUMENTS_DIR", "/tmp/docs-x", 1);
    EXPECT_EQ(platform::DocumentsFolder(), "/tmp/docs-x");
    unsetenv("XDG_DOCUMENTS_DIR");
    // With the variable unset, the folder is Documents under HOME.
    EXPECT_EQ(platform::DocumentsFolder(), std::filesystem::path(getenv("HOME")) / "Documents");
    if (!saved.empty()) setenv("XDG_DOCUMENTS_DIR", saved.c_str(), 1);
}

namespace {
// Counts the folder's direct entries, so a test can tell whether a temporary stayed behind.
size_t Entries(const std::filesystem::path& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}
}  // namespace

TEST(Files, DurableWriteReplacesWholeAndLeavesNoTemporary) {
    TempDir dir;
    auto file = dir / "V1.OK";
    testutil::WriteFile(file, "old");
    ASSERT_TRUE(platform::WriteDurably(file, "new body"));
    EXPECT_EQ(testutil::ReadFile(file), "new body");
    // The count of 1 shows neither the replacement nor the failed write to a missing folder left a
    // temporary.
    EXPECT_FALSE(platform::WriteDurably(dir / "missing-folder/x.txt", "x"));
    EXPECT_EQ(Entries(dir.path()), 1u);
}

// Links planted in the folder, at the final name or at names a temporary once had, never
// get the bytes: the victim outside keeps its content and no temporary is left.
TEST(Files, DurableWriteNeverWritesThroughAPlantedLink) {
    // A link planted at the final name or at names a temporary could take.
    const std::vector<std::string> planted{"V5.rsp", ".V5.OK.tmp", "V5.tmp", "V5.OK"};
    for (const auto& name : planted) {
        SCOPED_TRACE(name);
        TempDir shared, outside;
        testutil::WriteFile(outside / "victim", "secret");
        std::filesystem::create_symlink(outside / "victim", shared / name);
        ASSERT_TRUE(platform::WriteDurably(shared / "V5.OK", "reply"));
        EXPECT_EQ(testutil::ReadFile(outside / "victim"), "secret");
        EXPECT_EQ(testutil::ReadFile(shared / "V5.OK"), "reply");
        EXPECT_FALSE(std::filesystem::is_symlink(shared / "V5.OK"));
        // A link at V5.OK is replaced by the regular file, leaving one entry; any other planted
        // link stays beside V5.OK, making two.
        EXPECT_EQ(Entries(shared.path()), name == "V5.OK" ? 1u : 2u);
    }
}

TEST(Files, AFailedDurableWriteLeavesNoTemporary) {
    TempDir dir;
    // A non-empty folder at the target name: the write fails, the folder and its content stay, and
    // one entry shows the temporary was removed.
    std::filesystem::create_directories(dir / "V1.OK/inside");  // a folder is not replaced
    EXPECT_FALSE(platform::WriteDurably(dir / "V1.OK", "reply"));
    EXPECT_EQ(Entries(dir.path()), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "V1.OK/inside"));
}

// Files staged together: each under its own hidden name, in order, with its bytes; when one
// cannot be made, none stays.
TEST(Files, FilesStagedTogether) {
    TempDir dir;
    auto staged = platform::StageFiles(dir.path(), {{"V1.OK", "reply"}, {"V1.cd", "journal"}});
    ASSERT_TRUE(staged);
    ASSERT_EQ(staged->size(), 2u);
    EXPECT_EQ(testutil::ReadFile(dir / (*staged)[0]), "reply");
    EXPECT_EQ(testutil::ReadFile(dir / (*staged)[1]), "journal");
    // rfind with position 0 checks that the hidden name begins with ".V1.OK.".
    EXPECT_EQ((*staged)[0].rfind(".V1.OK.", 0), 0u);
    EXPECT_EQ(Entries(dir.path()), 2u);

    TempDir other;
    EXPECT_FALSE(
        platform::StageFiles(other.path(), {{"V2.OK", "reply"}, {std::string(300, 'x'), "y"}}));
    EXPECT_EQ(Entries(other.path()), 0u);
    EXPECT_FALSE(platform::StageFiles(other / "missing", {{"V3.OK", "reply"}}));
}

// A name that must never be replaced: placed only while free, through the rename flag or its
// fallback (a hard link, then the staged name removed), and a fallback cut short by a crash
// (both names on one file) counts as placed.
TEST(Files, PlacingANewNameNeverReplaces) {
    // The states the final name can be in before placing: free, a regular file, a dangling link,
    // already linked to the staged file, or the staged file missing.
    enum class Antes { Libre, Ocupado, EnlaceOcupado, MitadHecha, SinPreparado };
    // clang-format off
    const struct { Antes antes; platform::Placing esperado; std::string final; bool preparadoQueda; } casos[] = {
        {Antes::Libre,         platform::Placing::Placed, "new", false},
        {Antes::Ocupado,       platform::Placing::Taken,  "old", true},
        {Antes::EnlaceOcupado, platform::Placing::Taken,  "",    true},   // a dangling link counts
        {Antes::MitadHecha,    platform::Placing::Placed, "new", false},
        {Antes::SinPreparado,  platform::Placing::Gone,   "",    false},
    };
    // clang-format on
    for (bool porEnlace : {false, true}) {
        for (const auto& c : casos) {
            TempDir dir;
            // StageFile gives a name relative to the folder, so it is joined with dir wherever it
            // is used.
            auto staged = platform::StageFile(dir / "P1.cd", "new");
            ASSERT_TRUE(staged);
            if (c.antes == Antes::Ocupado) testutil::WriteFile(dir / "P1.cd", "old");
            if (c.antes == Antes::EnlaceOcupado)
                std::filesystem::create_symlink(dir / "nowhere", dir / "P1.cd");
            if (c.antes == Antes::MitadHecha) {
                // Rebuilds a fallback cut short: the staged and final names on one file, which
                // must count as Placed and leave only the final name.
                ASSERT_EQ(::link((dir / *staged).c_str(), (dir / "P1.cd").c_str()), 0);
            }
            if (c.antes == Antes::SinPreparado) std::filesystem::remove(dir / *staged);
            // The rename-flag path and the hard-link fallback run on every case and must give the
            // same outcome.
            auto colocado = porEnlace ? platform::PutInPlaceNewByLink(dir.path(), *staged, "P1.cd")
                                      : platform::PutInPlaceNew(dir.path(), *staged, "P1.cd");
            const int caso = static_cast<int>(c.antes);
            EXPECT_EQ(colocado, c.esperado) << caso << " " << porEnlace;
            // A dangling link or a missing staged file leaves nothing at P1.cd to compare, so its
            // content is checked only in the other cases.
            if (c.antes != Antes::EnlaceOcupado && c.antes != Antes::SinPreparado) {
                EXPECT_EQ(testutil::ReadFile(dir / "P1.cd"), c.final) << caso << " " << porEnlace;
            }
            EXPECT_EQ(std::filesystem::exists(dir / *staged), c.preparadoQueda) << caso;
        }
    }
    // A folder that is not there is no delivery made.
    TempDir dir;
    EXPECT_EQ(platform::PutInPlaceNew(dir / "missing", ".P1.cd.x", "P1.cd"),
              platform::Placing::Failed);
}

// Temporaries a killed write left are removed; nothing else is, a link to one included.
TEST(Files, StaleTemporariesAreRemovedAndNothingElse) {
    TempDir dir, outside;
    // Stale names here are a dot, the final name, a dot and 12 lower-case letters or digits; each
    // kept name breaks one part: no leading dot, upper case, 11 characters, "tmp", or no final
    // name.
    const std::vector<std::string> stale{".V1.OK.abcdefghij12", ".V1003.cd.segex8xxn2wg"};
    const std::vector<std::string> kept{
        "V1.OK",  ".V1.OK.tmp", ".V1.OK.ABCDEFGHIJ12", "V1.OK.abcdefghij12", ".V1.OK.abcdefghij1",
        ".hidden"};
    for (const auto& n : stale) testutil::WriteFile(dir / n, "x");
    for (const auto& n : kept) testutil::WriteFile(dir / n, "x");
    testutil::WriteFile(outside / "victim", "keep");
    // A link with a stale temporary's name is not removed, and its target keeps its bytes.
    std::filesystem::create_symlink(outside / "victim", dir / ".V2.OK.abcdefghij12");
    platform::RemoveStaleTemporaries(dir.path());
    for (const auto& n : stale) EXPECT_FALSE(std::filesystem::exists(dir / n)) << n;
    for (const auto& n : kept) EXPECT_TRUE(std::filesystem::exists(dir / n)) << n;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / ".V2.OK.abcdefghij12"));
    EXPECT_EQ(testutil::ReadFile(outside / "victim"), "keep");
}

// Another writer's temporary may be in the middle of being written: only old ones go.
TEST(Files, AnAgeLimitKeepsTemporariesBeingWritten) {
    TempDir dir;
    testutil::WriteFile(dir / ".V1.txt.abcdefghij12", "being written");
    testutil::WriteFile(dir / ".V2.txt.abcdefghij12", "left by a kill");
    // Only the second temporary is backdated, 120 s, past the 60 s limit; the first, just written,
    // stays.
    const timespec hace[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / ".V2.txt.abcdefghij12").c_str(), hace, 0), 0);
    platform::RemoveStaleTemporaries(dir.path(), {}, std::chrono::seconds(60));
    EXPECT_TRUE(std::filesystem::exists(dir / ".V1.txt.abcdefghij12"));
    EXPECT_FALSE(std::filesystem::exists(dir / ".V2.txt.abcdefghij12"));
}

// What a folder shared with other programs may hold under a request's name, and what reading
// it gives: only a regular file within the bound is read, and nothing blocks.
TEST(Files, UntrustedFilesAreReadOnlyWhenRegularAndSmall) {
    TempDir dir, outside;
    testutil::WriteFile(outside / "secret", "the secret");
    struct Case {
        std::string name;
        std::function<void(const std::filesystem::path&)> make;
        bool exists, regular;
        std::optional<std::string> read;
        // Only the two mode cases are withheld by their writer.
        bool withheld = false;
    };
    const std::vector<Case> cases{
        {"plain", [](auto& p) { testutil::WriteFile(p, "500\r\n"); }, true, true, "500\r\n"},
        {"empty", [](auto& p) { testutil::WriteFile(p, ""); }, true, true, ""},
        {"at bound", [](auto& p) { testutil::WriteFile(p, std::string(16, '7')); }, true, true,
         std::string(16, '7')},
        {"over bound", [](auto& p) { testutil::WriteFile(p, std::string(17, '7')); }, true, true,
         std::nullopt},
        {"sparse huge",
         [](auto& p) {
             testutil::WriteFile(p, "");
             // A sparse file of 2^40 bytes: Read(16) must give nullopt, as for the 17-byte file.
             std::filesystem::resize_file(p, std::uintmax_t(1) << 40);
         },
         true, true, std::nullopt},
        {"link to secret", [&](auto& p) { std::filesystem::create_symlink(outside / "secret", p); },
         true, false, std::nullopt},
        {"dangling link", [&](auto& p) { std::filesystem::create_symlink(outside / "none", p); },
         true, false, std::nullopt},
        {"fifo", [](auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, true, false,
         std::nullopt},
        {"folder", [](auto& p) { std::filesystem::create_directory(p); }, true, false,
         std::nullopt},
        {"missing", [](auto&) {}, false, false, std::nullopt},
        // Not readable yet, whoever reads (a privileged reader too): withheld by its writer.
        {"mode 000",
         [](auto& p) {
             testutil::WriteFile(p, "500");
             std::filesystem::permissions(p, std::filesystem::perms::none);
         },
         true, false, std::nullopt, true},
        {"write only",
         [](auto& p) {
             testutil::WriteFile(p, "500");
             std::filesystem::permissions(p, std::filesystem::perms::owner_write);
         },
         true, false, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own name from its index, V-0 to V-11.
        auto path = dir / ("V-" + std::to_string(&c - cases.data()));
        c.make(path);
        platform::UntrustedFile file(path);
        EXPECT_EQ(file.Exists(), c.exists);
        EXPECT_EQ(file.IsRegular(), c.regular);
        // A FIFO must not block this read; a link, even to a readable file, is never read.
        EXPECT_EQ(file.Read(16), c.read);
        EXPECT_FALSE(file.HeldByWriter());
        EXPECT_EQ(file.Withheld(), c.withheld);
    }
    EXPECT_EQ(testutil::ReadFile(outside / "secret"), "the secret");
}

TEST(Files, AnUntrustedFileHeldByAWriterSaysSo) {
    TempDir dir;
    testutil::WriteFile(dir / "V1.txt", "100");
    int fd = ::open((dir / "V1.txt").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // An exclusive flock on another descriptor stands for a writer still at work.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    platform::UntrustedFile file(dir / "V1.txt");
    EXPECT_TRUE(file.HeldByWriter());
    EXPECT_TRUE(file.Withheld());
    ::close(fd);
    // Closing the only descriptor releases the lock, so the file is no longer held and reads
    // normally.
    EXPECT_FALSE(file.HeldByWriter());
    EXPECT_FALSE(file.Withheld());
    EXPECT_EQ(file.Read(16), "100");
}

// The in-progress folder: only a real folder of this user is used, and emptying it removes
// links as links.
TEST(Files, OwnRealFolders) {
    TempDir dir, outside;
    testutil::WriteFile(outside / "victim", "keep");
    std::filesystem::create_symlink(outside.path(), dir / "linked");
    EXPECT_FALSE(platform::IsOwnRealFolder(dir / "linked"));
    EXPECT_FALSE(platform::EnsureOwnRealFolder(dir / "linked"));
    EXPECT_FALSE(platform::EmptyOwnRealFolder(dir / "linked"));
    EXPECT_FALSE(platform::WriteDurablyInOwnFolder(dir / "linked", "EnCurso.txt", "record"));
    testutil::WriteFile(dir / "file", "x");
    EXPECT_FALSE(platform::EnsureOwnRealFolder(dir / "file"));
    EXPECT_FALSE(platform::EmptyOwnRealFolder(dir / "missing"));

    // A folder it creates comes out 0700, and asking again for an existing one succeeds.
    ASSERT_TRUE(platform::EnsureOwnRealFolder(dir / "EnCurso"));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "EnCurso").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(platform::EnsureOwnRealFolder(dir / "EnCurso"));  // already there
    EXPECT_TRUE(platform::WriteDurablyInOwnFolder(dir / "EnCurso", "EnCurso.txt", "record"));
    EXPECT_EQ(testutil::ReadFile(dir / "EnCurso/EnCurso.txt"), "record");
    testutil::WriteFile(dir / "EnCurso/V1.txt", "500");
    testutil::WriteFile(dir / "EnCurso/sub/deeper/x", "1");
    std::filesystem::create_symlink(outside / "victim", dir / "EnCurso/V2.txt");
    std::filesystem::create_symlink(outside.path(), dir / "EnCurso/folder-link");
    // Emptying removes nested folders and removes links as links: the victim keeps its bytes and
    // the outside folder still holds one entry.
    EXPECT_TRUE(platform::EmptyOwnRealFolder(dir / "EnCurso"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "EnCurso"));
    EXPECT_EQ(testutil::ReadFile(outside / "victim"), "keep");
    EXPECT_EQ(Entries(outside.path()), 1u);
}

TEST(Files, ADurablyWrittenFileIsNeverSeenPartial) {
    TempDir dir;
    auto file = dir / "V9.txt";
    std::atomic<bool> done{false};
    std::atomic<int> partial{0};
    std::string body(200000, '7');
    // Empty reads are the moments the name is missing; any other content differing from body
    // counts as a partial read.
    std::thread reader([&] {
        while (!done) {
            auto got = testutil::ReadFile(file);  // empty while the name is missing
            if (!got.empty() && got != body) ++partial;
        }
    });
    // Twenty rounds of a 200000-byte write and a remove give the reader many chances to catch a
    // file being filled.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(platform::WriteDurably(file, body));
        std::filesystem::remove(file);
    }
    done = true;
    reader.join();
    EXPECT_EQ(partial, 0);
    // Every round removed its file, so no entry at all means no temporary stayed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
}
