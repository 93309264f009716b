/*
 * Builds a throwaway CUPS installation in a TempDir, with private state, spool and log folders,
 * system backends linked in, and a `capture` backend script. It starts cupsd on a Unix socket,
 * points CUPS_SERVER at it, and creates two queues with lpadmin. The destructor terminates cupsd
 * and clears CUPS_SERVER. Tests print, call WaitForJobs, then read Raw or Pdf.
 */
#pragma once
// A private CUPS server for tests: cupsd from a temporary folder on a Unix socket, a raw
// receipt queue whose jobs land in a file byte for byte, and a picture queue that prints to
// a PDF file. CUPS_SERVER points this process (and lpadmin, lpstat) at it.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "tests/TestUtil.h"

extern char** environ;

namespace testutil {

class CupsServer {
  public:
    CupsServer() {
        const auto& d = dir_.path();
        std::filesystem::permissions(d, std::filesystem::perms::all &
                                            ~std::filesystem::perms::others_write &
                                            ~std::filesystem::perms::group_write);
        for (auto sub : {"bin/backend", "state", "cache", "spool", "tmp", "log", "out"})
            std::filesystem::create_directories(d / sub);
        // `out` is opened to every user so the backends can write there, whatever user they run
        // as.
        std::filesystem::permissions(d / "out", std::filesystem::perms::all);
        // The helper programs are linked from the system CUPS; only `bin/backend` is a real
        // folder, so `capture` can sit beside the system backends.
        for (auto x : {"cgi-bin", "daemon", "driver", "filter", "monitor", "notifier"})
            std::filesystem::create_symlink(std::filesystem::path("/usr/lib/cups") / x,
                                            d / "bin" / x);
        for (const auto& b : std::filesystem::directory_iterator("/usr/lib/cups/backend"))
            std::filesystem::create_symlink(b.path(), d / "bin/backend" / b.path().filename());
        // Run with no arguments, the script lists itself as a device. Otherwise it copies the job
        // file (argument six), or standard input, to the path after `capture:` in the device URI.
        // It writes a .tmp file first and renames it, so a reader never sees a partial file.
        WriteFile(d / "bin/backend/capture",
                  "#!/bin/sh\n"
                  "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture to file\"'; "
                  "exit 0; fi\n"
                  "out=${DEVICE_URI#capture:}\n"
                  "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.tmp\"; else cat > \"$out.tmp\"; fi\n"
                  "mv \"$out.tmp\" \"$out\"\n");
        // The backend must be executable; owner_all makes it so for the owner alone.
        std::filesystem::permissions(d / "bin/backend/capture", std::filesystem::perms::owner_all);
        WriteFile(d / "cupsd.conf", "Listen " + Socket() +
                                        "\nLogLevel warn\nWebInterface No\n<Location />\n  Order "
                                        "allow,deny\n  Allow all\n</Location>\n");
        WriteFile(
            d / "cups-files.conf",
            "ServerRoot " + d.string() + "\nServerBin " + (d / "bin").string() + "\nStateDir " +
                (d / "state").string() + "\nCacheDir " + (d / "cache").string() + "\nRequestRoot " +
                (d / "spool").string() + "\nTempDir " + (d / "tmp").string() + "\nAccessLog " +
                (d / "log/access_log").string() + "\nErrorLog " + (d / "log/error_log").string() +
                "\nPageLog " + (d / "log/page_log").string() + "\nFileDevice Yes\n");
        // `-f` keeps cupsd in the foreground, so pid_ is the daemon itself and the destructor can
        // wait for it. `-c` and `-s` name the two configuration files.
        std::string cupsd = "/usr/sbin/cupsd", f = "-f", c = "-c",
                    conf = (d / "cupsd.conf").string(), s = "-s",
                    files = (d / "cups-files.conf").string();
        char* argv[] = {cupsd.data(), f.data(),     c.data(), conf.data(),
                        s.data(),     files.data(), nullptr};
        if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv, environ) != 0)
            throw std::runtime_error("cannot start cupsd");
        setenv("CUPS_SERVER", Socket().c_str(), 1);
        // Waits at most about 2 seconds (200 × 10 ms) for the socket; if it never appears, the
        // lpadmin calls below fail and throw.
        for (int i = 0; i < 200 && !std::filesystem::exists(Socket()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Given no model, this is a raw queue, so `capture` receives the job bytes unchanged.
        Run("/usr/sbin/lpadmin -p Receipt_Printer -D 'Receipt Printer' -v capture:" +
            Raw().string() + " -E");
        Run("/usr/sbin/lpadmin -p Picture -D 'Office Printer' -v file://" + Pdf().string() +
            " -m lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd -E");
        // Picture becomes the default destination for jobs that name no printer.
        Run("/usr/sbin/lpadmin -d Picture");
    }
    ~CupsServer() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        unsetenv("CUPS_SERVER");
    }
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    std::string Socket() const { return (dir_.path() / "cups.sock").string(); }
    std::filesystem::path Raw() const { return dir_.path() / "out/raw.bin"; }
    std::filesystem::path Pdf() const { return dir_.path() / "out/page.pdf"; }
    std::filesystem::path Dir() const { return dir_.path(); }

    // Waits until CUPS has no job left to complete.
    void WaitForJobs() const {
        // Polls for up to 30 seconds (600 × 50 ms) and returns quietly if jobs still remain then.
        for (int i = 0; i < 600; ++i) {
            if (Output("/usr/bin/lpstat -W not-completed -o").empty()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    std::string Output(const std::string& command) const {
        // The command's standard output goes to a file in the temporary folder, which is read back
        // after `system` returns; standard error is dropped.
        auto out = dir_.path() / "cmd.out";
        // Its output is the answer; its exit status says nothing more (an empty queue is 0 or 1).
        const int status = std::system((command + " >" + out.string() + " 2>/dev/null").c_str());
        static_cast<void>(status);
        return ReadFile(out);
    }

  private:
    void Run(const std::string& command) {
        // Any non-zero shell status, including a missing program, throws with the command's text.
        if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
            throw std::runtime_error("failed: " + command);
    }
    TempDir dir_;
    pid_t pid_ = -1;
};

}  // namespace testutil
