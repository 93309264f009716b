// The state a running link keeps for whoever watches the till: the metrics file, read by the
// Prometheus client's own parser, against the simulator; the state file behind `Tavorix
// status`; both replaced whole, as a reader woken by every rename sees.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <map>
#include <sstream>

#include "tests/LinkProcess.h"

using testutil::LinkSetup;
using testutil::WaitUntil;

namespace {

// Samples by "name{labels}" (labels sorted), and family types by "TYPE name".
using Samples = std::map<std::string, std::string>;

// The metrics file as the Prometheus client parses it; nothing when it does not parse.
std::optional<Samples> Parse(const std::filesystem::path& file) {
    // Parse runs a Python reader on the metrics file through the shell and reads everything it
    // prints. Each output line is split into a key and a value, so a failed read gives nothing and
    // the caller's wait simply tries again.
    const std::string command =
        std::string("/usr/bin/python3 ") + TAVORIX_READ_METRICS + " '" + file.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    std::array<char, 4096> buffer{};
    // fread returns 0 at end of output, which ends the loop. Only the n bytes read are appended,
    // because the buffer carries no terminator.
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    // pclose gives the reader's wait status, so any nonzero exit of the reader means "does not
    // parse", even after some output was read.
    if (::pclose(pipe) != 0) return std::nullopt;
    Samples samples;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // The split is at the last space, so a key keeps its inner spaces. For example, "TYPE
        // tavorix_requests counter" gives the key "TYPE tavorix_requests" and the value "counter".
        const auto space = line.rfind(' ');
        samples[line.substr(0, space)] = line.substr(space + 1);
    }
    return samples;
}

// A missing key comes back as "(missing)", which no expected number equals and which shows plainly
// in a failed expectation.
std::string Value(const Samples& s, const std::string& key) {
    auto it = s.find(key);
    return it == s.end() ? "(missing)" : it->second;
}

// code is the exit status, or -1 when the program did not exit normally; out holds standard output
// and standard error together.
struct Ran {
    int code;
    std::string out;
};

// `Tavorix ARGS` with the installation's environment, standard output captured.
Ran Tavorix(const LinkSetup& link, const std::string& args) {
    // env -i drops the test's own environment, so the program sees only the link's home, its run
    // folder, a fixed PATH and locale. With QT_QPA_PLATFORM=offscreen a Qt program runs without a
    // display. args go in unquoted, so callers quote paths themselves.
    const std::string command = "env -i HOME='" + link.home.path().string() +
                                "' XDG_RUNTIME_DIR='" + (link.home / "run").string() +
                                "' PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen " +
                                TAVORIX_BIN + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // WIFEXITED is false when a signal ended the program; that case is reported as -1 rather than
    // a made-up exit code.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The metrics file is named through the program's own config command, so the link reads it from
// its settings when it starts.
void AskForMetrics(LinkSetup& link, const std::filesystem::path& file) {
    const auto set = Tavorix(link, "config set METRICSFILE '" + file.string() + "'");
    ASSERT_EQ(set.code, 0) << set.out;
}

// Every device call the link makes fails with no usable answer, until the faults are cleared.
void DeviceOutage(LinkSetup& link) {
    // Each of the seven calls fails 100000 times, which outlasts the rest of the test. The faults
    // end only when the "the device back" step deletes them.
    nlohmann::json faults = nlohmann::json::array();
    for (const char* call : {"doTest", "askOperationExecuting", "getAlerts", "askOperation",
                             "startOperation", "getMainCurrency", "getPiecesCurrency"})
        faults.push_back({{"operation", call}, {"kind", "http500"}, {"times", 100000}});
    link.sim.Control("faults", faults);
}

}  // namespace

TEST(StateFiles, MetricsParseAndTheirCountersMoveWithASaleARefusalAndAnOutage) {
    // python3 exits 0 only when the import succeeds, so the test stops early with a hint instead
    // of failing at every parse.
    ASSERT_EQ(std::system("/usr/bin/python3 -c 'import prometheus_client' 2>/dev/null"), 0)
        << "the Prometheus client for Python is missing (python3-prometheus-client): run "
           "scripts/setup";
    LinkSetup link({"--mode", "instant"});
    const auto metrics = link.home / "textfile" / "tavorix.prom";
    std::filesystem::create_directories(metrics.parent_path());
    AskForMetrics(link, metrics);
    link.StartLink();
    // Keys take the form Parse prints: a name with sorted labels in braces, and empty braces when
    // there are none. Values are printed as floats, such as "1.0".
    const std::string sale = "tavorix_requests_total{kind=\"sale\",result=\"ok\"}";
    const std::string saleKo = "tavorix_requests_total{kind=\"sale\",result=\"ko\"}";
    const std::string reachable = "tavorix_device_reachable{}";
    const std::string cause = "tavorix_last_error_info{cause=\"device_no_answer\"}";
    const std::string replies = "tavorix_reply_duration_seconds_count{}";
    const std::string markers = "tavorix_busy_markers{}";
    const std::string imports = "tavorix_imports_waiting{}";
    struct Step {
        std::string name;
        std::function<void()> act;
        std::map<std::string, std::string> expected;
    };
    // Steps run in order and the counters carry over between them. sale ok goes from 0 to 1 with
    // V1, stays at 1 through the refusal, and reaches 2 with V3. replies counts 1, 2, 3, 4 over V1
    // to V4.
    const std::vector<Step> steps{
        {"started", [] {}, {{reachable, "1.0"}, {sale, "0.0"}, {replies, "0.0"}}},
        {"a sale",
         [&] {
             link.Request("V1.txt", "1000");
             ASSERT_TRUE(link.WaitFor("V1.OK"));
         },
         {{sale, "1.0"},
          {saleKo, "0.0"},
          {replies, "1.0"},
          {"tavorix_reply_duration_seconds_bucket{le=\"+Inf\"}", "1.0"}}},
        {"a refusal",
         [&] {
             // This refusal is an answer from the device, so V2 ends KO while the device still
             // counts as reachable.
             link.sim.Control("faults", {{"operation", "startOperation"},
                                         {"kind", "code"},
                                         {"code", -1},
                                         {"data", "Otra se encuentra activa"}});
             link.Request("V2.txt", "1000");
             ASSERT_TRUE(link.WaitFor("V2.KO"));
         },
         {{sale, "1.0"}, {saleKo, "1.0"}, {replies, "2.0"}, {reachable, "1.0"}}},
        {"another till's sale on the machine",
         [&] {
             // An operation running under another posid raises the busy markers to 1;
             // finish-operation brings them back to 0.
             link.sim.Control("running", {{"type", 4}, {"total", 500}, {"posid", "OTRA"}});
         },
         {{markers, "1.0"}}},
        {"that sale ended", [&] { link.sim.Control("finish-operation"); }, {{markers, "0.0"}}},
        {"a marking the device does not answer",
         [&] {
             // The marking fails every time, yet V3 is still answered OK. The sale waits as an
             // import until the faults are cleared.
             link.sim.Control(
                 "faults",
                 {{"operation", "setOperationImported"}, {"kind", "http500"}, {"times", 100000}});
             link.Request("V3.txt", "1000");
             ASSERT_TRUE(link.WaitFor("V3.OK"));
         },
         {{sale, "2.0"}, {imports, "1.0"}, {replies, "3.0"}}},
        {"an outage",
         [&] {
             DeviceOutage(link);
             link.Request("V4.txt", "1000");
             ASSERT_TRUE(link.WaitFor("V4.KO"));
         },
         {{reachable, "0.0"}, {saleKo, "2.0"}, {replies, "4.0"}, {cause, "1.0"}}},
        {"the device back",
         [&] {
             // Once the faults are deleted the device answers again, and the waiting import goes
             // through, so imports drops to 0.
             testutil::HttpsClient client;
             ASSERT_EQ(client.Request(link.sim.Base() + "/control/faults", "DELETE").status, 200);
         },
         {{reachable, "1.0"}, {imports, "0.0"}}},
    };
    // last keeps the most recent parse after the loop, for the checks on types and build info.
    Samples last;
    std::string outageSince;
    for (const auto& step : steps) {
        step.act();
        // The file is written every few seconds: the step shows in one of the next ones.
        const bool seen = WaitUntil(
            [&] {
                // A missing or unparsable file counts as "not yet" rather than as a failure.
                auto s = Parse(metrics);
                if (!s) return false;
                last = *s;
                for (const auto& [key, value] : step.expected)
                    if (Value(last, key) != value) return false;
                return true;
            },
            std::chrono::seconds(20));
        EXPECT_TRUE(seen) << step.name;
        // After the wait each key is checked again on its own, so a timeout names every value that
        // differs.
        for (const auto& [key, value] : step.expected)
            EXPECT_EQ(Value(last, key), value) << step.name << ": " << key;
        // The time recorded during the outage is compared after the loop with the time once the
        // device is back.
        if (step.name == "an outage")
            outageSince = Value(last, "tavorix_device_state_since_seconds{}");
    }
    // Since when the device answers is the end of the outage, not the start of the link.
    EXPECT_GT(std::stod(Value(last, "tavorix_device_state_since_seconds{}")),
              std::stod(outageSince));
    EXPECT_EQ(Value(last, "TYPE tavorix_requests"), "counter");
    EXPECT_EQ(Value(last, "TYPE tavorix_reply_duration_seconds"), "histogram");
    EXPECT_EQ(Value(last, "TYPE tavorix_last_error_info"), "gauge");
    // The map is sorted, so lower_bound on this prefix lands on the build_info sample whatever its
    // commit is. Its labels are sorted, so version comes last.
    const auto build = last.lower_bound("tavorix_build_info{commit=\"");
    ASSERT_NE(build, last.end());
    EXPECT_NE(build->first.find(",version=\"5.0\"}"), std::string::npos) << build->first;
    EXPECT_EQ(build->second, "1.0");
    // A clean stop takes the file away: a link that is not running reports nothing.
    link.StopLink();
    // The file is checked after a clean stop, with no wait, so StopLink must leave it removed.
    EXPECT_FALSE(std::filesystem::exists(metrics));
}

// Both files are replaced whole: a reader woken by each rename into the folder always reads a
// complete file, and nothing ever writes into the file under its own name.
TEST(StateFiles, AReaderWokenByEveryRenameNeverSeesAFileHalfWritten) {
    LinkSetup link({"--mode", "instant"});
    const auto metrics = link.home / "textfile" / "tavorix.prom";
    std::filesystem::create_directories(metrics.parent_path());
    AskForMetrics(link, metrics);
    // The watches are set before StartLink, so the link's first writes are seen too.
    const int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(fd, 0);
    // IN_MODIFY and IN_CLOSE_WRITE are watched only so that a write in place under the file's name
    // would show up and fail the assertion below.
    const uint32_t events = IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE;
    const int textfile = ::inotify_add_watch(fd, metrics.parent_path().c_str(), events);
    const int run = ::inotify_add_watch(fd, (link.home / "run").c_str(), events);
    ASSERT_GE(textfile, 0);
    ASSERT_GE(run, 0);
    link.StartLink();
    struct Whole {
        std::filesystem::path file;
        std::string start, lastLine;
        int renames = 0;
    };
    // Each watch descriptor maps to its file, the text that file must start with, and the start of
    // its last line.
    std::map<int, Whole> watched{
        {textfile, {metrics, "# HELP tavorix_build_info ", "tavorix_state_written_time_seconds "}},
        {run, {link.home / "run" / "Tavorix.state", "tavorix-state 1\n", "end"}}};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    int request = 0;
    while ((watched[textfile].renames < 4 || watched[run].renames < 4) &&
           std::chrono::steady_clock::now() < end) {
        // Requests keep the state changing meanwhile.
        if (link.OutFiles().size() >= static_cast<size_t>(2 * request))
            link.Request("V" + std::to_string(++request) + ".txt", "100");
        pollfd p{fd, POLLIN, 0};
        // poll times out after 200 ms, so the loop keeps making requests and checking the deadline
        // even when no event comes.
        if (::poll(&p, 1, 200) <= 0) continue;
        // The buffer is aligned for inotify_event because events are read by casting into it; one
        // read may return several events.
        alignas(inotify_event) std::array<char, 8192> buffer{};
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            // Each record is a fixed header followed by e->len bytes of name, padding included.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            auto w = watched.find(e->wd);
            // Events with no name, or naming another file (such as a temporary being written), are
            // skipped. Only events on the watched name itself count.
            if (w == watched.end() || e->len == 0 || w->second.file.filename() != e->name) continue;
            // On the file's own name the only allowed event is a rename into it; a modify or
            // close-write there fails the test.
            ASSERT_TRUE(e->mask & IN_MOVED_TO)
                << w->second.file << " written under its own name (event " << e->mask << ")";
            const std::string text = testutil::ReadFile(w->second.file);
            ASSERT_GT(text.size(), 2u) << w->second.file;
            // The search starts at size-2, which skips the final newline and finds the one ending
            // the line before. For example, "a\nend\n" finds index 1, so the last line starts at
            // 2.
            const auto lastLine = text.rfind('\n', text.size() - 2) + 1;
            // rfind from position 0 matches only a prefix, so 0 means the text begins with the
            // expected start.
            EXPECT_EQ(text.rfind(w->second.start, 0), 0u) << text;
            EXPECT_EQ(text.compare(lastLine, w->second.lastLine.size(), w->second.lastLine), 0)
                << text;
            EXPECT_EQ(text.back(), '\n') << text;
            ++w->second.renames;
        }
    }
    ::close(fd);
    EXPECT_GE(watched[textfile].renames, 4);
    EXPECT_GE(watched[run].renames, 4);
}

// `Tavorix status` reads the state file of the link that runs; without one, or when the
// program that wrote it is gone, the link is not running.
TEST(StateFiles, StatusPrintsTheStateOfTheRunningLinkOrNotRunning) {
    LinkSetup link({"--mode", "instant"});
    const auto state = link.home / "run" / "Tavorix.state";
    struct Case {
        std::string name;
        std::function<void()> act;
        int code;
        std::vector<std::string> shows;
    };
    // status exits 3 when no link runs and 0 when one does.
    const std::vector<Case> cases{
        {"never started", [] {}, 3, {"Tavorix: not running\n"}},
        {"running after a sale",
         [&] {
             link.StartLink();
             link.Request("V1.txt", "1000");
             ASSERT_TRUE(link.WaitFor("V1.OK"));
             // The state written after the reply.
             ASSERT_TRUE(WaitUntil(
                 [&] {
                     // The state file is written after the reply, so the test waits for the sale
                     // to show in it before asking for status.
                     return testutil::ReadFile(state).find("answered sale ok 1\n") !=
                            std::string::npos;
                 },
                 std::chrono::seconds(20)));
         },
         0,
         {"Tavorix is running: process {pid}, ", "device:             reachable since ",
          "requests answered:  sale ok 1\n", "replies in spool:   0\n",
          "last error:         none\n"}},
        {"killed: its file stays, its lock is gone",
         [&] {
             // After SIGKILL the file is still there, so status must tell from more than its
             // presence that no link runs.
             link.StopLink(SIGKILL);
             ASSERT_TRUE(std::filesystem::exists(state));
         },
         3,
         {"Tavorix: not running\n"}},
        {"stopped cleanly: no file",
         [&] {
             link.StartLink();
             // Its own state, not the one the killed link left.
             const std::string own = "\npid " + std::to_string(link.LinkPid()) + "\n";
             ASSERT_TRUE(WaitUntil(
                 [&] { return testutil::ReadFile(state).find(own) != std::string::npos; }));
             link.StopLink();
             ASSERT_FALSE(std::filesystem::exists(state));
         },
         3,
         {"Tavorix: not running\n"}},
    };
    for (const auto& c : cases) {
        c.act();
        // The pid is read after the case's action, so it belongs to the link that action started.
        const pid_t pid = link.LinkPid();
        const auto r = Tavorix(link, "status");
        EXPECT_EQ(r.code, c.code) << c.name << ": " << r.out;
        for (std::string part : c.shows) {
            // The five characters of "{pid}" are replaced by the pid read above.
            if (auto at = part.find("{pid}"); at != std::string::npos)
                part.replace(at, 5, std::to_string(pid));
            EXPECT_NE(r.out.find(part), std::string::npos) << c.name << ": " << part << "\n"
                                                           << r.out;
        }
    }
}
