#include "platform/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::filesystem::path TemporaryBeside(const std::filesystem::path& file, std::string_view ext) {
    if (!ext.empty()) {
        auto tmp = file;
        return tmp.replace_extension(std::string(ext));
    }
    return file.parent_path() / ("." + file.filename().string() + ".tmp");
}

// Writes the bytes to `tmp` (created fresh), optionally locked, and flushes them.
int CreateFlushed(const std::filesystem::path& tmp, std::string_view bytes, bool lock) {
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    if ((lock && ::flock(fd, LOCK_EX) != 0) || !WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return -1;
    }
    return fd;
}

bool RenameInto(const std::filesystem::path& tmp, const std::filesystem::path& file) {
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}

}  // namespace

bool IsReadableWithoutWriter(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool free = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    ::close(fd);  // closing releases the shared lock
    return free;
}

bool WriteDurably(const std::filesystem::path& file, std::string_view bytes,
                  std::string_view tempExtension) {
    auto tmp = TemporaryBeside(file, tempExtension);
    int fd = CreateFlushed(tmp, bytes, false);
    if (fd < 0) return false;
    ::close(fd);
    return RenameInto(tmp, file);
}

bool WriteLockedRequest(const std::filesystem::path& file, std::string_view bytes) {
    auto tmp = TemporaryBeside(file, {});
    int fd = CreateFlushed(tmp, bytes, true);
    if (fd < 0) return false;
    bool ok = RenameInto(tmp, file);
    ::close(fd);  // releases the lock, now under the final name
    return ok;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, size_t maxBytes) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string content;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || content.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return content;
}

void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace platform
