// The agent as a program: one per user, and the link program started when it is not running.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include "tests/TestUtil.h"

namespace fs = std::filesystem;
using testutil::TempDir;

namespace {

// An agent in temporary per-user folders, on the offscreen platform, with its settings file
// pointing at a stand-in link program that records its start.
class Agente : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir_ / "run");
        fs::permissions(dir_ / "run", fs::perms::owner_all);
        fs::create_directories(dir_ / "peticiones");
        fs::create_directories(dir_ / "tavorix");
        // The script appends all its arguments, joined by $*, as one line to arranques, so one
        // start with -m leaves exactly "-m\n"; chmod 0755 lets the agent run it.
        testutil::WriteFile(dir_ / "tavorix/Tavorix", "#!/bin/sh\necho \"$*\" >> \"" +
                                                          (dir_ / "arranques").string() + "\"\n");
        ::chmod((dir_ / "tavorix/Tavorix").c_str(), 0755);
        // The settings file lies under config, which Iniciar hands the agent as XDG_CONFIG_HOME;
        // it names the requests folder and the folder holding the script.
        testutil::WriteFile(dir_ / "config/VXR/ConfigTavorixAgent.xml",
                            "<ConfigTavorixAgent><PATHFICHEROS>" + (dir_ / "peticiones").string() +
                                "</PATHFICHEROS><PATHTAVORIXEXE>" + (dir_ / "tavorix").string() +
                                "</PATHTAVORIXEXE></ConfigTavorixAgent>");
    }
    // Kills every agent started, even one still running at the end of a test, and waits up to five
    // seconds for each before the temporary folder goes.
    void TearDown() override {
        for (auto& p : procesos_) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    // Offscreen needs no display; the reference stays valid when procesos_ grows, because the
    // vector moves only the unique_ptr and not the QProcess.
    QProcess& Iniciar() {
        auto entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert("XDG_CONFIG_HOME", QString::fromStdString((dir_ / "config").string()));
        entorno.insert("XDG_RUNTIME_DIR", QString::fromStdString((dir_ / "run").string()));
        entorno.insert("QT_QPA_PLATFORM", "offscreen");
        auto& p = *procesos_.emplace_back(std::make_unique<QProcess>());
        p.setProcessEnvironment(entorno);
        // The agent's output goes straight to the test's own output and is never read back here.
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(TAVORIX_AGENT_BIN, {});
        EXPECT_TRUE(p.waitForStarted(5000));
        return p;
    }
    // Empty when the script never ran, since only a start creates the file.
    std::string Arranques() const {
        return fs::exists(dir_ / "arranques") ? testutil::ReadFile(dir_ / "arranques") : "";
    }

    TempDir dir_;
    std::vector<std::unique_ptr<QProcess>> procesos_;
};

}  // namespace

// The single "-m" line shows the first agent has started the link program before the second agent
// starts; the second must end within ten seconds with status 0, the first must still run, and the
// record must be unchanged.
TEST_F(Agente, ASecondAgentEndsAtOnceWithZeroAndTheFirstGoesOn) {
    QProcess& primero = Iniciar();
    ASSERT_TRUE(testutil::WaitUntil([&] { return Arranques() == "-m\n"; })) << Arranques();
    QProcess& segundo = Iniciar();
    ASSERT_TRUE(segundo.waitForFinished(10000));
    EXPECT_EQ(segundo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segundo.exitCode(), 0);
    EXPECT_EQ(primero.state(), QProcess::Running);
    EXPECT_EQ(Arranques(), "-m\n") << "the second agent started nothing";
}

// What the agent prints when run with `argumentos` and no display at all.
struct SinPantalla {
    // Stays -1 when the agent does not finish within ten seconds, because EjecutarSinPantalla then
    // returns these defaults.
    int codigo = -1;
    std::string salida, error;
};
SinPantalla EjecutarSinPantalla(const QStringList& argumentos) {
    auto entorno = QProcessEnvironment::systemEnvironment();
    // With these three gone the agent has no display and no forced platform, so a pass shows that
    // --version and --help need neither.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) entorno.remove(v);
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.start(TAVORIX_AGENT_BIN, argumentos);
    if (!p.waitForFinished(10000)) return {};
    return {p.exitCode(), p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

TEST(AgenteVersion, VersionNamesTheCommitWithoutAnyDisplay) {
    const auto r = EjecutarSinPantalla({"--version"});
    EXPECT_EQ(r.codigo, 0);
    const std::string& salida = r.salida;
    // rfind with position 0 returns 0 only when the output begins with that text.
    EXPECT_EQ(salida.rfind("TavorixAgent 5.0", 0), 0u) << salida;
    // The tests are built from a git checkout, whose commit the build writes in.
    EXPECT_NE(salida.find(" (commit "), std::string::npos) << salida;
    ASSERT_FALSE(salida.empty());
    EXPECT_EQ(salida.back(), '\n');
}

TEST(AgenteVersion, HelpNeedsNoDisplayEither) {
    const auto r = EjecutarSinPantalla({"--help"});
    EXPECT_EQ(r.codigo, 0) << r.error;
    EXPECT_NE(r.salida.find("Settings file: "), std::string::npos) << r.salida;
    EXPECT_NE(r.salida.find("--version"), std::string::npos) << r.salida;
}

int main(int argc, char** argv) {
    QCoreApplication aplicacion(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
