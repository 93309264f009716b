#pragma once
// Starts the device simulator as a real process on a free loopback port, and a small HTTPS
// client (libcurl, one kept-alive connection) to talk to it.
#include <curl/curl.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/TestUtil.h"

extern char** environ;

namespace testutil {

class SimProcess {
  public:
    explicit SimProcess(std::vector<std::string> extraArgs = {}) {
        auto portFile = dir_ / "port";
        std::vector<std::string> args{TAVORIX_SIM_BIN, "--port", "0", "--port-file",
                                      portFile.string()};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (dir_ / "out.log").c_str(),
                                         O_WRONLY | O_CREAT, 0644);
        int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) throw std::runtime_error("cannot start the simulator");
        for (int i = 0; i < 200 && port_ == 0; ++i) {
            std::ifstream in(portFile);
            if (!(in >> port_)) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        if (port_ == 0) throw std::runtime_error("the simulator did not start");
    }
    ~SimProcess() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    int Port() const { return port_; }
    std::string Base() const { return "https://127.0.0.1:" + std::to_string(port_); }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    pid_t Pid() const { return pid_; }
    // The public-key pin the simulator printed at start.
    std::string Pin() const {
        std::string out = ReadFile(dir_ / "out.log");
        const std::string marca = "public key pin (sha256): ";
        auto p = out.find(marca);
        return p == std::string::npos
                   ? ""
                   : out.substr(p + marca.size(), out.find('\n', p) - p - marca.size());
    }
    // Sends one control call; returns the answer body.
    nlohmann::json Control(const std::string& verb,
                           const nlohmann::json& body = nlohmann::json::object()) const;
    nlohmann::json Requests(const std::string& operation = "") const;
    // The machine as the simulator holds it (levels, operations, batches...).
    nlohmann::json State() const;
    long Handshakes() const;
    // Web-service calls served since start (the link makes at least one every cycle).
    long CallCount() const;

  private:
    TempDir dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

struct [[nodiscard]] HttpResult {
    CURLcode curl = CURLE_OK;
    long status = 0;
    std::string headers;  // as received, lower-cased
    std::string body;
    nlohmann::json Json() const { return nlohmann::json::parse(body); }
};

// One kept-alive HTTPS connection, certificate not verified (the simulator's is self-signed).
class HttpsClient {
  public:
    HttpsClient() : curl_(curl_easy_init()) {}
    ~HttpsClient() { curl_easy_cleanup(curl_); }
    HttpsClient(const HttpsClient&) = delete;
    HttpsClient& operator=(const HttpsClient&) = delete;

    HttpResult Request(const std::string& url, const std::string& method = "GET",
                       const std::string& body = {}) {
        HttpResult r;
        curl_easy_reset(curl_);
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl_, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, 10000L);
        curl_easy_setopt(curl_, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
        curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, method.c_str());
        if (method == "POST") curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(
            curl_, CURLOPT_WRITEFUNCTION, +[](char* p, size_t s, size_t n, void* out) {
                static_cast<std::string*>(out)->append(p, s * n);
                return s * n;
            });
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &r.body);
        curl_easy_setopt(
            curl_, CURLOPT_HEADERFUNCTION, +[](char* p, size_t s, size_t n, void* out) {
                for (size_t i = 0; i < s * n; ++i)
                    *static_cast<std::string*>(out) += static_cast<char>(std::tolower(p[i]));
                return s * n;
            });
        curl_easy_setopt(curl_, CURLOPT_HEADERDATA, &r.headers);
        r.curl = curl_easy_perform(curl_);
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &r.status);
        return r;
    }

  private:
    CURL* curl_;
};

// Percent-encodes a query value.
inline std::string Encode(const std::string& v) {
    std::string out;
    for (unsigned char c : v) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

inline nlohmann::json SimProcess::Control(const std::string& verb,
                                          const nlohmann::json& body) const {
    HttpsClient c;
    auto r = c.Request(Base() + "/control/" + verb, "POST", body.dump());
    if (r.status != 200) throw std::runtime_error("control " + verb + ": " + r.body);
    return r.Json();
}

// The recorded web-service requests, all or those of one operation.
inline nlohmann::json SimProcess::Requests(const std::string& operation) const {
    HttpsClient c;
    auto all = c.Request(Base() + "/control/requests").Json();
    if (operation.empty()) return all;
    nlohmann::json some = nlohmann::json::array();
    for (const auto& r : all)
        if (r["operation"] == operation) some.push_back(r);
    return some;
}

inline nlohmann::json SimProcess::State() const {
    HttpsClient c;
    return c.Request(Base() + "/control/state").Json();
}

inline long SimProcess::Handshakes() const {
    HttpsClient c;
    return c.Request(Base() + "/control/stats").Json()["tls_handshakes"].get<long>();
}

inline long SimProcess::CallCount() const {
    HttpsClient c;
    return c.Request(Base() + "/control/stats").Json()["requests"].get<long>();
}

// The simulator holds back its next answer to `operation` until Release(): the caller's call
// stays under way on the device's side. A watchdog lets the answer go after `limit` should the
// test's own thread be stuck in that call (a call made on the thread that was to release it),
// so that the test fails instead of hanging; ReleasedByWatchdog() then says so.
class HeldAnswer {
  public:
    HeldAnswer(const SimProcess& sim, const std::string& operation,
               std::chrono::seconds limit = std::chrono::seconds(30))
        : sim_(sim) {
        sim_.Control("faults", {{"operation", operation}, {"kind", "hold"}, {"times", 1}});
        watchdog_ = std::thread([this, limit] {
            std::unique_lock lock(mutex_);
            if (!wake_.wait_for(lock, limit, [this] { return released_; })) {
                released_ = byWatchdog_ = true;
                lock.unlock();
                sim_.Control("release");
            }
        });
    }
    ~HeldAnswer() {
        Release();
        watchdog_.join();
    }
    HeldAnswer(const HeldAnswer&) = delete;
    HeldAnswer& operator=(const HeldAnswer&) = delete;

    void Release() {
        {
            std::lock_guard lock(mutex_);
            if (released_) return;
            released_ = true;
        }
        wake_.notify_all();
        sim_.Control("release");
    }
    bool ReleasedByWatchdog() const {
        std::lock_guard lock(mutex_);
        return byWatchdog_;
    }

  private:
    const SimProcess& sim_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
    bool byWatchdog_ = false;
    std::thread watchdog_;
};

}  // namespace testutil
