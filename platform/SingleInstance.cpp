#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QLockFile>
#include <QString>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace platform {

std::filesystem::path RuntimeFolder() {
    if (const char* run = std::getenv("XDG_RUNTIME_DIR");
        run && *run && std::filesystem::is_directory(run))
        return run;
    auto folder =
        std::filesystem::temp_directory_path() / ("tavorix-" + std::to_string(::getuid()));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    return folder;
}

SingleInstance::SingleInstance(const std::string& name)
    : lock_(std::make_unique<QLockFile>(
          QString::fromStdString((RuntimeFolder() / (name + ".lock")).string()))) {
    lock_->setStaleLockTime(0);  // a lock left by a dead process is taken over
    acquired_ = lock_->tryLock(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::HeldElsewhere(const std::string& name) {
    // The holder keeps an exclusive flock on the lock file for as long as it runs (QLockFile
    // does so on POSIX). Asking for a shared one never takes the lock itself, so a program
    // starting at this moment still gets it.
    const auto file = RuntimeFolder() / (name + ".lock");
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

std::optional<long long> SingleInstance::HolderOf(const std::string& name) {
    if (!HeldElsewhere(name)) return std::nullopt;
    // Reading who holds it does not take it.
    QLockFile lock(QString::fromStdString((RuntimeFolder() / (name + ".lock")).string()));
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0) return std::nullopt;
    return pid;
}

}  // namespace platform

namespace platform {

std::filesystem::path SingleInstance::LockFile() const {
    return lock_->fileName().toStdString();
}

bool SingleInstance::HeldByAnother() const {
    return lock_->error() == QLockFile::LockFailedError;
}

std::optional<long long> SingleInstance::HolderPid() const {
    qint64 pid = 0;
    QString host, application;
    if (!lock_->getLockInfo(&pid, &host, &application) || pid <= 0) return std::nullopt;
    return pid;
}

}  // namespace platform
