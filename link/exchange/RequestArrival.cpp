#include "link/exchange/RequestArrival.h"

#include <sys/stat.h>

namespace {

// A name created or written and not closed for this long is no longer trusted to be open: a
// link made into the folder (no close ever comes) is then judged by the settle rule.
constexpr auto kQuietWriter = std::chrono::seconds(5);

// Even with events, the folder is listed this often: a safety net for anything the events
// might not tell (they are not expected to miss anything).
constexpr auto kListingWithEvents = std::chrono::seconds(1);

}  // namespace

RequestArrival::RequestArrival(std::function<void()> wake, std::function<void()> wakeCancel,
                               std::chrono::milliseconds settle, platform::InotifyCalls calls)
    : settle_(settle),
      watch_(
          [wake = std::move(wake), wakeCancel = std::move(wakeCancel)](const std::string& name) {
              if (name == "Cancel.txt") {
                  if (wakeCancel) wakeCancel();
              } else if (wake) {
                  wake();
              }
          },
          calls) {}

void RequestArrival::Watch(const std::filesystem::path& folder) {
    events_ = watch_.Watch(folder);
}

bool RequestArrival::MustList(const std::filesystem::path& folder) {
    events_ = watch_.Watch(folder);
    // Read before the listing: an event that comes during it makes the next cycle list again.
    uint64_t changes = events_ ? watch_.Changes() : 0;
    auto now = Clock::now();
    if (events_ && !leftOver_ && folder == listedFolder_ && changes == listedChanges_ &&
        now - listedAt_ < kListingWithEvents)
        return false;
    listedFolder_ = folder;
    listedChanges_ = changes;
    listedAt_ = now;
    return true;
}

RequestArrival::Lista RequestArrival::Whole(Lista listed) {
    leftOver_ = !listed.empty();
    auto now = Clock::now();
    Lista whole;
    std::map<std::string, Settling> stillListed;
    for (auto& fichero : listed) {
        std::string name = fichero->NombreCompleto();
        if (IsWhole(*fichero, now)) whole.push_back(std::move(fichero));
        if (auto it = settling_.find(name); it != settling_.end())
            stillListed.insert(std::move(*it));
    }
    settling_ = std::move(stillListed);  // forget names no longer there
    return whole;
}

bool RequestArrival::IsWhole(const TBEFicheroTavorix& fichero, Clock::time_point now) {
    using State = platform::FolderWatch::State;
    std::string name = fichero.NombreCompleto();
    if (events_) {
        auto seen = watch_.Look(name);
        if (seen.state == State::MovedIn) return true;
        if (seen.state == State::Closed) return now - seen.at >= settle_;
        if (seen.state == State::BeingWritten && now - seen.at < kQuietWriter) return false;
    }
    return HasSettled(name, fichero.RutaCompleta(), now);
}

bool RequestArrival::HasSettled(const std::string& name, const std::filesystem::path& path,
                                Clock::time_point now) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        settling_.erase(name);
        return true;  // gone, or never there under this name: the interpreter says which
    }
    Signature signature{static_cast<uintmax_t>(st.st_size),
                        int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, st.st_ino};
    auto [it, nuevo] = settling_.try_emplace(name, Settling{signature, now});
    if (!nuevo && it->second.signature != signature) it->second = {signature, now};
    return now - it->second.since >= settle_;
}
