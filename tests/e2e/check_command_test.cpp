// `Tavorix check` against the simulator: all good, and each thing that can be wrong named with
// what to do about it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "tests/LinkProcess.h"

namespace {

// status is the exit code, or -1 when the program did not exit normally; out holds its standard
// output and error together.
struct Result {
    int status;
    std::string out;
};

Result Check(const testutil::LinkSetup& link) {
    auto out = link.home / "check.txt";
    // Removing both XDG variables makes the program look for its settings under the temporary HOME
    // only; output and error both go to check.txt, which is read once the command ends.
    std::string cmd = "env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME='" + link.home.path().string() +
                      "' " TAVORIX_BIN " check >" + out.string() + " 2>&1";
    int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testutil::ReadFile(out)};
}

// The table's line for `what`.
std::string Line(const std::string& table, const std::string& what) {
    // The name is followed by a space so that it matches only as a whole word at the start of a
    // row, e.g. "device ", and the text up to the line end is returned; with no newline after it,
    // npos minus at takes the rest.
    size_t at = table.find(what + " ");
    if (at == std::string::npos) return "";
    return table.substr(at, table.find('\n', at) - at);
}

}  // namespace

TEST(CheckCommand, NamesWhatIsWrongAndWhatToDo) {
    struct Case {
        std::string name;
        std::vector<std::string> simArgs;
        std::function<void(TRegWinTavorix5&, testutil::LinkSetup&)> spoil;
        int status;
        std::string row, says;
    };
    // Each case spoils one thing in the saved settings or the simulator, then gives the exit
    // status expected and the text its row must hold; only "all good" expects 0.
    const std::vector<Case> cases{
        {"all good", {}, [](auto&, auto&) {}, 0, "device", "ok"},
        {"wrong password",
         {},
         [](auto& c, auto&) { c.SetCredenciales("admin", "wrong"); },
         1,
         "USER/PASS",
         "FAIL"},
        {"stopped device",
         {},
         [](auto& c, auto&) { c.SetIP("127.0.0.1:1"); },
         1,
         "device",
         "check IP"},
        {"legacy TLS", {"--legacy-tls"}, [](auto&, auto&) {}, 1, "device", "PERMITIRTLSANTIGUO"},
        {"wrong pin",
         {},
         [](auto& c, auto&) {
             c.SetHuellaDispositivo("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
         },
         1,
         "device",
         "HUELLADISPOSITIVO"},
        {"missing folder",
         {},
         [](auto& c, auto& l) { c.SetDirPeticiones((l.home / "nowhere").string()); },
         1,
         "DIRREQUESTS",
         "does not exist"},
        {"world-writable folder",
         {},
         [](auto&, auto& l) { std::filesystem::permissions(l.Out(), std::filesystem::perms::all); },
         1,
         "DIRRESPONSES",
         "every user"},
        {"settings folder writable by all",
         {},
         [](auto&, auto& l) {
             // Opens the settings folder to all users; the row must then give the chmod go-w
             // command to mend it.
             std::filesystem::permissions(l.Store().File().parent_path(),
                                          std::filesystem::perms::all);
         },
         1,
         "settings",
         "the link does not start; mend it with: chmod go-w '"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::LinkSetup link(c.simArgs);
        {
            // config lives only in this block, so it is saved and gone before the check command
            // reads the file.
            TRegWinTavorix5 config(link.Store());
            // A signing key is set in every case, so the all-good case can require an ok
            // CLAVEFIRMA row.
            config.SetClaveFirma("a key of this shop");
            c.spoil(config, link);
            testutil::Require(config.Save(), "saving the settings");
        }
        auto r = Check(link);
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(Line(r.out, c.row).find(c.says), std::string::npos) << r.out;
        if (c.status == 0) {
            EXPECT_NE(Line(r.out, "USER/PASS").find("ok"), std::string::npos) << r.out;
            EXPECT_NE(Line(r.out, "DIRREQUESTS").find("ok"), std::string::npos) << r.out;
            EXPECT_NE(Line(r.out, "CLAVEFIRMA").find("ok"), std::string::npos) << r.out;
        }
        // Checked for every case, so the password "wrong" from that case never shows, and no row
        // text may use the word either.
        EXPECT_EQ(r.out.find("wrong"), std::string::npos);  // no password in the table
    }
}
