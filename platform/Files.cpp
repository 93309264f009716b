#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <string>

#include "platform/ScopeExit.h"

namespace platform {
namespace {

std::atomic<uint64_t> fsyncs{0};

// The effective user does not change while the program runs.
uid_t OwnUser() {
    static const uid_t user = ::geteuid();
    return user;
}

int Fsync(int fd) {
    ++fsyncs;
    return ::fsync(fd);
}

int Fdatasync(int fd) {
    ++fsyncs;
    return ::fdatasync(fd);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool WriteAllAt(int fd, std::string_view bytes, uint64_t offset) {
    while (!bytes.empty()) {
        ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), off_t(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
        offset += uint64_t(n);
    }
    return true;
}

constexpr size_t kSuffixLength = 12;
constexpr std::string_view kSuffixLetters = "abcdefghijklmnopqrstuvwxyz0123456789";

bool IsTemporaryName(std::string_view name) {
    if (name.size() < kSuffixLength + 3 || name.front() != '.') return false;
    auto suffix = name.substr(name.size() - kSuffixLength);
    return name[name.size() - kSuffixLength - 1] == '.' &&
           suffix.find_first_not_of(kSuffixLetters) == suffix.npos;
}

// Unguessable: from the kernel's random source, one call per name (a name another program
// could predict could be taken before us, and every write through it would fail). Nothing,
// with errno set, when the kernel gives no random bytes.
std::optional<std::string> RandomSuffix() {
    unsigned char bytes[kSuffixLength];
    size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno != EINTR) return std::nullopt;
        if (n > 0) got += size_t(n);
    }
    std::string suffix(kSuffixLength, ' ');
    for (size_t i = 0; i < kSuffixLength; ++i)
        suffix[i] = kSuffixLetters[bytes[i] % kSuffixLetters.size()];
    return suffix;
}

// Creates a new hidden file with an unguessable name beside `name` in the open folder `dirFd`,
// exclusively and without following links, so nothing planted in a shared folder is ever
// written through; -1 when none could be created.
int CreateUniqueBeside(int dirFd, const std::string& name, std::string& tmp) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const auto suffix = RandomSuffix();
        if (!suffix) return -1;
        tmp = "." + name + "." + *suffix;
        int fd = ::openat(dirFd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The durable write inside the open folder `dirFd`: temporary, flush, rename, flush the folder.
bool WriteDurablyAt(int dirFd, const std::string& name, std::string_view bytes, bool syncFolder) {
    std::string tmp;
    int fd = CreateUniqueBeside(dirFd, name, tmp);
    if (fd < 0) return false;
    bool written = WriteAll(fd, bytes) && Fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || ::renameat(dirFd, tmp.c_str(), dirFd, name.c_str()) != 0) {
        ::unlinkat(dirFd, tmp.c_str(), 0);
        return false;
    }
    if (syncFolder) Fsync(dirFd);
    return true;
}

// The folder opened as it is: -1 when it is a link or not a folder, or (when `ownOnly`) it
// belongs to another user.
int OpenFolder(const std::filesystem::path& folder, bool ownOnly) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(),
                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ownOnly && (::fstat(fd, &st) != 0 || st.st_uid != OwnUser())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Removes `name` inside the open folder `dirFd` as an entry: a link goes, its target stays.
bool RemoveEntryAt(int dirFd, const char* name) {
    if (::unlinkat(dirFd, name, 0) == 0) return true;
    if (errno != EISDIR && errno != EPERM) return false;
    int sub = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) return false;
    bool emptied = EmptyOpenFolder(sub);
    ::close(sub);
    return emptied && ::unlinkat(dirFd, name, AT_REMOVEDIR) == 0;
}

}  // namespace

bool EmptyOpenFolder(int dirFd, std::string_view keep) {
    int listFd = ::dup(dirFd);
    if (listFd < 0) return false;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return false;
    }
    ScopeExit closeDir([dir] { ::closedir(dir); });
    bool all = true;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == ".." || (!keep.empty() && name == keep)) continue;
        all = RemoveEntryAt(dirFd, entry->d_name) && all;
    }
    return all;
}

uint64_t FsyncCount() {
    return fsyncs;
}

void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::set<std::string>& keep,
                            std::chrono::seconds olderThan) {
    const auto limit = ::time(nullptr) - olderThan.count();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        struct stat st {};
        const auto& path = it->path();
        std::string name = path.filename().string();
        if (IsTemporaryName(name) && !keep.count(name) && ::lstat(path.c_str(), &st) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == OwnUser() &&
            (olderThan.count() == 0 || st.st_mtime < limit))
            ::unlink(path.c_str());
    }
}

std::optional<std::string> StageFile(const std::filesystem::path& file, std::string_view bytes,
                                     bool flush) {
    auto staged = StageFiles(file.parent_path(), {{file.filename().string(), bytes}}, flush);
    if (!staged) return std::nullopt;
    return staged->front();
}

std::optional<std::vector<std::string>> StageFiles(
    const std::filesystem::path& folder,
    const std::vector<std::pair<std::string, std::string_view>>& files, bool flush) {
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return std::nullopt;
    ScopeExit closeDir([dirFd] { ::close(dirFd); });
    std::vector<std::string> names;
    std::vector<int> fds;
    bool written = true;
    for (const auto& [name, bytes] : files) {
        std::string tmp;
        int fd = CreateUniqueBeside(dirFd, name, tmp);
        written = fd >= 0;
        if (!written) break;
        names.push_back(tmp);
        fds.push_back(fd);
        written = WriteAll(fd, bytes);
        if (!written) break;
    }
#ifdef SYNC_FILE_RANGE_WRITE
    // Starts the writing of every file's data before waiting for the first.
    if (written && flush && fds.size() > 1)
        for (int fd : fds) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    for (int fd : fds) written = written && (!flush || Fsync(fd) == 0);
    for (int fd : fds) written = ::close(fd) == 0 && written;
    written = written && (!flush || Fsync(dirFd) == 0);
    if (written) return names;
    for (const auto& name : names) ::unlinkat(dirFd, name.c_str(), 0);
    return std::nullopt;
}

bool PutInPlace(const std::filesystem::path& folder, const std::string& staged,
                const std::string& name) {
    return ::rename((folder / staged).c_str(), (folder / name).c_str()) == 0;
}

namespace {

// `from` and `to` are one file: a link() whose unlink() a crash cut short.
bool SameFile(const std::string& from, const std::string& to) {
    struct stat a {
    }, b{};
    return ::lstat(from.c_str(), &a) == 0 && ::lstat(to.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// errno is left as the failed step set it when the result is Failed.
Placing PlaceNew(const std::string& from, const std::string& to, bool byLink) {
    if (!byLink && ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return Placing::Placed;
    // Without the flag (some network and FUSE file systems refuse it): the link fails when the
    // name exists, so it never replaces either.
    bool refused = byLink || errno == EINVAL || errno == ENOSYS || errno == ENOTSUP;
    if (refused && ::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());  // left behind, it is the same file: the next try removes it
        return Placing::Placed;
    }
    if (errno != EEXIST) return Placing::Failed;
    if (!SameFile(from, to)) return Placing::Taken;
    ::unlink(from.c_str());
    return Placing::Placed;
}

// Renames `staged` to `name` as `mode` says; then, when that failed, whether `staged` was
// placed before.
enum class Mode { Replace, New, NewByLink };
Placing Place(const std::filesystem::path& folder, const std::string& staged,
              const std::string& name, Mode mode) {
    if (mode == Mode::Replace) {
        if (::rename((folder / staged).c_str(), (folder / name).c_str()) == 0)
            return Placing::Placed;
    } else if (auto placing = PlaceNew(folder / staged, folder / name, mode == Mode::NewByLink);
               placing != Placing::Failed) {
        return placing;
    }
    struct stat st {};
    bool gone = errno == ENOENT && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                ::fstatat(AT_FDCWD, (folder / staged).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 &&
                errno == ENOENT;
    return gone ? Placing::Gone : Placing::Failed;
}

}  // namespace

Placing PutInPlaceOnce(const std::filesystem::path& folder, const std::string& staged,
                       const std::string& name, bool replace) {
    return Place(folder, staged, name, replace ? Mode::Replace : Mode::New);
}

Placing PutInPlaceNew(const std::filesystem::path& folder, const std::string& staged,
                      const std::string& name) {
    return Place(folder, staged, name, Mode::New);
}

Placing PutInPlaceNewByLink(const std::filesystem::path& folder, const std::string& staged,
                            const std::string& name) {
    return Place(folder, staged, name, Mode::NewByLink);
}

bool WriteWhole(const std::filesystem::path& file, std::string_view bytes) {
    auto staged = StageFile(file, bytes, /*flush=*/false);
    auto folder = file.parent_path();
    if (!staged) return false;
    if (PutInPlace(folder, *staged, file.filename().string())) return true;
    ::unlink((folder / *staged).c_str());
    return false;
}

bool WriteDurably(const std::filesystem::path& file, std::string_view bytes, bool syncFolder) {
    // The folder itself may be reached through a link (a configured folder may be one); the
    // file inside never is.
    std::filesystem::path parent = file.parent_path();
    int dirFd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return false;
    ScopeExit closeDir([dirFd] { ::close(dirFd); });
    return WriteDurablyAt(dirFd, file.filename().string(), bytes, syncFolder);
}

bool WriteDurablyInOwnFolder(const std::filesystem::path& folder, const std::string& name,
                             std::string_view bytes, bool syncFolder) {
    int dirFd = OpenFolder(folder, true);
    if (dirFd < 0) return false;
    ScopeExit closeDir([dirFd] { ::close(dirFd); });
    return WriteDurablyAt(dirFd, name, bytes, syncFolder);
}

int InPlaceFile::OpenOwn(int dirFd, struct ::stat& st) const {
    int fd = ::openat(dirFd, name_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != OwnUser())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The file made whole beside its name and renamed into place (whatever had the name goes), so
// no reader ever sees it half created.
int InPlaceFile::Create(int dirFd, std::string_view bytes, struct ::stat& st) const {
    std::string content(bytes);
    if (content.size() < reserve_) content.resize(reserve_, '\0');
    RemoveEntryAt(dirFd, name_.c_str());
    if (!WriteDurablyAt(dirFd, name_, content, true)) return -1;
    return OpenOwn(dirFd, st);
}

InPlaceFile::~InPlaceFile() {
    Forget();
}

void InPlaceFile::Forget() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void InPlaceFile::Keep(int fd, const struct ::stat& st) {
    Forget();
    fd_ = fd;
    device_ = uint64_t(st.st_dev);
    inode_ = uint64_t(st.st_ino);
}

// The file kept open from the last call while its name still leads to it: a file replaced
// meanwhile (renamed over, removed) is let go.
int InPlaceFile::Kept(const std::filesystem::path& folder) {
    struct stat st {};
    if (fd_ >= 0 && (::lstat((folder / name_).c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
                     uint64_t(st.st_dev) != device_ || uint64_t(st.st_ino) != inode_))
        Forget();
    return fd_;
}

bool InPlaceFile::Write(const std::filesystem::path& folder, std::string_view bytes) {
    end_ = 0;
    bool created = false;
    if (Kept(folder) < 0) {
        int dirFd = OpenFolder(folder, true);
        if (dirFd < 0) return false;
        ScopeExit closeDir([dirFd] { ::close(dirFd); });
        struct stat st {};
        int fd = OpenOwn(dirFd, st);
        created = fd < 0;
        if (created) fd = Create(dirFd, bytes, st);
        if (fd < 0) return false;
        Keep(fd, st);
    }
    if (!created) {
        if (!clearedOnDisk_ && Fdatasync(fd_) != 0) return false;
        clearedOnDisk_ = false;
        if (!WriteAllAt(fd_, bytes, 0) || Fdatasync(fd_) != 0) return false;
    }
    end_ = bytes.size();
    return true;
}

bool InPlaceFile::Append(const std::filesystem::path& folder, std::string_view bytes) {
    // Every Write keeps the file it wrote open: when its name no longer leads to it, the file
    // there is not the one written and its end is not known.
    if (end_ == 0 || Kept(folder) < 0) return false;
    if (!WriteAllAt(fd_, bytes, end_) || Fdatasync(fd_) != 0) return false;
    end_ += bytes.size();
    return true;
}

void InPlaceFile::Clear(const std::filesystem::path& folder) {
    end_ = 0;
    if (Kept(folder) < 0) {
        int dirFd = OpenFolder(folder, true);
        if (dirFd < 0) return;
        ScopeExit closeDir([dirFd] { ::close(dirFd); });
        struct stat st {};
        int fd = OpenOwn(dirFd, st);
        if (fd < 0) {
            RemoveEntryAt(dirFd, name_.c_str());
            return;
        }
        Keep(fd, st);
    }
    clearedOnDisk_ = WriteAllAt(fd_, std::string(kClearedBytes, '\0'), 0) && Fdatasync(fd_) == 0;
}

UntrustedFile::UntrustedFile(const std::filesystem::path& file) {
    struct stat seen {};
    if (::lstat(file.c_str(), &seen) != 0) {
        exists_ = errno != ENOENT;
        return;
    }
    exists_ = true;
    // Only a plain file is opened: opening a device or a FIFO may have effects of its own.
    if (!S_ISREG(seen.st_mode)) return;
    if ((seen.st_mode & (S_IRUSR | S_IRGRP | S_IROTH)) == 0) {
        notReadable_ = true;
        return;
    }
    fd_ = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        exists_ = errno != ENOENT;
        notReadable_ = errno == EACCES || errno == EPERM;
        return;
    }
    // Still the entry looked at: swapped for something else meanwhile, it is not read.
    struct stat st {};
    regular_ = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == seen.st_dev &&
               st.st_ino == seen.st_ino;
}

UntrustedFile::~UntrustedFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool UntrustedFile::HeldByWriter() const {
    if (fd_ < 0 || ::flock(fd_, LOCK_SH | LOCK_NB) != 0) return fd_ >= 0;
    ::flock(fd_, LOCK_UN);
    return false;
}

std::optional<std::string> UntrustedFile::Read(size_t maxBytes) const {
    if (!regular_) return std::nullopt;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || static_cast<uintmax_t>(st.st_size) > maxBytes)
        return std::nullopt;
    std::string content(maxBytes + 1, '\0');
    size_t got = 0;
    while (got < content.size()) {
        ssize_t n = ::pread(fd_, content.data() + got, content.size() - got, off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (got > maxBytes) return std::nullopt;  // grew while being read
    content.resize(got);
    return content;
}

bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == name.npos &&
           name.find("..") == name.npos;
}

bool IsOwnRealFolder(const std::filesystem::path& folder) {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == OwnUser();
}

bool EnsureOwnRealFolder(const std::filesystem::path& folder) {
    if (IsOwnRealFolder(folder)) return true;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return IsOwnRealFolder(folder);
}

bool EmptyOwnRealFolder(const std::filesystem::path& folder, std::string_view keep) {
    int fd = OpenFolder(folder, true);
    if (fd < 0) return false;
    ScopeExit closeFd([fd] { ::close(fd); });
    bool emptied = EmptyOpenFolder(fd, keep);
    return emptied;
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
    Fsync(fd);
    ::close(fd);
}

bool EnsurePrivateFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    struct ::stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & 077) == 0 || ::chmod(folder.c_str(), 0700) == 0;
}

bool MakePrivateFile(int fd) {
    struct ::stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) return false;
    return (st.st_mode & 077) == 0 || ::fchmod(fd, 0600) == 0;
}

bool AppendPrivate(const std::filesystem::path& file, std::string_view bytes) {
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    ScopeExit cerrar([fd] { ::close(fd); });
    // Another user's file keeps its mode: the folders it lives in are the user's alone.
    (void)MakePrivateFile(fd);
    return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

}  // namespace platform
