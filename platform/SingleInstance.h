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

  private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};

}  // namespace platform
