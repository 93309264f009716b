#pragma once
// Which listed requests are whole, and waking the worker as soon as one arrives.
//
// Where the folder gives file events, a request renamed into the folder is taken at once; one
// written in place is taken once it has been closed and left alone for the settle time; one
// still open for writing waits. Where it gives none (network or FUSE file systems, inotify
// refused), a request is taken once its size and modification time have not changed for the
// settle time. A writer that closes the file and opens it again is thus protected only for
// pauses shorter than the settle time.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/BE_FicheroTavorix.h"
#include "platform/FolderWatch.h"

class RequestArrival {
  public:
    using Clock = std::chrono::steady_clock;
    using Lista = std::vector<std::shared_ptr<TBEFicheroTavorix>>;

    // `wake` runs on the watch's thread when a file may have arrived; `wakeCancel` when the
    // cancel file appeared.
    RequestArrival(std::function<void()> wake, std::function<void()> wakeCancel,
                   std::chrono::milliseconds settle, platform::InotifyCalls calls = {});

    // Watches the requests folder from now on: called at start, before anything that may take
    // a while, so that a request being written meanwhile is known to be open when it is first
    // listed. A file written before the watch began cannot be told from a whole one by events;
    // the settle rule applies to it.
    void Watch(const std::filesystem::path& folder);
    // Watches the requests folder (cheap when watched already) and tells whether it must be
    // listed now: always without events; with them, only when something happened in it since
    // the last listing, that listing left requests behind, or a while has passed.
    bool MustList(const std::filesystem::path& folder);
    // The listed requests that are whole, in the listing's order.
    Lista Whole(Lista listed);

  private:
    struct Signature {
        uintmax_t size = 0;
        int64_t mtimeNs = 0;
        uint64_t inode = 0;
        bool operator==(const Signature&) const = default;
    };
    struct Settling {
        Signature signature;
        Clock::time_point since;
    };
    bool IsWhole(const TBEFicheroTavorix& fichero, Clock::time_point now);
    bool HasSettled(const std::string& name, const std::filesystem::path& path,
                    Clock::time_point now);

    const std::chrono::milliseconds settle_;
    bool events_ = false;
    // The last listing: the folder, the watch's changes counted before it, when, and whether it
    // found requests.
    std::filesystem::path listedFolder_;
    uint64_t listedChanges_ = 0;
    Clock::time_point listedAt_{};
    bool leftOver_ = false;
    platform::FolderWatch watch_;
    std::map<std::string, Settling> settling_;
};
