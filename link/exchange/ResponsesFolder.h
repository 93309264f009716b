#pragma once
// The responses folder is created when it is missing, but only where it was: when its parent
// is now on another file system than when the folder was last seen (a network share that is
// not mounted leaves its bare mount point), a folder made there would take the replies and
// hide them once the share is back. Then nothing is created and the replies wait in the spool.
#include <sys/types.h>

#include <filesystem>
#include <optional>

#include "platform/Diagnostics.h"

class ResponsesFolderGuard {
  public:
    // True when `folder` exists, created now if that is safe. A folder never seen yet is
    // created as the configuration asks, parents included.
    [[nodiscard]] bool Ensure(const std::filesystem::path& folder);

  private:
    std::filesystem::path folder_;
    std::optional<dev_t> parentDevice_;  // of the parent, when the folder was last seen
    platform::RepeatedDiagnostic refusal_;
};
