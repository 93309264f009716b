// The link program against the simulator's instant mode on loopback: time from a request
// file appearing to its reply, a burst of 1000 requests, and the cost of the idle cycle.
// Its folders are made under TMPDIR: `TMPDIR=/dev/shm worker_bench` runs the same on a file
// system whose flushes cost nothing, which shows what the device calls and the program's own
// work cost without the disk.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "link/app/LinkApp.h"
#include "link/exchange/BL_ThreadFiles.h"
#include "platform/Files.h"
#include "tests/InProgress.h"
#include "tests/LinkProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// CPU time (user + system) of a process, in seconds.
double CpuSeconds(pid_t pid) {
    std::string stat =
        platform::ReadWholeFile("/proc/" + std::to_string(pid) + "/stat").value_or("");
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Times from a sale file appearing to its reply, sorted. With `idleFirst` each file comes 20 to
// 40 ms after the previous reply, at a random point of the worker's idle wait (as from a POS);
// without, right after it, while the worker still finishes the previous request.
// `taken`, when given, receives the times until the request left the folder (taken), sorted.
std::vector<double> ReplyLatencies(testutil::LinkSetup& link, int runs, int firstNumber,
                                   bool idleFirst = false, std::vector<double>* taken = nullptr) {
    std::mt19937 random(firstNumber);
    std::uniform_int_distribution<int> pauseUs(20000, 40000);
    std::vector<double> latencies;
    for (int i = 0; i < runs; ++i) {
        if (idleFirst) std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(random)));
        std::string name = "V" + std::to_string(firstNumber + i);
        auto start = Clock::now();
        link.Request(name + ".txt", "1000\r\n0\r\n");
        while (std::filesystem::exists(link.In() / (name + ".txt")))
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        if (taken) taken->push_back(Ms(Clock::now() - start));
        while (!std::filesystem::exists(link.Out() / (name + ".OK")))
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        latencies.push_back(Ms(Clock::now() - start));
    }
    std::sort(latencies.begin(), latencies.end());
    if (taken) std::sort(taken->begin(), taken->end());
    return latencies;
}

void PrintLatencies(const char* what, const std::vector<double>& latencies,
                    const char* measure = "reply latency") {
    std::printf("%s over %zu sales%s: median %.1f ms, p99 %.1f ms, max %.1f ms\n", measure,
                latencies.size(), what, latencies[latencies.size() / 2],
                latencies[latencies.size() * 99 / 100], latencies.back());
}

// A worker in this process on the link's folders and settings.
TBLThreadFiles::Opciones WorkerOptions(testutil::LinkSetup& link) {
    TBLThreadFiles::Opciones o;
    o.Log = std::make_shared<TLogOperaciones>(link.home / "bench-logs");
    o.CarpetaSpool = link.home / "bench-spool";
    o.FicheroPorMarcar = link.home / "bench-pormarcar.txt";
    return o;
}

LinkApp::Options AppOptions(const testutil::LinkSetup& link, TBLThreadFiles::Opciones worker) {
    LinkApp::Options o;
    o.Store = link.Store();
    o.Worker = std::move(worker);
    return o;
}

// Reply latency without file events (as on a network file system): a worker in this process
// whose inotify calls fail lists the folder every cycle and waits for files to settle.
std::vector<double> ListingOnlyLatencies(testutil::LinkSetup& link, int runs) {
    auto o = WorkerOptions(link);
    o.Inotify.init = [](int) { return -1; };
    LinkApp app(AppOptions(link, std::move(o)));
    app.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto latencies = ReplyLatencies(link, runs, 400000);
    app.Stop();
    return latencies;
}

// Disk flushes per sale: the same sales run by a worker in this process, whose flushes the
// platform layer counts.
double FsyncsPerSale(testutil::LinkSetup& link, int sales) {
    LinkApp app(AppOptions(link, WorkerOptions(link)));
    app.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    uint64_t before = platform::FsyncCount();
    for (int i = 0; i < sales; ++i) {
        std::string name = "V" + std::to_string(300000 + i);
        link.Request(name + ".txt", "1000\r\n0\r\n");
        while (!std::filesystem::exists(link.Out() / (name + ".OK")) ||
               !testutil::NothingInProgress(link.In()))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    double perSale = double(platform::FsyncCount() - before) / sales;
    app.Stop();
    return perSale;
}

// Device calls and TLS handshakes so far, read on one kept connection of its own.
nlohmann::json Stats(testutil::LinkSetup& link) {
    static testutil::HttpsClient c;
    return c.Request(link.sim.Base() + "/control/stats").Json();
}

}  // namespace

int main(int argc, char** argv) {
    int latencyRuns = argc > 1 ? std::atoi(argv[1]) : 300;
    int burst = argc > 2 ? std::atoi(argv[2]) : 1000;
    int idleSeconds = argc > 3 ? std::atoi(argv[3]) : 10;
    testutil::LinkSetup link({"--mode", "instant"});
    long handshakes0 = Stats(link)["tls_handshakes"].get<long>();
    link.StartLink();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    pid_t pid = link.LinkPid();

    double cpu0 = CpuSeconds(pid);
    long calls0 = Stats(link)["requests"].get<long>();
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    double cpu = CpuSeconds(pid) - cpu0;
    long calls = Stats(link)["requests"].get<long>() - calls0;
    std::printf(
        "idle over %d s: %.2f%% of one core (%.1f CPU s per minute), %.1f device calls per "
        "second\n",
        idleSeconds, 100 * cpu / idleSeconds, 60 * cpu / idleSeconds, double(calls) / idleSeconds);

    std::vector<double> taken;
    PrintLatencies(", each file 20-40 ms after the previous reply",
                   ReplyLatencies(link, latencyRuns, 100000, true, &taken));
    PrintLatencies(", each file 20-40 ms after the previous reply", taken,
                   "time until the request is taken");
    PrintLatencies(", each file right after the previous reply",
                   ReplyLatencies(link, latencyRuns, 500000));

    auto answered = [&] {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(link.Out()))
            n += e.path().extension() == ".OK";
        return n;
    };
    // A burst of requests of one kind, all dropped at once; requests answered per second.
    int expected = 2 * latencyRuns;
    auto burstRate = [&](char letter, const std::string& content, int first) {
        auto start = Clock::now();
        for (int i = 0; i < burst; ++i)
            link.Request(letter + std::to_string(first + i) + ".txt", content);
        expected += burst;
        while (answered() < expected) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        double seconds = Ms(Clock::now() - start) / 1000;
        return std::make_pair(seconds, burst / seconds);
    };
    auto [levelSeconds, levelRate] = burstRate('I', "0", 200000);
    std::printf("burst of %d level requests: %.2f s, %.0f requests/s\n", burst, levelSeconds,
                levelRate);
    auto [saleSeconds, saleRate] = burstRate('V', "1000\r\n0\r\n", 600000);
    std::printf("burst of %d sales: %.2f s, %.0f requests/s\n", burst, saleSeconds, saleRate);

    // Idle again, with the replies of the run still in the responses folder.
    cpu0 = CpuSeconds(pid);
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    cpu = CpuSeconds(pid) - cpu0;
    std::printf("idle with %d replies in the responses folder: %.2f%% of one core\n", 2 * expected,
                100 * cpu / idleSeconds);
    std::printf("TLS handshakes of the link program for the whole run: %ld\n",
                Stats(link)["tls_handshakes"].get<long>() - handshakes0);
    link.StopLink();
    std::printf("disk flushes (fsync) per sale: %.1f\n", FsyncsPerSale(link, 50));
    PrintLatencies(" without file events (folder listed)",
                   ListingOnlyLatencies(link, std::max(latencyRuns / 3, 1)));
    return 0;
}
