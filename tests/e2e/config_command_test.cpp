/*
 * Runs the built program through a shell with a temporary HOME and checks its config subcommands
 * end to end. Set, get, list and describe work on one settings file under .config, and secrets are
 * masked. Bad names, values and unreadable stores are refused with a status and a message. Each
 * call is a new process, so a test sees an earlier call only through what that call saved. The
 * help and version texts are also checked for the exit statuses and the commit they must name.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <sstream>

#include "link/HeadlessRun.h"
#include "tests/TestUtil.h"

namespace {

// codigo is -1 when the program did not exit normally.
struct Salida {
    int codigo;
    std::string out, err;
};

// Runs the real program with a temporary HOME and no other configuration.
// `input` is its standard input.
Salida Tavorix(const testutil::TempDir& home, const std::string& args,
               const std::string& input = "") {
    // Input, output and error go through files in HOME because std::system returns only the
    // status; the input file is written, even when empty, before every run, so the program never
    // waits on the terminal.
    auto in = home / "in.txt";
    auto out = home / "out.txt";
    auto err = home / "err.txt";
    testutil::WriteFile(in, input);
    std::string cmd = "env -u XDG_CONFIG_HOME HOME='" + home.path().string() +
                      "' " TAVORIX_BIN " " + args + " <" + in.string() + " >" + out.string() +
                      " 2>" + err.string();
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
    // A dash takes the value from standard input; the trailing newline is not part of it.
    EXPECT_EQ(Tavorix(home, "config set PASS -", "s3cr&t#\n").codigo, 0);

    EXPECT_EQ(Tavorix(home, "config get IP").out, "192.168.1.50\n");
    // The trailing slash is dropped on saving: /pos/in/ reads back as /pos/in.
    EXPECT_EQ(Tavorix(home, "config get DIRREQUESTS").out, "/pos/in\n");
    EXPECT_EQ(Tavorix(home, "config get USEEAN13").out, "1\n");
    // Never set here, so this is the value get shows for an unset ARRANCARMINIMIZADO.
    EXPECT_EQ(Tavorix(home, "config get ARRANCARMINIMIZADO").out, "1\n");
    EXPECT_EQ(Tavorix(home, "config get PASS").out, "********\n");

    auto ini = home / ".config/VXR/Tavorix5.ini";
    std::string guardado = testutil::ReadFile(ini);
    // The password's plain text is absent from the file, though a PASS= entry is present.
    EXPECT_EQ(guardado.find("s3cr&t#"), std::string::npos);
    EXPECT_NE(guardado.find("PASS="), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(ini.c_str(), &st), 0);
    // Only the owner may read or write the settings file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto lista = Tavorix(home, "config list");
    EXPECT_EQ(lista.codigo, 0);
    EXPECT_NE(lista.out.find("IP=192.168.1.50\n"), std::string::npos);
    EXPECT_NE(lista.out.find("PASS=********\n"), std::string::npos);
    // list shows settings never set here, such as PRINTERESCPOS.
    EXPECT_NE(lista.out.find("PRINTERESCPOS=1\n"), std::string::npos);
    EXPECT_EQ(lista.out.find("s3cr&t#"), std::string::npos);
}

// A secret never stands in a command line, which every user can read while it runs: it is
// given as "-" with the value on standard input, and refused otherwise.
TEST(ConfigCommand, SecretsAreReadFromStandardInputOnly) {
    testutil::TempDir home;
    const auto ini = home / ".config/VXR/Tavorix5.ini";
    // Each secret is first refused on the command line with status 1 and nothing written, then
    // taken from standard input, where only the first line counts: "valor-de-X\r\nmore" keeps
    // valor-de-X.
    for (const std::string nombre : {"PASS", "PASSCONFIG", "CLAVEFIRMA", "CLAVECIFRADO"}) {
        SCOPED_TRACE(nombre);
        auto rechazo = Tavorix(home, "config set " + nombre + " en-claro");
        EXPECT_EQ(rechazo.codigo, 1);
        EXPECT_NE(rechazo.err.find(nombre + " is a secret: give - and the value on standard input"),
                  std::string::npos)
            << rechazo.err;
        EXPECT_EQ(testutil::ReadFile(ini).find("en-claro"), std::string::npos);

        auto r = Tavorix(home, "config set " + nombre + " -", "valor-de-" + nombre + "\r\nmore");
        EXPECT_EQ(r.codigo, 0) << r.err;
        EXPECT_EQ(Tavorix(home, "config get " + nombre).out, "********\n");
    }
    const std::string guardado = testutil::ReadFile(ini);
    // CLAVEFIRMA is stored as given, and the newline after it shows the \r was cut off.
    EXPECT_NE(guardado.find("CLAVEFIRMA=valor-de-CLAVEFIRMA\n"), std::string::npos) << guardado;
    EXPECT_EQ(guardado.find("more"), std::string::npos) << guardado;
    // The configuration password is kept only as its hash.
    EXPECT_EQ(guardado.find("valor-de-PASSCONFIG"), std::string::npos) << guardado;
    // PASSCONFIG is stored quoted, beginning with the pbkdf2-sha256 tag.
    EXPECT_NE(guardado.find("PASSCONFIG=\"pbkdf2-sha256$"), std::string::npos) << guardado;
    // Any setting may be given so.
    EXPECT_EQ(Tavorix(home, "config set IP -", "10.0.0.7\n").codigo, 0);
    EXPECT_EQ(Tavorix(home, "config get IP").out, "10.0.0.7\n");
}

TEST(ConfigCommand, SetSaysWhenARunningProgramTakesTheChange) {
    testutil::TempDir home;
    auto r = Tavorix(home, "config set IP 10.0.0.5");
    EXPECT_EQ(r.codigo, 0) << r.err;
    EXPECT_EQ(r.out,
              "Saved. A running Tavorix applies it at its next reload (Tavorix --headless: kill "
              "-HUP its process; with windows: the configuration dialog) or start.\n");
    // A successful set writes nothing to standard error.
    EXPECT_EQ(r.err, "");
    // A refused value saves nothing and says nothing of a reload.
    EXPECT_EQ(Tavorix(home, "config set USEEAN13 2").out, "");
}

TEST(ConfigCommand, CheckedValuesThatAreGoodAreStored) {
    testutil::TempDir home;
    // One good value of each checked kind: a host name with a port, a bracketed IPv6 address with
    // a port, a single-byte code page, a pin in base64, and an empty pin that clears it; each must
    // read back exactly as given.
    for (const auto& [nombre, valor] : std::vector<std::pair<std::string, std::string>>{
             {"IP", "caja-07.tienda.local:8443"},
             {"IP", "[fd00::5]:443"},
             {"CODEPAGE", "CP850"},
             {"HUELLADISPOSITIVO", "q5Xl5wB1Qm3Zr1mJ8w9xgYH3yWkdF+oN1aQ/8Tz2P0E="},
             {"HUELLADISPOSITIVO", ""}}) {
        // Single quotes keep an empty value as one argument to the shell.
        auto r = Tavorix(home, "config set " + nombre + " '" + valor + "'");
        EXPECT_EQ(r.codigo, 0) << nombre << "=" << valor << ": " << r.err;
        EXPECT_EQ(Tavorix(home, "config get " + nombre).out, valor + "\n");
    }
}

TEST(ConfigCommand, TheSettingsFolderIsPrivate) {
    testutil::TempDir home;
    ASSERT_EQ(Tavorix(home, "config set IP 10.0.0.5").codigo, 0);
    for (const char* carpeta : {".config", ".config/VXR"}) {
        struct stat st {};
        ASSERT_EQ(::stat((home / carpeta).c_str(), &st), 0) << carpeta;
        // Both the .config folder and the one inside it must be owner-only (0700).
        EXPECT_EQ(st.st_mode & 0777, 0700u) << carpeta;
    }
}

TEST(ConfigCommand, AStoreThatCannotBeReadIsLeftAsItIs) {
    struct Caso {
        const char* nombre;
        std::string contenido;  // empty: a folder where the file should be
    };
    // Each store is malformed in one way; setting USER must fail with status 1, say the file
    // cannot be read and nothing is saved, and leave the file byte for byte, or the folder, as it
    // was.
    for (const auto& c : std::vector<Caso>{
             {"a line without an equals sign",
              "[General]\nIP=10.0.0.5\nPASS=878A8577\nbroken line\nUSEEAN13=1\n"},
             {"an unclosed section", "[General]\nIP=10.0.0.5\n[General\nCLAVEFIRMA=x\n"},
             {"a quote in a name", "[General]\nIP=10.0.0.5\nUS\"ER=ana\n"},
             {"a folder in its place", ""}}) {
        testutil::TempDir home;
        auto ini = home / ".config/VXR/Tavorix5.ini";
        if (c.contenido.empty()) {
            std::filesystem::create_directories(ini);
        } else {
            testutil::WriteFile(ini, c.contenido);
        }
        auto r = Tavorix(home, "config set USER bob");
        EXPECT_EQ(r.codigo, 1) << c.nombre;
        EXPECT_NE(r.err.find("cannot read the settings file " + ini.string()), std::string::npos)
            << c.nombre << ": " << r.err;
        EXPECT_NE(r.err.find("nothing saved"), std::string::npos) << c.nombre << ": " << r.err;
        if (c.contenido.empty()) {
            EXPECT_TRUE(std::filesystem::is_directory(ini)) << c.nombre;
        } else {
            EXPECT_EQ(testutil::ReadFile(ini), c.contenido) << c.nombre;
        }
        // A bad value is still refused for itself, before the store is looked at.
        EXPECT_NE(Tavorix(home, "config set USEEAN13 2").err.find("USEEAN13 takes 1 or 0"),
                  std::string::npos);
    }
}

// Status 1 means a bad name or value, 2 bad usage; after all cases no settings file exists, so no
// refusal wrote one.
TEST(ConfigCommand, BadNamesAndValuesAreRefused) {
    testutil::TempDir home;
    struct Caso {
        std::string args;
        int codigo;
        std::string error;
    };
    // Only this leading part of the list of names must appear in the error.
    const std::string nombres = "the settings are: IP, USER, PASS, DIRREQUESTS";
    // clang-format off
    for (const auto& c : std::vector<Caso>{
             {"config get NOPE", 1, "unknown setting \"NOPE\"; " + nombres},
             {"config set NOPE 1", 1, "unknown setting \"NOPE\"; " + nombres},
             {"config set USEEAN13 TRUE", 1, "USEEAN13 takes 1 or 0"},
             {"config set CODEPAGE KLINGON", 1, "unknown code page"},
             {"config set CODEPAGE UTF-16", 1, "CODEPAGE takes an 8-bit single-byte code page"},
             {"config set CODEPAGE UTF-8", 1, "CODEPAGE takes an 8-bit single-byte code page"},
             {"config set HUELLADISPOSITIVO abc=", 1, "HUELLADISPOSITIVO takes a SHA-256 in base64"},
             {"config set IP https://10.0.0.5", 1, "IP takes a host name or address"},
             {"config set IP 10.0.0.5:99999", 1, "the port must be 1 to 65535"},
             {"config set IP '10.0.0.5 /x'", 1, "IP takes a host name or address"},
             {"config set CODIDIOMA XX", 1, "CODIDIOMA takes a language this program carries"},
             {"config set METRICSFILE tavorix.prom", 1, "METRICSFILE takes the absolute path of a file"},
             {"config set METRICSFILE /var/lib/textfile/", 1, "METRICSFILE takes the absolute path"},
             {"config set IP", 2, "usage: Tavorix config"},
             {"config", 2, "usage: Tavorix config"},
             {"frobnicate", 2, "unknown command"}}) {
        // clang-format on
        auto r = Tavorix(home, c.args);
        EXPECT_EQ(r.codigo, c.codigo) << c.args;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.args << ": " << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(home / ".config/VXR/Tavorix5.ini"));
    auto ayuda = Tavorix(home, "--help");
    EXPECT_EQ(ayuda.codigo, 0);
    // The help must mention config set NAME VALUE and state each exit status by the same constant
    // the program exits with.
    EXPECT_NE(ayuda.out.find("config set NAME VALUE"), std::string::npos);
    // The status a service manager tells from a failure is the one the program ends with.
    EXPECT_NE(ayuda.out.find("exit " + std::to_string(kExitAnotherInstance) +
                             " when another Tavorix runs for this user"),
              std::string::npos)
        << ayuda.out;
    EXPECT_NE(ayuda.out.find(std::to_string(kExitSettingsNotOwn) +
                             " when the settings file or its folder is"),
              std::string::npos)
        << ayuda.out;
}

TEST(ConfigCommand, VersionNamesTheCommitOfACheckout) {
    testutil::TempDir home;
    auto r = Tavorix(home, "--version");
    EXPECT_EQ(r.codigo, 0);
    // rfind with position 0 holds only when the output begins with "Tavorix 5.0".
    EXPECT_EQ(r.out.rfind("Tavorix 5.0", 0), 0u) << r.out;
    // The tests are built from a git checkout, whose commit the build writes in.
    EXPECT_NE(r.out.find(" (commit "), std::string::npos) << r.out;
}

// Every setting is described from the settings table, and the settings reference and the man
// page say what `config describe` says: a setting cannot go undocumented.
TEST(ConfigCommand, EverySettingIsDescribedAndDocumented) {
    testutil::TempDir home;
    // describe and list give one line per setting in the same order, so the two streams are read
    // in step.
    auto r = Tavorix(home, "config describe");
    ASSERT_EQ(r.codigo, 0) << r.err;
    auto lista = Tavorix(home, "config list");
    const std::string referencia = testutil::ReadFile(TAVORIX_SETTINGS_DOC);
    const std::string manual = testutil::ReadFile(TAVORIX_MAN_PAGE);
    std::istringstream lineas(r.out), nombres(lista.out);
    std::string linea, nombre;
    int descritos = 0;
    while (std::getline(lineas, linea) && std::getline(nombres, nombre)) {
        nombre = nombre.substr(0, nombre.find('='));
        ASSERT_EQ(linea.rfind(nombre + " (default: ", 0), 0u) << linea;
        const std::string enLista = "- `" + nombre + "` " + linea.substr(nombre.size() + 1);
        EXPECT_NE(referencia.find(enLista + "\n"), std::string::npos)
            << "docs/settings.md lacks: " << enLista;
        // The man page must carry a ".B NAME" line for each setting.
        EXPECT_NE(manual.find(".B " + nombre + "\n"), std::string::npos)
            << "the man page lacks " << nombre;
        ++descritos;
    }
    // More than 20 settings must be checked, so an empty or cut-off output does not pass.
    EXPECT_GT(descritos, 20);
    // Whichever stream ran out first, the other must be empty too, or a setting is listed but not
    // described, or the reverse.
    EXPECT_FALSE(std::getline(nombres, nombre)) << "listed but not described: " << nombre;
    EXPECT_FALSE(std::getline(lineas, linea)) << "described but not listed: " << linea;
    // The language is a setting like the others.
    ASSERT_EQ(Tavorix(home, "config set CODIDIOMA en").codigo, 0);
    EXPECT_EQ(Tavorix(home, "config get CODIDIOMA").out, "en\n");
}
