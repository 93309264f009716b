// tavorix-device-sim: a Tavorix cash machine's web service and pages over HTTPS, steerable
// for tests and demos.
#include <csignal>
#include <fstream>
#include <iostream>
#include <thread>

#include "BuildVersion.h"
#include "DeviceModel.h"
#include "SimTls.h"
#include "WebService.h"

namespace {

// PrintHelp prints this text and then one line per entry of sim::kOperations, so the text ends on
// the heading of that list.
const char* kHelp =
    R"(tavorix-device-sim: simulates a Tavorix cash machine for the link program and for POS
integrators: the device web service (https://HOST:PORT/Tavorix3WS/index.php?operation=...),
the device pages (https://HOST:PORT/Tavorix3Web/index.html#/splash ...) and a control API.

usage: tavorix-device-sim [options]
  --host ADDR        address to listen on (default 127.0.0.1; the control API has no login,
                     so keep it on loopback unless the network is yours)
  --port N           port (default 8443; 0 picks a free one)
  --port-file FILE   write the port in use to FILE once listening
  --cert PEM --key PEM   TLS certificate and key (default: self-signed, made at start)
  --legacy-tls       speak only TLS 1.0 and 1.1, like an old machine
  --mode MODE        normal (customers act when told), instant (every operation ends at its
                     first poll) or demo (a customer pays 3 seconds after a sale starts)
  --scenario FILE    JSON scenario applied at start (same keys as the control API)
  --request-log N    keep the last N web-service requests for GET /control/requests
                     (default 10000)
  --version          the version and the commit it was built from
  --help             this text

Users: admin/admin (every permission) and cajero/cajero (sales only). The machine checks
the user's permission for each operation type (-4), refuses a payment above its payment
limit or that its recyclers cannot make exactly (-5), gives change one piece at a time
(device state 4 while busy, 11 while a bill waits at the exit) and queues a closing report
(type 35) for the terminal after each closing.

Control API (JSON, same server):
  GET  /control/state         levels, operations, batches, alerts, reports, users
  GET  /control/requests      every web-service request received (operation, params)
  DELETE /control/requests    forget them
  GET  /control/stats         {"tls_handshakes":N,"requests":M}
  POST /control/reset         back to the initial machine, no faults
  POST /control/mode          {"mode":"instant"}
  POST /control/customer      next customer: {"pays":2000,"after_ms":0} or
                              {"inserts":[{"after_ms":0,"amount":500}],"cancel_after_ms":N}
  POST /control/insert        {"amount":500} into the running operation
  POST /control/finish-operation | cancel-operation   {}
  POST /control/batch-transfer  the closing moves the recyclers' excess into the cassettes
  POST /control/batch-withdraw  the closing empties the cassettes
  POST /control/finish-batch    the closing empties the cassettes and ends
  POST /control/adjust-levels   level adjustment on the machine's screen (report type 1000)
  POST /control/payout        {"step_ms":250}  time to give one piece of change
  POST /control/rounding      {"step":5,"favour_customer":true}
  POST /control/change        {"limit":N}  most change the machine can give (-1: no limit)
  POST /control/pending       an operation made on the machine's screen, waiting for import:
                              {"type":4,"total":1000,"totalin":2000,"totalout":-1000,"posid":"","manual":true}
  POST /control/running       an operation running on the machine's screen: {"type":4,"total":500,"posid":"X"}
  POST /control/alerts        [{"Source":3,"Type":0}, ...]   (replaces the list)
  POST /control/reports       [{"ReportType":1,"PosId":"TILL","Contents":"..."}]
  POST /control/users         [{"Name":"u","Password":"p","Permissions":"0101..."}]
  POST /control/diagnosis     {"WithError":true}
  POST /control/params        {"versionSistema":"3.4","redondeoFaltaMonedasBeneficiado":1,
                               "payLimit":100000}
  POST /control/levels        [{"value":200,"bill":false,"recycler":10,"cassette":0,"deposit":40}]
  POST /control/faults        {"operation":"askOperation","kind":"stateI","times":3}
                              kinds: http500 empty invalidJson wrongType code(+code,data) delay(+ms)
                              hold close roundNull stateI billState11; times -1 = always;
                              hold: the answer waits for POST /control/release;
                              late(+ms): the operation is done, its answer comes ms later;
                              otherData(+data): the operation is done, answered with that data
  POST /control/release       lets one held answer go: the one held now, or the next one
  DELETE /control/faults      remove every fault
A POST with no body counts as {}.

For tests of a browser that must stay on the device (not pages of the machine):
  GET  /Tavorix3Web/exits.html?way=WAY&to=URL   a page that tries to leave for URL once loaded;
                              WAY: href link form open meta iframe fetch redirect,
                              again (href 30 times, 20 ms apart)
  GET  /Tavorix3Web/redirect?to=URL             answers 302 to URL

Web-service operations:
)";

// Defaults used when an option is not given. An empty cert and key mean a self-signed identity is
// made at start, and a port of 0 lets Bind pick one.
struct Options {
    std::string host = "127.0.0.1";
    int port = 8443;
    std::string portFile, cert, key, scenario;
    sim::Mode mode = sim::Mode::Normal;
    bool legacyTls = false;
    size_t requestLog = sim::WebService::kDefaultRequestLog;
};

void PrintHelp() {
    std::cout << kHelp;
    for (const auto& op : sim::kOperations) std::cout << "  " << op << '\n';
}

// The check is on the text only. Any address starting "127." counts, so the whole 127.x.x.x range
// does, but any other spelling of the IPv6 loopback besides "::1" does not. A miss only brings the
// warning in main; it never stops the start.
bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// Errors come back as exceptions, never as false. std::invalid_argument is thrown for an unknown
// option or a missing value, and std::stoi or std::stoul throw on a non-numeric value. main prints
// the message and exits with 2. --help and --version exit 0 as soon as they are met, so options
// after them are not checked.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i past the value, so "--port 0" consumes both words and "0" is not read as an
        // option. The check comes first, so a trailing "--port" throws instead of reading past
        // argv.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            PrintHelp();
            std::exit(0);
        } else if (a == "--version") {
            std::cout << "tavorix-device-sim " << TavorixVersionText() << '\n';
            std::exit(0);
        } else if (a == "--host") {
            o.host = value();
        } else if (a == "--port") {
            // std::stoi stops at the first non-digit, so "8443x" gives 8443. The number is not
            // range-checked here and goes to Bind as it is.
            o.port = std::stoi(value());
        } else if (a == "--port-file") {
            o.portFile = value();
        } else if (a == "--cert") {
            o.cert = value();
        } else if (a == "--key") {
            o.key = value();
        } else if (a == "--mode") {
            o.mode = sim::ParseMode(value());
        } else if (a == "--legacy-tls") {
            o.legacyTls = true;
        } else if (a == "--scenario") {
            o.scenario = value();
        } else if (a == "--request-log") {
            o.requestLog = std::stoul(value());
        } else {
            throw std::invalid_argument("unknown option " + a + " (see --help)");
        }
    }
    // A certificate without its key, or a key without its certificate, is refused. Giving both or
    // neither passes.
    if (o.cert.empty() != o.key.empty())
        throw std::invalid_argument("--cert and --key go together");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    try {
        Parse(argc, argv, o);
    } catch (const std::exception& e) {
        std::cerr << "tavorix-device-sim: " << e.what() << '\n';
        // Exit codes: 2 for bad options or a bad scenario, 1 when TLS or the listening socket
        // cannot be set up, and 0 after a normal stop.
        return 2;
    }
    sim::TlsIdentity tls;
    bool tlsOk =
        o.cert.empty() ? sim::GenerateSelfSigned(tls) : sim::LoadFromFiles(tls, o.cert, o.key);
    if (!tlsOk) {
        std::cerr << "tavorix-device-sim: cannot "
                  << (o.cert.empty() ? "make a certificate" : "read " + o.cert + " / " + o.key)
                  << '\n';
        return 1;
    }
    // Signals are taken by a thread of their own, which stops the server cleanly.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a client that has already closed its connection then gives a write error instead
    // of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    // The service keeps a reference to the model, so the model is declared first and is destroyed
    // after the service.
    sim::DeviceModel model(o.mode);
    sim::WebService service(model, tls, o.legacyTls, o.requestLog);
    // The scenario is applied before Bind, so even the first request sees its mode and faults. A
    // file that cannot be read or parsed ends the program with 2.
    if (!o.scenario.empty()) {
        try {
            std::ifstream in(o.scenario);
            if (!in) throw std::runtime_error("cannot read " + o.scenario);
            service.ApplyScenario(sim::Json::parse(in));
        } catch (const std::exception& e) {
            std::cerr << "tavorix-device-sim: scenario: " << e.what() << '\n';
            return 2;
        }
    }
    if (!IsLoopback(o.host))
        std::cerr << "tavorix-device-sim: warning: listening on " << o.host
                  << ", beyond this computer; the control API has no login and anyone who "
                     "reaches it can steer the machine\n";
    // The port actually bound is used from here on, because with --port 0 it differs from o.port.
    int port = service.Bind(o.host, o.port);
    if (port < 0) {
        std::cerr << "tavorix-device-sim: cannot listen on " << o.host << ':' << o.port
                  << " (in use, or not an address of this computer)\n";
        return 1;
    }
    // std::endl flushes, so a parent process reading stdout gets the address and pin as soon as
    // the server is ready.
    std::cout << "tavorix-device-sim listening on https://" << o.host << ':' << port << " (mode "
              << (o.mode == sim::Mode::Normal    ? "normal"
                  : o.mode == sim::Mode::Instant ? "instant"
                                                 : "demo")
              << ")\n"
              << "device pages: https://" << o.host << ':' << port
              << "/Tavorix3Web/index.html#/splash\n"
              << "public key pin (sha256): " << sim::PublicKeyPin(tls) << std::endl;
    // The port is written to a side file and then renamed over the target. On POSIX the rename
    // replaces it in one step, so a process polling the port file never reads a half-written
    // number.
    if (!o.portFile.empty()) {
        std::ofstream(o.portFile + ".tmp") << port << '\n';
        std::rename((o.portFile + ".tmp").c_str(), o.portFile.c_str());
    }
    // Captures signals and service by reference. Both outlive the thread, because it is joined
    // before main returns.
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&signals, &sig);
        service.Stop();
    });
    // Blocks here until Stop, called from the waiter after a signal, or until the server ends by
    // itself.
    service.Listen();
    // When Listen returned without a signal, the waiter is still blocked in sigwait. SIGTERM is
    // blocked in that thread, so sigwait takes it and the thread ends, which lets join return.
    pthread_kill(waiter.native_handle(), SIGTERM);  // if the server ended by itself
    waiter.join();
    return 0;
}
