#include "platform/Reachability.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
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
            out += static_cast<char>(std::stoi(s.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool IsUnder(const std::string& path, const std::string& mountPoint) {
    if (mountPoint == "/") return true;
    return path == mountPoint || (path.rfind(mountPoint + "/", 0) == 0);
}

std::optional<NetworkMount> NetworkFileSystem(const std::string& device, const std::string& type) {
    if (type.rfind("nfs", 0) == 0) {
        auto colon = device.find(':');
        if (colon == std::string::npos) return std::nullopt;
        return NetworkMount{device.substr(0, colon), type, 2049};
    }
    if (type == "cifs" || type == "smb3" || type == "smbfs") {
        if (device.rfind("//", 0) != 0) return std::nullopt;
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

std::optional<NetworkMount> FindNetworkMount(const std::filesystem::path& path,
                                             const std::string& mountTable) {
    std::string target = path.lexically_normal().string();
    if (target.size() > 1 && target.back() == '/') target.pop_back();
    std::istringstream lines(mountTable);
    std::string line, bestPoint;
    std::optional<NetworkMount> best;
    bool found = false;
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::string device, point, type;
        if (!(f >> device >> point >> type)) continue;
        point = Unescape(point);
        // The longest (and, for equal points, last) mount point holding the path wins.
        if (!IsUnder(target, point) || (found && point.size() < bestPoint.size())) continue;
        found = true;
        bestPoint = point;
        best = NetworkFileSystem(Unescape(device), type);
    }
    return best;
}

bool ProbeHost(const std::string& host, int port, std::chrono::milliseconds limit) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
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

bool IsFolderReachable(const std::filesystem::path& folder, std::chrono::milliseconds limit) {
    if (folder.empty()) return false;
    std::string table = ReadWholeFile("/proc/mounts").value_or("");
    auto absolute = std::filesystem::absolute(folder);
    if (auto share = FindNetworkMount(absolute, table);
        share && !ProbeHost(share->server, share->probePort, limit))
        return false;
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec);
}

}  // namespace platform
