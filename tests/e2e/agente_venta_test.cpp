// A sale typed on the agent's pad, answered by the link program against the simulator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <fstream>

#include "agent/BL_ConfigTavorixAgent.h"
#include "agent/EEntradaImporte.h"
#include "agent/IdentificadorAgente.h"
#include "agent/LanzadorTavorix.h"
#include "platform/ScopeExit.h"
#include "platform/SingleInstance.h"
#include "tests/LinkProcess.h"

namespace {

void Pulsar(TEEntradaImporte& pad, const char* tecla) {
    auto* boton = pad.findChild<QPushButton*>(tecla);
    ASSERT_TRUE(boton) << tecla;
    boton->click();
}

// The process holding the link program's lock, 0 when none does.
pid_t TitularDelCerrojo() {
    if (!ProgramaEnEjecucion()) return 0;
    platform::SingleInstance cerrojo(platform::kLinkInstanceLock);
    return cerrojo.HeldByAnother() ? static_cast<pid_t>(cerrojo.HolderPid().value_or(0)) : 0;
}

// A process's arguments, one per line.
std::string Argumentos(pid_t pid) {
    std::string texto = testutil::ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
    std::replace(texto.begin(), texto.end(), '\0', '\n');
    return texto;
}

// Whether a process runs: it is there and not a zombie left for its adoptive parent to reap.
bool Vivo(pid_t pid) {
    const std::string estado = testutil::ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const auto fin = estado.rfind(')');
    return fin != std::string::npos && estado.size() > fin + 2 && estado[fin + 2] != 'Z';
}

// Stops a link program this process did not start as a child (the agent starts it detached):
// SIGTERM, as its "Salir", then waits until it is gone.
void Parar(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    if (!testutil::WaitUntil([&] { return !Vivo(pid); }, std::chrono::seconds(30)))
        ::kill(pid, SIGKILL);
}

}  // namespace

TEST(AgenteVenta, ASaleTypedOnThePadIsAnsweredByTheLinkProgram) {
    testutil::LinkSetup link({"--mode", "instant"});
    link.StartLink();
    // The agent asks for the link program's lock where the link program keeps it.
    ::setenv("XDG_RUNTIME_DIR", (link.home / "run").c_str(), 1);
    ASSERT_TRUE(testutil::WaitUntil([] { return ProgramaEnEjecucion(); }));

    TBLConfigTavorixAgent config(link.home / "agente/ConfigTavorixAgent.xml");
    config.Params().Identificador = "CAJA1";
    config.Params().PathFicheros = QString::fromStdString(link.In().string());
    config.Params().PathTavorixExe =
        QString::fromStdString(std::filesystem::path(TAVORIX_BIN).parent_path().string());
    int arrancados = 0;
    TAccionesPad acciones;
    acciones.arrancarTavorix = [&] {
        arrancados += ArrancarTavorix(config.Params().PathTavorixExe);
    };
    acciones.reloj = [] { return QDateTime(QDate(2024, 1, 15), QTime(10, 30, 0)); };

    TEEntradaImporte pad(config, acciones);
    ASSERT_TRUE(pad.PrepararModo(false));
    pad.show();
    for (const char* tecla : {"tecla1", "tecla2", "teclaDecimal", "tecla5", "ImTeclaEnter"})
        Pulsar(pad, tecla);
    EXPECT_FALSE(pad.isVisible());
    EXPECT_EQ(arrancados, 0) << "the link program runs: no second one is started";

    ASSERT_TRUE(link.WaitFor("VCAJA120240115103000.OK"));
    EXPECT_NE(link.Reply("VCAJA120240115103000.OK")
                  .find("<VentaResponse>  <ImporteTransaccion>1250</ImporteTransaccion>"),
              std::string::npos)
        << link.Reply("VCAJA120240115103000.OK");
}

// An identifier with a letter beyond ASCII names the request and comes back in the reply's
// name and FicheroOrigen as the same letters; the agent writes in the link's own code page.
TEST(AgenteVenta, AnIdentifierBeyondAsciiComesBackInTheLinksReply) {
    testutil::LinkSetup link({"--mode", "instant"});
    ASSERT_TRUE(link.Store().Write("CODEPAGE", "CP850"));
    link.StartLink();
    ::setenv("XDG_RUNTIME_DIR", (link.home / "run").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (link.home / ".config").c_str(), 1);
    ASSERT_EQ(PaginaCodigosTill(), "CP850");

    TBLConfigTavorixAgent config(link.home / "agente/ConfigTavorixAgent.xml");
    config.Params().Identificador = QStringLiteral("CAJAÑé");
    config.Params().PathFicheros = QString::fromStdString(link.In().string());
    TAccionesPad acciones;
    acciones.reloj = [] { return QDateTime(QDate(2024, 1, 15), QTime(10, 30, 0)); };
    TEEntradaImporte pad(config, acciones);
    ASSERT_TRUE(pad.PrepararModo(false));
    pad.show();
    for (const char* tecla : {"tecla3", "ImTeclaEnter"}) Pulsar(pad, tecla);
    EXPECT_FALSE(pad.isVisible());

    const std::string base = "VCAJAÑé20240115103000";
    ASSERT_TRUE(link.WaitFor(base + ".OK")) << testutil::ReadFile(link.home / "link.log");
    const std::string respuesta = link.Reply(base + ".OK");
    EXPECT_NE(respuesta.find("<FicheroOrigen>" + base + ".txt</FicheroOrigen>"), std::string::npos)
        << respuesta;
    EXPECT_NE(respuesta.find("<ImporteTransaccion>300</ImporteTransaccion>"), std::string::npos)
        << respuesta;
}

// No link program runs: the pad's sale starts `Tavorix -m` from PATHTAVORIXEXE (the windows
// program, as a till runs it), which answers it; the next sale starts no other one.
TEST(AgenteVenta, TheLinkProgramIsStartedForASaleWhenItIsNotRunningAndOnlyThen) {
    testutil::LinkSetup link({"--mode", "instant"});
    // What the started program inherits: the installation's per-user folders.
    ::setenv("HOME", link.home.path().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("XDG_RUNTIME_DIR", (link.home / "run").c_str(), 1);
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    ASSERT_FALSE(ProgramaEnEjecucion());
    pid_t arrancado = 0;
    platform::ScopeExit limpieza([&] { Parar(arrancado ? arrancado : TitularDelCerrojo()); });

    TBLConfigTavorixAgent config(link.home / "agente/ConfigTavorixAgent.xml");
    config.Params().PathFicheros = QString::fromStdString(link.In().string());
    config.Params().PathTavorixExe =
        QString::fromStdString(std::filesystem::path(TAVORIX_BIN).parent_path().string());
    int arrancados = 0;
    QTime hora(10, 30, 0);
    TAccionesPad acciones;
    acciones.arrancarTavorix = [&] {
        arrancados += ArrancarTavorix(config.Params().PathTavorixExe);
    };
    acciones.reloj = [&] { return QDateTime(QDate(2024, 1, 15), hora); };

    for (const char* respuesta : {"V20240115103000.OK", "V20240115103100.OK"}) {
        TEEntradaImporte pad(config, acciones);
        ASSERT_TRUE(pad.PrepararModo(false));
        pad.show();
        for (const char* tecla : {"tecla7", "ImTeclaEnter"}) Pulsar(pad, tecla);
        ASSERT_TRUE(link.WaitFor(respuesta, std::chrono::seconds(90))) << respuesta;
        EXPECT_NE(link.Reply(respuesta).find("<ImporteTransaccion>700</ImporteTransaccion>"),
                  std::string::npos)
            << link.Reply(respuesta);
        if (!arrancado) arrancado = TitularDelCerrojo();
        ASSERT_GT(arrancado, 0) << "the started link program holds its lock";
        EXPECT_EQ(TitularDelCerrojo(), arrancado) << "the same link program answers";
        EXPECT_EQ(Argumentos(arrancado).substr(Argumentos(arrancado).find('\n') + 1), "-m\n");
        hora = hora.addSecs(60);
    }
    EXPECT_EQ(arrancados, 1) << "one link program started, for the first sale only";
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
