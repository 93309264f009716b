#pragma once
// Whether a folder can be used right now without hanging on a dead network share.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct NetworkMount {
    std::string server;  // host of the share
    std::string fsType;  // nfs, cifs, ...
    int probePort;       // the file service's port, used to probe the host
};

struct MountEntry {
    std::string device;
    std::string point;
    std::string type;
};

// The mount that holds `path`, from a mount table in /proc/mounts form.
std::optional<MountEntry> FindMount(const std::filesystem::path& path,
                                    const std::string& mountTable);

// The network mount that holds `path`, from a mount table in /proc/mounts form; nullopt
// for a local folder.
std::optional<NetworkMount> FindNetworkMount(const std::filesystem::path& path,
                                             const std::string& mountTable);

// The system's mount table (/proc/mounts), read again only after a mount or an unmount.
std::string MountTable();

// Whether `point` is where something is mounted, in a mount table in /proc/mounts form.
bool IsMountPoint(const std::filesystem::path& point, const std::string& mountTable);

// The mount points a table in /etc/fstab form configures (absolute paths; "none", swap and
// comments left out).
std::vector<std::filesystem::path> ConfiguredMountPoints(const std::string& fsTab);

// The text of /etc/fstab; empty when it cannot be read.
inline constexpr const char* kFsTabPath = "/etc/fstab";
std::string FsTab();

// True when `host` answers on `port` within the limit (a refused connection counts: the host
// is up). False when the name does not resolve or nothing answers in time.
bool ProbeHost(const std::string& host, int port, std::chrono::milliseconds limit);

// A folder on a network file system is reachable when its server answers within `limit`
// and the folder exists; a local folder when it exists.
bool IsFolderReachable(const std::filesystem::path& folder,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(1000));

}  // namespace platform
