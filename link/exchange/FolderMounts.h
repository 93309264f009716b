#pragma once
// The mount points the responses folder depends on. A share that is not mounted leaves its bare
// mount point, a folder of the file system below: a file put there is hidden once the share is
// back, and a staged file missing from there was not delivered. So the folder counts as there
// only while every mount point it depends on is mounted: those /etc/fstab configures on its
// path and those seen holding it. The ones seen are remembered in a file (one percent-escaped
// path a line), so a start while the share is away knows them too. A share mounted again may
// get another device number: only whether something is mounted there counts.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

class FolderMounts {
  public:
    explicit FolderMounts(std::filesystem::path memory) : memory_(std::move(memory)) {}
    void SetMemory(std::filesystem::path memory);

    // True when every mount point `folder` depends on is mounted. When it is, and `folder` is a
    // folder, the mount holding it (unless it is the root) is remembered, durably before this
    // returns. A missing mount point is reported once, and again once it is back.
    bool Mounted(const std::filesystem::path& folder);

  private:
    void Load();
    // The mount points /etc/fstab lists, read again only when the file changed.
    const std::set<std::string>& Configured();
    void Remember(const std::string& point);

    std::filesystem::path memory_;
    bool loaded_ = false;
    std::set<std::string> seen_;
    std::set<std::string> configured_;
    std::pair<int64_t, int64_t> fsTabStamp_{-1, -1};  // modification time and size when read
    std::string missing_;                             // the mount point last reported missing
    bool unwritable_ = false;  // the memory could not be written, already reported
};
