/*
 * Works out which mount in a /proc/mounts table holds a path, and whether that mount is a network
 * share on a given server and port. For a share, it probes the server with a time-limited TCP
 * connect before checking the folder itself. MountTable keeps the table text in static storage and
 * reads /proc/mounts again only after the kernel flags a change. FindNetworkMount, IsMountPoint
 * and IsFolderReachable all start from FindMount.
 */
#include "platform/Reachability.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/Files.h"

namespace platform {
namespace {

// /proc/mounts escapes blanks and a few other characters as octal.
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size()) {
            // Example: "/mnt/my\040disk" becomes "/mnt/my disk", since octal 040 is a space.
            out += static_cast<char>(std::stoi(s.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The path as the mount table writes it: normal, without a trailing separator.
std::string AsMountPath(const std::filesystem::path& path) {
    std::string text = path.lexically_normal().string();
    // "/mnt/a/../b/" normalises to "/mnt/b/" and then loses its last slash; "/" is kept as it is.
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

bool IsUnder(const std::string& path, const std::string& mountPoint) {
    if (mountPoint == "/") return true;
    // The appended slash keeps "/mnt/ab" from counting as under "/mnt/a".
    return path == mountPoint || (path.rfind(mountPoint + "/", 0) == 0);
}

std::optional<NetworkMount> NetworkFileSystem(const std::string& device, const std::string& type) {
    // Examples: nfs "srv:/export" gives srv on port 2049, cifs "//srv/share" gives srv on 445, and
    // sshfs "user@srv:/home" gives srv on 22.
    if (type.rfind("nfs", 0) == 0) {
        auto colon = device.find(':');
        if (colon == std::string::npos) return std::nullopt;
        return NetworkMount{device.substr(0, colon), type, 2049};
    }
    if (type == "cifs" || type == "smb3" || type == "smbfs") {
        if (device.rfind("//", 0) != 0) return std::nullopt;
        // When no slash follows the server, find gives npos and substr keeps the rest of the
        // device.
        return NetworkMount{device.substr(2, device.find('/', 2) - 2), type, 445};
    }
    if (type == "fuse.sshfs") {
        auto at = device.find('@');
        std::string host = device.substr(at == std::string::npos ? 0 : at + 1);
        return NetworkMount{host.substr(0, host.find(':')), type, 22};
    }
    return std::nullopt;
}

}  // namespace

std::optional<MountEntry> FindMount(const std::filesystem::path& path,
                                    const std::string& mountTable) {
    std::string target = AsMountPath(path);
    std::istringstream lines(mountTable);
    std::string line;
    std::optional<MountEntry> best;
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::string device, point, type;
        if (!(f >> device >> point >> type)) continue;
        point = Unescape(point);
        // The longest (and, for equal points, last) mount point holding the path wins.
        if (!IsUnder(target, point) || (best && point.size() < best->point.size())) continue;
        best = MountEntry{Unescape(device), point, type};
    }
    return best;
}

std::optional<NetworkMount> FindNetworkMount(const std::filesystem::path& path,
                                             const std::string& mountTable) {
    auto mount = FindMount(path, mountTable);
    if (!mount) return std::nullopt;
    return NetworkFileSystem(mount->device, mount->type);
}

bool ProbeHost(const std::string& host, int port, std::chrono::milliseconds limit) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    // Only IPv4 is asked for, and only the first address found is tried.
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &res) != 0 || !res)
        return false;
    int fd = ::socket(res->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    bool up = false;
    if (fd >= 0) {
        int rc = ::connect(fd, res->ai_addr, res->ai_addrlen);
        if (rc == 0) {
            up = true;
        } else if (errno == ECONNREFUSED) {
            up = true;
        } else if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            // The poll gives up after limit. If it succeeds, SO_ERROR holds the result of the
            // connect.
            if (::poll(&p, 1, static_cast<int>(limit.count())) == 1) {
                int err = 0;
                socklen_t len = sizeof err;
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
                up = err == 0 || err == ECONNREFUSED;
            }
        }
        ::close(fd);
    }
    freeaddrinfo(res);
    return up;
}

std::string MountTable() {
    // Read again only when the kernel says the table changed: an open /proc/mounts signals a
    // mount or unmount as an exceptional condition on poll.
    static std::mutex mutex;
    static int fd = -1;
    static std::string table;
    std::lock_guard lock(mutex);
    if (fd < 0) fd = ::open("/proc/mounts", O_RDONLY | O_CLOEXEC);
    // Without a descriptor, the file is read afresh on every call, with no caching.
    if (fd < 0) return ReadWholeFile("/proc/mounts").value_or("");
    pollfd changed{fd, POLLPRI, 0};
    static bool read = false;
    // The first call, and any call after a failed read, always reads. Later calls poll with zero
    // timeout and return the cached text unless POLLPRI or POLLERR is set.
    if (read && (::poll(&changed, 1, 0) <= 0 || !(changed.revents & (POLLPRI | POLLERR))))
        return table;
    table.clear();
    char buffer[16384];
    // n starts at 1 to enter the loop, or at -1 when the rewind fails. In that case read stays
    // false, so the next call tries again.
    ssize_t n = ::lseek(fd, 0, SEEK_SET) == 0 ? 1 : -1;
    while (n > 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0) table.append(buffer, size_t(n));
    read = n == 0;
    return table;
}

bool IsMountPoint(const std::filesystem::path& point, const std::string& mountTable) {
    auto mount = FindMount(point, mountTable);
    // True only when the mount found has the path itself as its point, not a parent of it.
    return mount && mount->point == AsMountPath(point);
}

std::vector<std::filesystem::path> ConfiguredMountPoints(const std::string& fsTab) {
    std::vector<std::filesystem::path> points;
    std::istringstream lines(fsTab);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::string device, point, type;
        // A line whose first field starts with '#' is a comment. The extraction succeeded, so
        // device is not empty.
        if (!(f >> device >> point >> type) || device.front() == '#') continue;
        point = Unescape(point);
        // Swap entries are skipped, as are points that are not absolute paths, such as "none".
        if (point.front() != '/' || type == "swap") continue;
        points.emplace_back(AsMountPath(point));
    }
    return points;
}

std::string FsTab() {
    return ReadWholeFile(kFsTabPath, size_t(1) << 20).value_or("");
}

bool IsFolderReachable(const std::filesystem::path& folder, std::chrono::milliseconds limit) {
    if (folder.empty()) return false;
    std::string table = MountTable();
    auto absolute = std::filesystem::absolute(folder);
    if (auto share = FindNetworkMount(absolute, table);
        share && !ProbeHost(share->server, share->probePort, limit))
        return false;
    std::error_code ec;
    // The error_code form returns false instead of throwing when the folder cannot be examined.
    return std::filesystem::is_directory(folder, ec);
}

}  // namespace platform
