// Crashes (SIGKILL) of the real link program at several points, and a reliability run with
// device faults and kills: every request gets exactly one reply and nothing is left half-done.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "tests/LinkProcess.h"

using nlohmann::json;
using testutil::LinkSetup;
using testutil::WaitUntil;

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// No temporary or half-written file anywhere the POS or a restart looks.
void ExpectNothingTemporary(const LinkSetup& link) {
    for (const auto& dir : {link.In(), link.Out(), link.In() / "EnCurso"}) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
            std::string n = e.path().filename().string();
            EXPECT_FALSE(n.front() == '.' || Contains(n, ".rsp") || Contains(n, ".tmp"))
                << e.path();
        }
    }
}

}  // namespace

TEST(Recovery, KilledWhileTheCustomerPays) {
    LinkSetup link;
    link.StartLink();
    link.Request("V1.txt", "1200");
    ASSERT_TRUE(WaitUntil([&] { return !link.sim.Requests("askOperation").empty(); }));
    link.StopLink(SIGKILL);
    auto registro = testutil::ReadFile(link.In() / "EnCurso/EnCurso.txt");
    EXPECT_FALSE(Contains(registro, "\r\n-1\r\n"))
        << registro;  // the device's identifier was recorded
    link.sim.Control("insert", {{"amount", 2000}});
    link.StartLink();
    ASSERT_TRUE(link.WaitFor("V1.OK"));
    EXPECT_TRUE(
        Contains(link.Reply("V1.OK"),
                 "<ImporteCobrado>2000</ImporteCobrado>  <ImporteCambio>800</ImporteCambio>"));
    link.StopLink();
    EXPECT_EQ(link.OutFiles(), (std::set<std::string>{"V1.OK", "V1.cd"}));
    EXPECT_TRUE(std::filesystem::is_empty(link.In() / "EnCurso"));
    ExpectNothingTemporary(link);
}

TEST(Recovery, KilledBeforeTheDeviceAcceptedTheSale) {
    LinkSetup link;
    link.sim.Control("faults", {{"operation", "getDiagnosis"}, {"kind", "delay"}, {"ms", 3000}});
    link.StartLink();
    link.Request("V2.txt", "500");
    ASSERT_TRUE(WaitUntil([&] { return !link.sim.Requests("getDiagnosis").empty(); }));
    link.StopLink(SIGKILL);
    link.StartLink();
    ASSERT_TRUE(link.WaitFor("V2.KO"));
    EXPECT_TRUE(Contains(link.Reply("V2.KO"), "<MensajeError></MensajeError>"));
    ASSERT_TRUE(link.WaitCalls());
    link.StopLink();
    EXPECT_EQ(link.OutFiles(), (std::set<std::string>{"V2.KO", "V2.cd"}));
    EXPECT_TRUE(link.sim.Requests("startOperation").empty());
    ExpectNothingTemporary(link);
}

TEST(Recovery, KilledAfterTheSaleEndedButBeforeTheReply) {
    LinkSetup link({"--mode", "instant"});
    link.sim.Control("faults",
                     {{"operation", "setOperationImported"}, {"kind", "delay"}, {"ms", 3000}});
    link.StartLink();
    link.Request("V3.txt", "900");
    ASSERT_TRUE(WaitUntil([&] { return !link.sim.Requests("setOperationImported").empty(); }));
    link.StopLink(SIGKILL);
    EXPECT_FALSE(std::filesystem::exists(link.Out() / "V3.OK"));
    link.StartLink();
    ASSERT_TRUE(link.WaitFor("V3.OK"));
    ASSERT_TRUE(link.WaitCalls());
    link.StopLink();
    EXPECT_EQ(link.OutFiles(), (std::set<std::string>{"V3.OK", "V3.cd"}));
    EXPECT_EQ(link.sim.Requests("startOperation").size(), 1u);  // followed, never started again
    ExpectNothingTemporary(link);
}

TEST(Recovery, ACleanStopLeavesTheSaleForTheNextStart) {
    LinkSetup link;
    link.StartLink();
    link.Request("V4.txt", "300");
    ASSERT_TRUE(WaitUntil([&] { return !link.sim.Requests("askOperation").empty(); }));
    auto antes = std::chrono::steady_clock::now();
    link.StopLink(SIGTERM);
    EXPECT_LT(std::chrono::steady_clock::now() - antes, std::chrono::seconds(3));
    EXPECT_TRUE(std::filesystem::exists(link.In() / "EnCurso/V4.txt"));
    link.sim.Control("insert", {{"amount", 300}});
    link.StartLink();
    ASSERT_TRUE(link.WaitFor("V4.OK"));
}

TEST(Recovery, AShortInProgressRecordIsDiscarded) {
    LinkSetup link({"--mode", "instant"});
    testutil::WriteFile(link.In() / "EnCurso/EnCurso.txt", "1\r\nV9\r\n");
    link.StartLink();
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::is_empty(link.In() / "EnCurso"); }));
    link.Request("V5.txt", "100");
    ASSERT_TRUE(link.WaitFor("V5.OK"));
    EXPECT_TRUE(
        Contains(testutil::ReadFile(link.home / "Documents/TavorixLink/Diagnostico/tavorix.log"),
                 "incompleto"));
}

TEST(Recovery, ReliabilityRunWithFaultsAndKills) {
    LinkSetup link({"--mode", "instant"});
    std::mt19937 azar(20261213);
    const std::vector<std::pair<std::string, std::string>> tipos{
        {"V", "1000"}, {"P", "300"}, {"C", "0"},   {"L", "1"},
        {"I", ""},     {"G", "0"},   {"E", "450"}, {"W", "texto"}};
    const std::vector<std::string> fallos{"empty", "http500", "close", "invalidJson"};
    const std::vector<std::string> operaciones{"askOperation", "askOperationExecuting",
                                               "doTest",       "setOperationImported",
                                               "getDiagnosis", "askPendingOperations"};
    constexpr int kPeticiones = 240;
    std::vector<std::string> nombres;
    link.StartLink();
    for (int i = 0; i < kPeticiones; ++i) {
        const auto& [letra, contenido] = tipos[azar() % tipos.size()];
        std::string nombre = letra + std::to_string(1000 + i);
        nombres.push_back(nombre);
        if (azar() % 6 == 0) {
            link.sim.Control("faults", {{"operation", operaciones[azar() % operaciones.size()]},
                                        {"kind", fallos[azar() % fallos.size()]},
                                        {"times", 1 + azar() % 3}});
        }
        link.Request(nombre + ".txt", contenido);
        if (i % 40 == 20) {
            std::this_thread::sleep_for(std::chrono::milliseconds(azar() % 60));
            link.StopLink(SIGKILL);
            link.StartLink();
        } else if (i % 8 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    }
    auto respondidas = [&] {
        size_t n = 0;
        auto salida = link.OutFiles();
        for (const auto& nombre : nombres)
            n += salida.count(nombre + ".OK") + salida.count(nombre + ".KO");
        return n;
    };
    ASSERT_TRUE(
        WaitUntil([&] { return respondidas() >= nombres.size(); }, std::chrono::seconds(120)))
        << respondidas() << " of " << nombres.size();
    ASSERT_TRUE(link.WaitCalls());
    link.StopLink();
    auto salida = link.OutFiles();
    int ko = 0;
    for (const auto& nombre : nombres) {
        bool ok = salida.count(nombre + ".OK") > 0, fallo = salida.count(nombre + ".KO") > 0;
        EXPECT_NE(ok, fallo) << nombre << " must have exactly one reply";
        ko += fallo;
        if (nombre.front() != 'W') {
            EXPECT_TRUE(salida.count(nombre + ".cd")) << nombre;
        }
    }
    EXPECT_LT(ko, kPeticiones / 4);
    EXPECT_TRUE(std::filesystem::is_empty(link.In() / "EnCurso"));
    for (const auto& e : std::filesystem::directory_iterator(link.In()))
        EXPECT_TRUE(e.is_directory()) << e.path();
    ExpectNothingTemporary(link);
}
