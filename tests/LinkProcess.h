#pragma once
// A whole link installation in temporary folders: the simulator, a settings store pointing
// at it, requests and responses folders, and the real `Tavorix --headless` process.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "link/config/Class_RegWinTavorix5.h"
#include "tests/SimProcess.h"

namespace testutil {

class LinkSetup {
  public:
    explicit LinkSetup(std::vector<std::string> simArgs = {}) : sim(std::move(simArgs)) {
        std::filesystem::create_directories(In());
        std::filesystem::create_directories(Out());
        std::filesystem::create_directories(home / "run");
        std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
        TRegWinTavorix5 config(Store());
        config.SetIP(sim.Host());
        config.SetCredenciales("admin", "admin");
        config.SetDirPeticiones(In().string());
        config.SetDirRespuestas(Out().string());
        config.SetNombreTerminal("TILL1");
        testutil::Require(config.Save(), "saving the settings");
    }
    ~LinkSetup() { StopLink(); }

    platform::SettingsStore Store() const {
        return platform::SettingsStore(home / ".config/VXR/Tavorix5.ini");
    }
    std::filesystem::path In() const { return home.path() / "pos/in"; }
    std::filesystem::path Out() const { return home.path() / "pos/out"; }

    // Starts `Tavorix --headless`, or the program with `args` (the windows program runs on
    // the offscreen platform, or on the X server of DISPLAY after UsarX11()).
    void StartLink(std::vector<std::string> args = {"--headless"}) {
        pid_ = SpawnLink(home / "link.log", std::move(args));
    }
    void UsarX11() { x11_ = true; }
    // One more NAME=VALUE in the environment of the programs started from now on.
    void AddEnv(std::string assignment) { extraEnv_.push_back(std::move(assignment)); }
    std::string LinkLog() const { return ReadFile(home / "link.log"); }
    // What a run of the program that ended left: its exit code and standard error.
    struct Ended {
        int code;
        std::string err;
    };
    // Starts one more `Tavorix --headless` with this installation's environment and waits for
    // it to end; nothing when it still runs after the limit (it is then stopped).
    std::optional<Ended> RunAnotherLink(std::chrono::milliseconds limit = std::chrono::seconds(15),
                                        std::vector<std::string> args = {"--headless"}) {
        auto log = home / "another-link.log";
        std::filesystem::remove(log);
        pid_t pid = SpawnLink(log, std::move(args));
        int status = 0;
        bool ended = WaitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit);
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return std::nullopt;
        }
        return Ended{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(log)};
    }
    // Stops the link with a signal (SIGTERM: clean stop; SIGKILL: a crash).
    void StopLink(int signal = SIGTERM) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    // Sends a signal without waiting; WaitExit then waits for the program to end by itself.
    void Signal(int signal) const {
        if (pid_ > 0) ::kill(pid_, signal);
    }
    bool WaitExit(std::chrono::milliseconds limit) {
        int status = 0;
        if (pid_ <= 0) return true;
        if (!WaitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, limit))
            return false;
        pid_ = -1;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }
    // The exit status of the run WaitExit saw end (-1 when a signal ended it).
    int ExitCode() const { return exitCode_; }
    pid_t LinkPid() const { return pid_; }
    bool LinkRunning() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

    // Writes a request as the POS does (whole file, then visible).
    void Request(const std::string& name, const std::string& content) {
        WriteFile(home / ("tmp-" + name), content);
        std::filesystem::rename(home / ("tmp-" + name), In() / name);
    }
    // Waits until `file` exists in the responses folder; false after the limit.
    bool WaitFor(const std::string& file,
                 std::chrono::milliseconds limit = std::chrono::seconds(15)) const {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (std::filesystem::exists(Out() / file)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Waits until the link has made `calls` more device calls, so that a check of "nothing
    // happened" comes after the link has really been through its cycles, however slow the
    // machine is.
    bool WaitCalls(long calls = 20, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
        long target = sim.CallCount() + calls;
        return WaitUntil([&] { return sim.CallCount() >= target; }, limit);
    }
    std::string Reply(const std::string& file) const { return ReadFile(Out() / file); }
    std::set<std::string> OutFiles() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Out()))
            names.insert(e.path().filename().string());
        return names;
    }

    TempDir home;
    SimProcess sim;

  private:
    // Starts the program with standard error appended to `log`.
    pid_t SpawnLink(const std::filesystem::path& log, std::vector<std::string> args) {
        std::vector<std::string> env{
            "HOME=" + home.path().string(), "XDG_RUNTIME_DIR=" + (home / "run").string(),
            "PATH=/usr/bin:/bin",           "LANG=C.UTF-8",
            "QT_QPA_PLATFORM=offscreen",    "QTWEBENGINE_DISABLE_SANDBOX=1"};
        if (const char* pantalla = std::getenv("DISPLAY"); x11_ && pantalla) {
            env[4] = "QT_QPA_PLATFORM=xcb";
            env.push_back("DISPLAY=" + std::string(pantalla));
        }
        env.insert(env.end(), extraEnv_.begin(), extraEnv_.end());
        for (const char* name : {"TSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = std::getenv(name))
                env.push_back(name + ("=" + std::string(value)));
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        args.insert(args.begin(), TAVORIX_BIN);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        pid_t pid = -1;
        posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    pid_t pid_ = -1;
    bool x11_ = false;
    std::vector<std::string> extraEnv_;
    int exitCode_ = -1;
};

}  // namespace testutil
