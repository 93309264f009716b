/*
 * Finds the separately built windows program relative to this executable and replaces the current
 * process with it, keeping argv. Both failure paths print a message and end with code 69.
 */
#include "link/HandOver.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace {
constexpr const char* kDesktopName = "tavorix-desktop";
constexpr int kExitUnavailable = 69;  // the windows program is not installed
}  // namespace

std::optional<std::filesystem::path> DesktopProgram(const std::filesystem::path& self) {
    const auto folder = self.parent_path();
    // The installed layout is tried before the build-tree one; from /usr/bin/Tavorix the first
    // candidate normalises to /usr/libexec/tavorix/tavorix-desktop.
    for (const auto& candidate :
         {folder / ".." / "libexec" / "tavorix" / kDesktopName, folder / kDesktopName}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate.lexically_normal();
    }
    return std::nullopt;
}

int HandOverToDesktop(char** argv) {
    std::error_code ec;
    // The real file of the running program, so a start through PATH or a symlink still finds its
    // neighbours.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto program = ec ? std::nullopt : DesktopProgram(self);
    if (!program) {
        std::cerr << "Tavorix: the program with windows (" << kDesktopName
                  << ") is not installed; install the package tavorix-desktop, or run the link "
                     "without windows (Tavorix --headless)\n";
        return kExitUnavailable;
    }
    ::execv(program->c_str(), argv);
    std::cerr << "Tavorix: " << program->string() << " cannot be started: " << std::strerror(errno)
              << '\n';
    return kExitUnavailable;
}
