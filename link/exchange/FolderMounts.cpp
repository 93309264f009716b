/*
 * Decides whether every mount point the responses folder depends on is mounted. Mounted resolves
 * the folder's path and gathers two sets of points: those remembered in the memory file, read once
 * by Load, and those fstab configures, cached by Configured. It refuses on the first point in
 * sorted order that holds the path but is not mounted. When none is missing, Remember records the
 * mount actually under the folder and rewrites the whole memory file. SetMemory drops the loaded
 * set, so the next call reads the new file.
 */
#include "link/exchange/FolderMounts.h"

#include <sys/stat.h>

#include <sstream>

#include "common/RegistroEnCurso.h"
#include "link/exchange/QueueGuards.h"
#include "platform/Diagnostics.h"
#include "platform/Files.h"
#include "platform/Reachability.h"

namespace {

constexpr size_t kMaxMemoria = 64 * 1024;

// True when point equals path or is a whole-component prefix of it: "/mnt/a" holds "/mnt/a/x" but
// not "/mnt/ab", and "/" holds every longer path.
bool Holds(const std::string& point, const std::string& path) {
    return path == point || (path.size() > point.size() && path.rfind(point, 0) == 0 &&
                             (point == "/" || path[point.size()] == '/'));
}

}  // namespace

void FolderMounts::SetMemory(std::filesystem::path memory) {
    memory_ = std::move(memory);
    loaded_ = false;
    seen_.clear();
}

void FolderMounts::Load() {
    if (loaded_) return;
    loaded_ = true;
    std::istringstream lines(platform::ReadWholeFile(memory_, kMaxMemoria).value_or(""));
    std::string line;
    while (std::getline(lines, line))
        if (auto point = DesescaparNombre(line); point && !point->empty()) seen_.insert(*point);
}

void FolderMounts::Remember(const std::string& point) {
    // A point already known changes nothing, so the file is written only when the set grows.
    if (!seen_.insert(point).second) return;
    std::string text;
    for (const auto& p : seen_) text += EscaparNombre(p) + "\n";
    std::error_code ec;
    std::filesystem::create_directories(memory_.parent_path(), ec);
    bool written = platform::WriteDurably(memory_, text);
    if (!written && !unwritable_)
        platform::Diagnostic(
            "No se pudo anotar el punto de montaje de la carpeta de respuestas en " +
            memory_.string());
    // This is cleared after a successful write, so a later failure is reported again.
    unwritable_ = !written;
}

const std::set<std::string>& FolderMounts::Configured() {
    struct stat st {};
    std::pair<int64_t, int64_t> stamp{-1, -1};
    if (::stat(platform::kFsTabPath, &st) == 0)
        stamp = {int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, st.st_size};
    if (stamp == fsTabStamp_) return configured_;
    fsTabStamp_ = stamp;
    configured_.clear();
    for (const auto& p : platform::ConfiguredMountPoints(platform::FsTab()))
        configured_.insert(p.string());
    return configured_;
}

bool FolderMounts::Mounted(const std::filesystem::path& folder) {
    if (folder.empty()) return true;
    Load();
    std::error_code ec;
    const auto path = std::filesystem::weakly_canonical(std::filesystem::absolute(folder), ec);
    if (ec) return true;  // nothing known about it: as before, its existence decides
    const std::string text = path.string();
    const std::string table = platform::MountTable();
    std::set<std::string> needed(seen_.begin(), seen_.end());
    needed.insert(Configured().begin(), Configured().end());
    for (const auto& point : needed) {
        if (!Holds(point, text) || platform::IsMountPoint(point, table)) continue;
        // A line is written only when the missing point changes, so a long outage logs once.
        if (missing_ != point)
            platform::Diagnostic("La carpeta de respuestas " + text +
                                 " depende del punto de montaje " + point +
                                 ", que no está montado: las respuestas esperan en la cola hasta "
                                 "que se monte");
        missing_ = point;
        return false;
    }
    if (!missing_.empty())
        platform::Diagnostic("El punto de montaje " + missing_ +
                             " de la carpeta de respuestas está montado de nuevo");
    missing_.clear();
    if (std::filesystem::is_directory(path, ec))
        if (auto mount = platform::FindMount(path, table); mount && mount->point != "/")
            Remember(mount->point);
    return true;
}
