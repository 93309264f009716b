/*
 * Watches one folder at a time through inotify. It keeps, for each file name, whether the file is
 * being written, closed or moved in, plus a counter that grows with every event. Watch either
 * keeps the current watch, retries a refused folder once kRetryAfterRefusal has passed, or calls
 * Stop and then Start. Start opens the inotify descriptor and an eventfd, then launches Run, which
 * polls both and drains events under mutex_. Look and Watch also drain on the caller's thread, so
 * their answers include every queued event.
 */
#include "platform/FolderWatch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/Diagnostics.h"
#include "platform/Files.h"
#include "platform/Reachability.h"

namespace platform {
namespace {

// IN_ONLYDIR makes addWatch fail for a path that is not a directory. IN_IGNORED, IN_UNMOUNT and
// IN_Q_OVERFLOW, which Note handles, arrive without being in the mask.
constexpr uint32_t kMask = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM |
                           IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// A folder whose events were refused is tried again after this long (an inotify limit may
// have been freed).
constexpr auto kRetryAfterRefusal = std::chrono::seconds(10);

// Matches by prefix, so "nfs4", "smb3" and "fuse.sshfs" all count.
bool IsNetworkOrFuse(const std::string& type) {
    static const std::array<std::string_view, 9> kTypes{"nfs", "cifs", "smb",       "fuse", "9p",
                                                        "afs", "ceph", "glusterfs", "davfs"};
    for (auto prefix : kTypes)
        if (type.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

bool HasLocalFileEvents(const std::filesystem::path& path, const std::string& mountTable) {
    auto mount = FindMount(std::filesystem::absolute(path), mountTable);
    // A path under no listed mount is taken as local.
    return !mount || !IsNetworkOrFuse(mount->type);
}

FolderWatch::FolderWatch(std::function<void(const std::string&)> onEvent, InotifyCalls calls)
    : onEvent_(std::move(onEvent)), calls_(calls) {}

FolderWatch::~FolderWatch() {
    Stop();
}

bool FolderWatch::Watch(const std::filesystem::path& folder) {
    {
        std::lock_guard lock(mutex_);
        if (watching_) Drain();  // takes in the folder's own removal, if it came
        if (folder == folder_ && watching_) return true;
    }
    // fd_ and refusedAt_ are touched only by Watch, Start and Stop, so they are read here without
    // the lock. If the folder was refused at t, a call at t+3 s returns false without trying, and
    // a call at t+12 s tries again.
    if (folder == folder_ && fd_ < 0 && Clock::now() - refusedAt_ < kRetryAfterRefusal)
        return false;
    // Stop must run before Start, because Start overwrites fd_ and thread_ without closing or
    // joining them.
    Stop();
    Start(folder);
    std::lock_guard lock(mutex_);
    return watching_;
}

void FolderWatch::Start(const std::filesystem::path& folder) {
    folder_ = folder;
    std::string why;
    if (!HasLocalFileEvents(folder, MountTable())) {
        why = "su sistema de ficheros no los da";
    } else if ((fd_ = calls_.init(IN_NONBLOCK | IN_CLOEXEC)) < 0) {
        why = "inotify no disponible";
    } else if (calls_.addWatch(fd_, folder.c_str(), kMask) < 0) {
        why = "no se pudo vigilar (" + std::to_string(errno) + ")";
        ::close(fd_);
        fd_ = -1;
    }
    // fd_ stays negative after any of the three refusals, including the one where the descriptor
    // was closed.
    if (fd_ < 0) {
        // Written once per refusal; the folder is then listed every cycle.
        if (refusedAt_ == Clock::time_point{})
            Diagnostic("Sin eventos de la carpeta " + folder.string() + ": " + why +
                       "; se revisa listándola");
        refusedAt_ = Clock::now();
        return;
    }
    // Clearing refusedAt_ lets the next refusal write its diagnostic again.
    refusedAt_ = {};
    stopFd_ = ::eventfd(0, EFD_CLOEXEC);
    {
        std::lock_guard lock(mutex_);
        watching_ = true;
        seen_.clear();
        // A new watch counts as a change, since nothing before it was seen.
        ++changes_;
    }
    thread_ = std::thread([this] { Run(); });
}

void FolderWatch::Stop() {
    if (thread_.joinable()) {
        uint64_t one = 1;
        // Writing to the eventfd makes it readable, which ends the poll in Run.
        [[maybe_unused]] auto n = ::write(stopFd_, &one, sizeof one);
        thread_.join();
    }
    // Both descriptors are closed only after the join, so Run never polls a closed descriptor.
    for (int* fd : {&fd_, &stopFd_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
    std::lock_guard lock(mutex_);
    watching_ = false;
    seen_.clear();
}

void FolderWatch::Run() {
    for (;;) {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        // A stop request wins over pending events. A poll interrupted by a signal goes round
        // again.
        if (fds[1].revents) return;
        if (!fds[0].revents) continue;
        std::lock_guard lock(mutex_);
        Drain();
        if (!watching_) return;  // the folder went: Watch starts again
    }
}

void FolderWatch::Drain() {
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        // fd_ is non-blocking, so an empty queue ends the loop with read returning -1.
        ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        for (char* p = buffer; p < buffer + n;) {
            auto* event = reinterpret_cast<inotify_event*>(p);
            Note(event->mask, event->len ? std::string(event->name) : std::string());
            // Each record is the header followed by len bytes of NUL-padded name. len is 0 for
            // events on the folder itself.
            p += sizeof(inotify_event) + event->len;
        }
    }
}

void FolderWatch::Note(uint32_t mask, const std::string& name) {
    ++changes_;
    if (mask & IN_Q_OVERFLOW) {
        seen_.clear();  // events were lost: nothing is known any more
        return;
    }
    // These end the watch whatever their name: Run then exits, and the next Watch starts again.
    if (mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
        watching_ = false;
        return;
    }
    // Events without a name, or on subfolders, change no file state, though they still raise
    // changes_.
    if (name.empty() || (mask & IN_ISDIR)) return;
    auto now = Clock::now();
    // Example: a file that is created, written and closed goes to BeingWritten, then BeingWritten
    // with a newer at, then Closed. onEvent_ runs for the create and again for the close.
    if (mask & (IN_DELETE | IN_MOVED_FROM)) {
        seen_.erase(name);
    } else if (mask & IN_MOVED_TO) {
        seen_[name] = {State::MovedIn, now};
    } else if (mask & IN_CLOSE_WRITE) {
        seen_[name] = {State::Closed, now};
    } else if (mask & (IN_CREATE | IN_MODIFY)) {
        seen_[name] = {State::BeingWritten, now};
    }
    // onEvent_ runs on whichever thread drained, with mutex_ held, so it must not call Look,
    // Changes or Watch.
    if ((mask & (IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO)) && onEvent_) onEvent_(name);
}

FolderWatch::Seen FolderWatch::Look(const std::string& name) {
    std::lock_guard lock(mutex_);
    // A stopped or refused watch answers Unknown, as if no event had come.
    if (!watching_) return {};
    Drain();
    auto it = seen_.find(name);
    return it == seen_.end() ? Seen{} : it->second;
}

uint64_t FolderWatch::Changes() {
    std::lock_guard lock(mutex_);
    return changes_;
}

}  // namespace platform
