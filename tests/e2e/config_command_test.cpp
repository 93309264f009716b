#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "tests/TestUtil.h"

namespace {

struct Salida {
    int codigo;
    std::string out, err;
};

// Runs the real program with a temporary HOME and no other configuration.
Salida Tavorix(const testutil::TempDir& home, const std::string& args) {
    auto out = home / "out.txt";
    auto err = home / "err.txt";
    std::string cmd = "env -u XDG_CONFIG_HOME HOME='" + home.path().string() +
                      "' " TAVORIX_BIN " " + args + " >" + out.string() + " 2>" + err.string();
    int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testutil::ReadFile(out),
            testutil::ReadFile(err)};
}

}  // namespace

TEST(ConfigCommand, SetGetAndListThroughTheStore) {
    testutil::TempDir home;
    EXPECT_EQ(Tavorix(home, "config set IP 192.168.1.50").codigo, 0);
    EXPECT_EQ(Tavorix(home, "config set DIRREQUESTS /pos/in/").codigo, 0);
    EXPECT_EQ(Tavorix(home, "config set USEEAN13 1").codigo, 0);
    EXPECT_EQ(Tavorix(home, "config set PASS 's3cr&t#'").codigo, 0);

    EXPECT_EQ(Tavorix(home, "config get IP").out, "192.168.1.50\n");
    EXPECT_EQ(Tavorix(home, "config get DIRREQUESTS").out, "/pos/in\n");
    EXPECT_EQ(Tavorix(home, "config get USEEAN13").out, "1\n");
    EXPECT_EQ(Tavorix(home, "config get ARRANCARMINIMIZADO").out, "1\n");
    EXPECT_EQ(Tavorix(home, "config get PASS").out, "********\n");

    auto ini = home / ".config/VXR/Tavorix5.ini";
    std::string guardado = testutil::ReadFile(ini);
    EXPECT_EQ(guardado.find("s3cr&t#"), std::string::npos);
    EXPECT_NE(guardado.find("PASS="), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(ini.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto lista = Tavorix(home, "config list");
    EXPECT_EQ(lista.codigo, 0);
    EXPECT_NE(lista.out.find("IP=192.168.1.50\n"), std::string::npos);
    EXPECT_NE(lista.out.find("PASS=********\n"), std::string::npos);
    EXPECT_NE(lista.out.find("PRINTERESCPOS=1\n"), std::string::npos);
    EXPECT_EQ(lista.out.find("s3cr&t#"), std::string::npos);
}

TEST(ConfigCommand, BadNamesAndValuesAreRefused) {
    testutil::TempDir home;
    struct Caso {
        std::string args;
        int codigo;
        std::string error;
    };
    for (const auto& c : std::vector<Caso>{{"config get NOPE", 1, "unknown setting \"NOPE\""},
                                           {"config set NOPE 1", 1, "unknown setting \"NOPE\""},
                                           {"config set USEEAN13 TRUE", 1, "USEEAN13 takes 1 or 0"},
                                           {"config set CODEPAGE KLINGON", 1, "unknown code page"},
                                           {"config set IP", 2, "usage: Tavorix config"},
                                           {"config", 2, "usage: Tavorix config"},
                                           {"frobnicate", 2, "unknown command"}}) {
        auto r = Tavorix(home, c.args);
        EXPECT_EQ(r.codigo, c.codigo) << c.args;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.args << ": " << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(home / ".config/VXR/Tavorix5.ini"));
    auto ayuda = Tavorix(home, "--help");
    EXPECT_EQ(ayuda.codigo, 0);
    EXPECT_NE(ayuda.out.find("config set NAME VALUE"), std::string::npos);
}
