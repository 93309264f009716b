#pragma once
// A per-user single-instance lock (the named mutex of the Windows program).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class QLockFile;

namespace platform {

// The link program's lock: held by the running `Tavorix`, asked about by the agent.
inline constexpr const char* kLinkInstanceLock = "Tavorix_Mutex";

// The user's runtime folder, where the locks and the link's state file live: $XDG_RUNTIME_DIR,
// or without it /tmp/tavorix-UID (made 0700 when missing).
std::filesystem::path RuntimeFolder();

class SingleInstance {
  public:
    // Tries to take the lock named `name` in the user's runtime folder.
    explicit SingleInstance(const std::string& name);
    ~SingleInstance();
    bool Acquired() const { return acquired_; }
    // The lock's file, and why it was not acquired: held by another process (whose id, when
    // the lock file tells it) or the file could not be made.
    std::filesystem::path LockFile() const;
    bool HeldByAnother() const;
    std::optional<long long> HolderPid() const;

    // Whether a live process holds the lock `name`, asked without ever taking it.
    static bool HeldElsewhere(const std::string& name);
    // The process holding the lock `name`: nothing when none holds it, asked without taking it.
    static std::optional<long long> HolderOf(const std::string& name);

  private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};

}  // namespace platform
