#pragma once
// A per-user single-instance lock (the named mutex of the Windows program).
#include <memory>
#include <string>

class QLockFile;

namespace platform {

class SingleInstance {
  public:
    // Tries to take the lock named `name` in the user's runtime folder.
    explicit SingleInstance(const std::string& name);
    ~SingleInstance();
    bool Acquired() const { return acquired_; }

  private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};

}  // namespace platform
