#pragma once
// Tells at once when files arrive in a folder, and which names are still being written, from
// the kernel's file events (inotify). Where there are none (a network or FUSE file system, no
// inotify instance or watch to be had) it says so, and the caller lists the folder instead.
#include <sys/inotify.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

// The two calls that may fail for lack of resources; tests replace them with failing ones.
struct InotifyCalls {
    int (*init)(int flags) = ::inotify_init1;
    int (*addWatch)(int fd, const char* path, uint32_t mask) = ::inotify_add_watch;
};

// True when the file system holding `path` (by its type in a /proc/mounts table) delivers the
// events of changes made by other machines or processes behind it: false for network and FUSE
// file systems.
bool HasLocalFileEvents(const std::filesystem::path& path, const std::string& mountTable);

class FolderWatch {
  public:
    using Clock = std::chrono::steady_clock;
    enum class State {
        Unknown,       // no event for the name since the watch began
        BeingWritten,  // created or modified, not closed since
        Closed,        // closed after writing, at `at`
        MovedIn,       // renamed into the folder: whole
    };
    struct Seen {
        State state = State::Unknown;
        Clock::time_point at{};  // of the last event for the name
    };

    // `onEvent` runs on the watch's own thread for every name created, closed after writing
    // or renamed in.
    explicit FolderWatch(std::function<void(const std::string& name)> onEvent,
                         InotifyCalls calls = {});
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Watches `folder` instead of any other; false when its events cannot be had (then the
    // folder must be listed). Cheap when it is watched already.
    bool Watch(const std::filesystem::path& folder);
    // What the events said of `name`, counting every event the kernel has queued until now.
    Seen Look(const std::string& name);
    // Grows with every event and every new watch: while it stays the same, nothing arrived in
    // or left the folder (as far as Watch last drained the events).
    uint64_t Changes();

  private:
    void Start(const std::filesystem::path& folder);
    void Stop();
    void Run();
    void Drain();  // with mutex_ held
    void Note(uint32_t mask, const std::string& name);

    std::function<void(const std::string&)> onEvent_;
    InotifyCalls calls_;
    std::filesystem::path folder_;   // the folder watched, or last refused
    Clock::time_point refusedAt_{};  // when events were last refused for folder_
    bool watching_ = false;          // guarded by mutex_
    int fd_ = -1;
    int stopFd_ = -1;
    std::map<std::string, Seen> seen_;  // guarded by mutex_
    uint64_t changes_ = 0;              // guarded by mutex_
    std::mutex mutex_;
    std::thread thread_;
};

}  // namespace platform
