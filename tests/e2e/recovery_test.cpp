// Crashes (SIGKILL) of the real link program at several points, and a reliability run with
// device faults and kills: every request gets exactly one reply and nothing is left half-done.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "common/RegistroEnCurso.h"
#include "link/HeadlessRun.h"
#include "tests/HungFolder.h"
#include "tests/InProgress.h"
#include "tests/LinkProcess.h"

using nlohmann::json;
using testutil::LinkSetup;
using testutil::WaitUntil;

namespace {

// The end of a log, for a failure message.
std::string Tail(const std::string& log, size_t bytes = 6000) {
    return log.size() > bytes ? log.substr(log.size() - bytes) : log;
}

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

// A POS that takes every reply and journal the moment it appears, as real ones do: the link
// cannot see afterwards what it delivered. Counts each name it took.
class ConsumingPos {
  public:
    explicit ConsumingPos(std::filesystem::path out)
        : out_(std::move(out)), thread_([this] { Run(); }) {}
    ~ConsumingPos() {
        stop_ = true;
        thread_.join();
    }
    std::map<std::string, int> Taken() {
        std::lock_guard lock(mutex_);
        return taken_;
    }
    std::string Content(const std::string& name) {
        std::lock_guard lock(mutex_);
        return contents_[name];
    }
    // Files that were not whole when taken.
    std::vector<std::string> Damaged() {
        std::lock_guard lock(mutex_);
        return damaged_;
    }

  private:
    void Run() {
        while (!stop_) {
            std::error_code ec;
            for (std::filesystem::directory_iterator it(out_, ec), end; !ec && it != end;
                 it.increment(ec)) {
                std::string name = it->path().filename().string();
                if (name.front() == '.' || it->path().extension() == ".blc") continue;
                std::string content = testutil::ReadFile(it->path());
                std::filesystem::remove(it->path(), ec);
                std::lock_guard lock(mutex_);
                ++taken_[name];
                contents_[name] = content;
                bool whole = content.empty() || (content.rfind("\xEF\xBB\xBF<", 0) == 0 &&
                                                 Contains(content, "Response>\r\n"));
                if (!whole) damaged_.push_back(name);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::filesystem::path out_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::map<std::string, int> taken_;
    std::map<std::string, std::string> contents_;
    std::vector<std::string> damaged_;
    std::thread thread_;
};

// Rounds of sales, each with the link killed at one of the moments that matter, against a POS
// that takes each reply at once. Every request gets exactly one reply and one journal, no file
// is seen twice or half-written, and every sale the customer paid reaches the POS.
void ExactlyOnceAcrossKills(int rounds, unsigned seed) {
    LinkSetup link;
    ConsumingPos pos(link.Out());
    link.sim.Control("payout", {{"step_ms", 40}});
    std::mt19937 random(seed);
    // Where the link is killed: a device call that is made slow and seen arriving, or a moment.
    const std::vector<std::string> points{"startOperation", "acknowledgeOperationId", "followUp",
                                          "replySeen",      "setOperationImported",   "none"};
    std::vector<std::string> names;
    std::map<int, std::string> byAmount;
    link.StartLink();
    for (int i = 0; i < rounds; ++i) {
        std::string name = "V" + std::to_string(1000 + i);
        int amount = 1000 + 10 * i;
        names.push_back(name);
        byAmount[amount] = name;
        const std::string& point = points[random() % points.size()];
        bool slowCall = point != "followUp" && point != "replySeen" && point != "none";
        size_t seen = link.sim.Requests(slowCall ? point : "askOperation").size();
        if (slowCall)
            link.sim.Control("faults",
                             {{"operation", point}, {"kind", "delay"}, {"ms", 400}, {"times", 1}});
        // A few pieces of change each time: a larger sum would empty the recyclers of all but
        // the smallest coins after some twenty sales, and a payout of hundreds of one-cent
        // coins outlasts every wait of this test.
        link.sim.Control("customer", {{"pays", amount + 380}});
        link.Request(name + ".txt", std::to_string(amount));
        bool reached = WaitUntil([&] {
            if (point == "replySeen")
                return pos.Taken().count(name + ".OK") + pos.Taken().count(name + ".KO") > 0;
            if (point == "followUp") return link.sim.Requests("askOperation").size() > seen;
            if (point == "none") return true;
            return link.sim.Requests(point).size() > seen;
        });
        ASSERT_TRUE(reached) << name << " " << point << "\n"
                             << testutil::ReadFile(link.home /
                                                   "Documents/TavorixLink/Diagnostico/tavorix.log")
                             << link.sim.State()["operations"].back().dump() << "\n"
                             << link.sim.Requests().back().dump() << "\n"
                             << testutil::ReadFile(link.In() / "EnCurso/EnCurso.txt")
                             << link.LinkRunning();
        if (point != "none") {
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 20));
            link.StopLink(SIGKILL);
            link.StartLink();
        }
    }
    auto answered = [&] {
        auto taken = pos.Taken();
        return std::all_of(names.begin(), names.end(), [&](const std::string& n) {
            return taken.count(n + ".OK") + taken.count(n + ".KO") > 0;
        });
    };
    ASSERT_TRUE(WaitUntil(answered, std::chrono::seconds(120)));
    ASSERT_TRUE(link.WaitCalls(40));
    link.StopLink();

    auto taken = pos.Taken();
    for (const auto& [file, times] : taken) EXPECT_EQ(times, 1) << file << " delivered twice";
    EXPECT_TRUE(pos.Damaged().empty()) << pos.Damaged().front();
    for (const auto& n : names) {
        EXPECT_EQ(taken.count(n + ".OK") + taken.count(n + ".KO"), 1u) << n;
        EXPECT_EQ(taken.count(n + ".cd"), 1u) << n;
    }
    // Every sale the customer paid is on the POS: answered, or brought in as a journal.
    auto estado = link.sim.State();  // kept: the loop reads into it
    for (const auto& op : estado["operations"]) {
        if (op["state"] != "F") continue;
        EXPECT_TRUE(op["imported"].get<bool>()) << op;
        if (op["canceled"] == "1" || op["totalin"].get<int>() == 0) continue;
        std::string name = byAmount[op["total"].get<int>()];
        std::string journal = "NOP" + std::to_string(op["operationid"].get<int>());
        bool imported = std::any_of(taken.begin(), taken.end(),
                                    [&](const auto& t) { return Contains(t.first, journal); });
        // Answered under its request's name (KO when the machine lacked change), or imported.
        EXPECT_TRUE(taken.count(name + ".OK") || taken.count(name + ".KO") || imported) << op;
    }
    EXPECT_TRUE(testutil::NothingInProgress(link.In()));
    ExpectNothingTemporary(link);
}

}  // namespace

TEST(Recovery, ExactlyOnceAcrossKillsWithAPosThatTakesEveryReply) {
    ExactlyOnceAcrossKills(24, 20261213);
}

TEST(RecoveryLong, ExactlyOnceAcrossKillsWithAPosThatTakesEveryReply) {
    ExactlyOnceAcrossKills(300, 1213);
}

TEST(Recovery, KilledWhileTheCustomerPays) {
    LinkSetup link;
    link.StartLink();
    link.Request("V1.txt", "1200");
    ASSERT_TRUE(WaitUntil([&] { return !link.sim.Requests("askOperation").empty(); }));
    link.StopLink(SIGKILL);
    auto registro = testutil::ReadFile(link.In() / "EnCurso/EnCurso.txt");
    auto leido = TRegistroEnCurso::Leer(registro, "CP1252");
    ASSERT_TRUE(leido) << registro;
    EXPECT_GT(leido->OperationId, 0) << registro;  // the device's identifier was recorded
    link.sim.Control("insert", {{"amount", 2000}});
    link.StartLink();
    ASSERT_TRUE(link.WaitFor("V1.OK"));
    EXPECT_TRUE(
        Contains(link.Reply("V1.OK"),
                 "<ImporteCobrado>2000</ImporteCobrado>  <ImporteCambio>800</ImporteCambio>"));
    link.StopLink();
    EXPECT_EQ(link.OutFiles(), (std::set<std::string>{"V1.OK", "V1.cd"}));
    EXPECT_TRUE(testutil::NothingInProgress(link.In()));
    ExpectNothingTemporary(link);
}

// A closing the link is killed in, half way: the batch it opened was recorded, and the next
// start follows that batch (it never opens another) until the operator ends it on the machine,
// answers it once, and the machine takes sales again.
TEST(Recovery, KilledHalfWayThroughAClosing) {
    LinkSetup link;  // the batch runs until the operator ends it
    link.StartLink();
    link.Request("Z1.txt", "");
    ASSERT_TRUE(WaitUntil([&] { return !link.sim.Requests("askBatch").empty(); }));
    link.StopLink(SIGKILL);
    auto lotes = link.sim.State()["batches"];
    ASSERT_EQ(lotes.size(), 1u);
    auto registro = testutil::ReadFile(link.In() / "EnCurso/EnCurso.txt");
    auto leido = TRegistroEnCurso::Leer(registro, "CP1252");
    ASSERT_TRUE(leido) << registro;
    EXPECT_EQ(leido->Lote, lotes[0]["id"].get<int>()) << registro;

    const size_t sondeos = link.sim.Requests("askBatch").size();
    link.StartLink();
    ASSERT_TRUE(WaitUntil([&] { return link.sim.Requests("askBatch").size() > sondeos + 2; }));
    EXPECT_FALSE(std::filesystem::exists(link.Out() / "Z1.KO"));
    link.sim.Control("finish-batch");
    ASSERT_TRUE(link.WaitFor("Z1.OK"));
    EXPECT_TRUE(Contains(link.Reply("Z1.OK"), "<CierreResponse>  <ImporteRetirado>"));
    link.sim.Control("customer", {{"pays", 500}});
    link.Request("V1.txt", "500");
    ASSERT_TRUE(link.WaitFor("V1.OK"));
    link.StopLink();
    EXPECT_EQ(link.OutFiles(), (std::set<std::string>{"Z1.OK", "Z1.cd", "V1.OK", "V1.cd"}));
    EXPECT_EQ(link.sim.Requests("startBatch").size(), 1u);
    lotes = link.sim.State()["batches"];
    ASSERT_EQ(lotes.size(), 1u);
    EXPECT_EQ(lotes[0]["status"], "F");
    EXPECT_TRUE(testutil::NothingInProgress(link.In()));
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

TEST(Recovery, KilledWhileMarkingImportedAfterTheReply) {
    LinkSetup link({"--mode", "instant"});
    ConsumingPos pos(link.Out());
    link.sim.Control("faults",
                     {{"operation", "setOperationImported"}, {"kind", "delay"}, {"ms", 3000}});
    link.StartLink();
    link.Request("V3.txt", "900");
    ASSERT_TRUE(WaitUntil([&] { return !link.sim.Requests("setOperationImported").empty(); }));
    // The reply is out before the marking, and the POS has taken it.
    ASSERT_TRUE(WaitUntil([&] { return pos.Taken().count("V3.OK") == 1; }));
    link.StopLink(SIGKILL);
    link.StartLink();
    ASSERT_TRUE(WaitUntil([&] { return link.sim.Requests("setOperationImported").size() >= 2; }));
    ASSERT_TRUE(link.WaitCalls());
    link.StopLink();
    EXPECT_EQ(pos.Taken(), (std::map<std::string, int>{{"V3.OK", 1}, {"V3.cd", 1}}));
    EXPECT_EQ(link.sim.Requests("startOperation").size(), 1u);  // never started again
    auto estado = link.sim.State();                             // kept: the loop reads into it
    for (const auto& op : estado["operations"]) EXPECT_TRUE(op["imported"].get<bool>()) << op;
    ExpectNothingTemporary(link);
}

TEST(Recovery, KilledDuringTheEarlyReplyWithASlowMarking) {
    LinkSetup link;
    {
        TRegWinTavorix5 config(link.Store());
        config.SetGenerarRespuestaVentaAlSuperarTotal(true);
        testutil::Require(config.Save(), "saving the settings");
    }
    ConsumingPos pos(link.Out());
    link.sim.Control("customer", {{"pays", 2000}});
    link.sim.Control("payout", {{"step_ms", 300}});  // the sale stays open while change is paid
    link.sim.Control("faults",
                     {{"operation", "setOperationImported"}, {"kind", "delay"}, {"ms", 3000}});
    link.StartLink();
    link.Request("V6.txt", "1000");
    ASSERT_TRUE(WaitUntil([&] { return pos.Taken().count("V6.OK") == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return !link.sim.Requests("setOperationImported").empty(); }));
    link.StopLink(SIGKILL);
    link.StartLink();
    ASSERT_TRUE(WaitUntil([&] { return link.sim.Requests("setOperationImported").size() >= 2; }));
    ASSERT_TRUE(link.WaitCalls());
    link.StopLink();
    EXPECT_EQ(pos.Taken(), (std::map<std::string, int>{{"V6.OK", 1}, {"V6.cd", 1}}));
    ExpectNothingTemporary(link);
}

TEST(Recovery, ACleanStopAnswersTheSaleUnderWayAndASecondSignalLeavesIt) {
    LinkSetup link;
    link.StartLink();
    link.Request("V4.txt", "300");
    ASSERT_TRUE(WaitUntil([&] { return !link.sim.Requests("askOperation").empty(); }));
    link.Signal(SIGTERM);
    ASSERT_TRUE(link.WaitCalls(5));  // still following the sale
    EXPECT_TRUE(link.LinkRunning());
    link.sim.Control("insert", {{"amount", 300}});
    ASSERT_TRUE(link.WaitExit(std::chrono::seconds(15)));
    EXPECT_TRUE(std::filesystem::exists(link.Out() / "V4.OK"));
    EXPECT_TRUE(testutil::NothingInProgress(link.In()));

    link.StartLink();
    size_t seguimientos = link.sim.Requests("askOperation").size();
    link.Request("V5.txt", "300");
    ASSERT_TRUE(WaitUntil([&] { return link.sim.Requests("askOperation").size() > seguimientos; }));
    link.Signal(SIGTERM);
    ASSERT_TRUE(link.WaitCalls(5));
    link.Signal(SIGTERM);
    ASSERT_TRUE(link.WaitExit(std::chrono::seconds(10)));
    EXPECT_EQ(testutil::RequestInProgress(link.In()), "V5.txt");
    EXPECT_FALSE(std::filesystem::exists(link.Out() / "V5.OK"));
    link.sim.Control("insert", {{"amount", 300}});
    link.StartLink();
    ASSERT_TRUE(link.WaitFor("V5.OK"));
}

// The requests folder is moved away while a sale runs and put back once it has been answered
// (a share that comes back): the record it carries names an operation already answered, and
// is cleared without a second reply, also across a restart.
TEST(Recovery, ARequestsFolderPutBackAfterTheAnswerIsNotAnsweredAgain) {
    LinkSetup link;
    ConsumingPos pos(link.Out());
    link.StartLink();
    link.Request("V1.txt", "1200");
    ASSERT_TRUE(WaitUntil([&] { return !link.sim.Requests("askOperation").empty(); }));
    const auto apartada = link.home / "pos/in.away";
    std::filesystem::rename(link.In(), apartada);
    std::filesystem::create_directories(link.In());
    link.sim.Control("insert", {{"amount", 1200}});
    ASSERT_TRUE(WaitUntil([&] { return pos.Taken().count("V1.cd") == 1; }));
    ASSERT_GT(testutil::RequestInProgress(apartada).size(), 0u);  // the record went with it
    link.StopLink();
    std::filesystem::remove_all(link.In());
    std::filesystem::rename(apartada, link.In());
    link.StartLink();
    ASSERT_TRUE(WaitUntil([&] { return testutil::NothingInProgress(link.In()); }));
    link.sim.Control("customer", {{"pays", 100}});
    link.Request("V2.txt", "100");
    ASSERT_TRUE(WaitUntil([&] { return pos.Taken().count("V2.cd") == 1; }));
    link.StopLink();
    EXPECT_EQ(pos.Taken(),
              (std::map<std::string, int>{{"V1.OK", 1}, {"V1.cd", 1}, {"V2.OK", 1}, {"V2.cd", 1}}));
    EXPECT_TRUE(Contains(link.LinkLog(), "ya respondida"));
}

// A stop while the device holds its answer: the program ends by itself, once the grace is over
// or at a second signal, the call under way cut short. Held before the start (the connection
// test), the request is answered "Proceso detenido"; held during the follow-up of a started
// sale, the request is left to recovery, which answers it at the next start.
TEST(Recovery, AStopEndsTheProgramWhateverTheDeviceDoes) {
    struct Caso {
        const char* nombre;
        const char* retenida;  // the call whose answer the device holds
        const char* gracia;    // seconds
        bool segundaSenal;
    };
    for (const Caso& caso :
         {Caso{"check held, the grace is over", "doTest", "1", false},
          Caso{"check held, a second signal", "doTest", "600", true},
          Caso{"follow-up held, the grace is over", "askOperation", "1", false},
          Caso{"follow-up held, a second signal", "askOperation", "600", true}}) {
        SCOPED_TRACE(caso.nombre);
        const bool antesDelInicio = std::string(caso.retenida) == "doTest";
        LinkSetup link;
        link.sim.Control("faults", {{"operation", caso.retenida}, {"kind", "hold"}, {"times", -1}});
        link.StartLink({"--headless", "--stop-grace", caso.gracia});
        link.Request("V1.txt", "500");
        ASSERT_TRUE(WaitUntil([&] { return !link.sim.Requests(caso.retenida).empty(); }));
        link.Signal(SIGTERM);
        if (caso.segundaSenal) {
            ASSERT_TRUE(WaitUntil([&] { return Contains(link.LinkLog(), "stopping"); }));
            link.Signal(SIGTERM);
        }
        // Far below what the held call alone would take (the client's own limits).
        ASSERT_TRUE(link.WaitExit(std::chrono::seconds(20)));
        EXPECT_EQ(link.ExitCode(), 0);
        if (antesDelInicio) {
            ASSERT_TRUE(std::filesystem::exists(link.Out() / "V1.KO"));
            EXPECT_TRUE(Contains(link.Reply("V1.KO"), "Proceso detenido")) << link.Reply("V1.KO");
            EXPECT_TRUE(link.sim.Requests("startOperation").empty());
            EXPECT_TRUE(testutil::NothingInProgress(link.In()));
            continue;
        }
        EXPECT_EQ(testutil::RequestInProgress(link.In()), "V1.txt");
        EXPECT_FALSE(std::filesystem::exists(link.Out() / "V1.KO"));
        link.sim.Control("reset");
        link.StartLink();
        ASSERT_TRUE(link.WaitFor("V1.KO"));
        EXPECT_TRUE(WaitUntil([&] { return testutil::NothingInProgress(link.In()); }));
    }
}

TEST(Recovery, AShortInProgressRecordIsDiscarded) {
    LinkSetup link({"--mode", "instant"});
    testutil::WriteFile(link.In() / "EnCurso/EnCurso.txt", "1\r\nV9\r\n");
    link.StartLink();
    ASSERT_TRUE(WaitUntil([&] { return testutil::NothingInProgress(link.In()); }));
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
        << respondidas() << " of " << nombres.size() << "\n"
        << Tail(link.LinkLog()) << "\n"
        << Tail(testutil::ReadFile(link.home / "Documents/TavorixLink/Diagnostico/tavorix.log"));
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
    EXPECT_TRUE(testutil::NothingInProgress(link.In()));
    for (const auto& e : std::filesystem::directory_iterator(link.In()))
        EXPECT_TRUE(e.is_directory()) << e.path();
    ExpectNothingTemporary(link);
}

// A requests folder on a file system that stops answering: a stop ends the program all the
// same (a thread stuck there is not waited for), with the status of a stop that could not wait.
TEST(Recovery, AStopEndsTheProgramWhenTheRequestsFolderHangs) {
    LinkSetup link;
    testutil::CarpetaColgada carpeta(link.home / "in-real", link.In());
    if (!carpeta.Lista()) GTEST_SKIP() << "bindfs (FUSE) cannot mount here";
    link.StartLink({"--headless", "--stop-grace", "1"});
    ASSERT_TRUE(link.WaitCalls());  // up and cycling
    carpeta.Colgar();
    ASSERT_TRUE(WaitUntil([&] { return testutil::HiloEnFuse(link.LinkPid()); }));
    link.Signal(SIGTERM);
    ASSERT_TRUE(link.WaitExit(std::chrono::seconds(30))) << link.LinkLog();
    EXPECT_EQ(link.ExitCode(), kExitForcedStop) << link.LinkLog();
}

namespace {

// A share for the responses folder: a tmpfs mounted on it. Unmounting leaves the bare mount
// point; mounting again gives a new file system (another device number) into which the test
// puts back what the share held, as a network share keeps its files on its server.
class ResponsesShare {
  public:
    explicit ResponsesShare(std::filesystem::path point) : point_(std::move(point)) {
        mounted_ = ::mount("tavorix-share", point_.c_str(), "tmpfs", 0, "mode=0755") == 0;
    }
    ~ResponsesShare() {
        if (mounted_) ::umount2(point_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    // Unmounts it, keeping a copy of its files (but those `leave` names) in `keep`.
    void Unmount(const std::filesystem::path& keep, const std::set<std::string>& leave) {
        std::filesystem::create_directories(keep);
        for (const auto& e : std::filesystem::directory_iterator(point_))
            if (!leave.count(e.path().filename().string()))
                std::filesystem::copy(e.path(), keep / e.path().filename());
        ASSERT_EQ(::umount2(point_.c_str(), 0), 0);
        mounted_ = false;
    }
    void MountAgain(const std::filesystem::path& keep) {
        ASSERT_EQ(::mount("tavorix-share", point_.c_str(), "tmpfs", 0, "mode=0755"), 0);
        mounted_ = true;
        for (const auto& e : std::filesystem::directory_iterator(keep))
            std::filesystem::copy(e.path(), point_ / e.path().filename());
    }

  private:
    std::filesystem::path point_;
    bool mounted_ = false;
};

bool HasHidden(const std::filesystem::path& dir) {
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().front() == '.') return true;
    return false;
}

}  // namespace

// The responses folder is a share's mount point. A reply staged there when the link is killed is
// still to be delivered after a start with the share away (a staged file missing from the bare
// mount point was not delivered), and so is a new reply; nothing is written on the bare mount
// point. Once the share is mounted again (another device number) each reply arrives once.
TEST(Recovery, RepliesWaitWhileTheResponsesShareIsNotMounted) {
    LinkSetup link({"--mode", "instant"});
    ResponsesShare share(link.Out());
    if (!share.Mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here";
    const auto kept = link.home / "share-files";
    // The reply's name taken by a folder: its staging is done, its placing fails.
    std::filesystem::create_directories(link.Out() / "V1.OK/taken");
    link.StartLink();
    link.Request("V1.txt", "1000");
    ASSERT_TRUE(link.WaitFor("V1.cd"));
    ASSERT_TRUE(WaitUntil([&] { return HasHidden(link.Out()); }));
    link.StopLink(SIGKILL);
    ASSERT_EQ(testutil::RequestInProgress(link.In()), "V1.txt");
    share.Unmount(kept, {"V1.OK"});
    ASSERT_TRUE(std::filesystem::is_empty(link.Out()));

    link.StartLink();
    ASSERT_TRUE(WaitUntil([&] {
        return Contains(link.LinkLog(), "que no está montado") ||
               testutil::NothingInProgress(link.In());
    })) << link.LinkLog();
    EXPECT_EQ(testutil::RequestInProgress(link.In()), "V1.txt") << link.LinkLog();
    EXPECT_FALSE(testutil::NothingInProgress(link.In()));
    EXPECT_TRUE(std::filesystem::is_empty(link.Out()));

    share.MountAgain(kept);
    ASSERT_TRUE(link.WaitFor("V1.OK")) << link.LinkLog();
    EXPECT_TRUE(Contains(link.Reply("V1.OK"), "<ImporteTransaccion>1000</ImporteTransaccion>"));
    ASSERT_TRUE(WaitUntil([&] { return testutil::NothingInProgress(link.In()); }));
    std::filesystem::remove(link.Out() / "V1.OK");  // the POS takes the replies
    std::filesystem::remove(link.Out() / "V1.cd");

    // A new reply while the share is away waits in the spool, not on the bare mount point.
    share.Unmount(kept / "second", {});
    link.Request("V2.txt", "500");
    ASSERT_TRUE(WaitUntil([&] { return !std::filesystem::exists(link.In() / "V2.txt"); }));
    ASSERT_TRUE(WaitUntil([&] { return testutil::NothingInProgress(link.In()); }));
    ASSERT_TRUE(link.WaitCalls());
    EXPECT_TRUE(std::filesystem::is_empty(link.Out()));
    share.MountAgain(kept / "second");
    ASSERT_TRUE(link.WaitFor("V2.OK")) << link.LinkLog();
    ASSERT_TRUE(link.WaitFor("V2.cd"));
    ASSERT_TRUE(link.WaitCalls());
    link.StopLink();
    EXPECT_EQ(link.OutFiles(), (std::set<std::string>{"V2.OK", "V2.cd"}));
    ExpectNothingTemporary(link);
}
