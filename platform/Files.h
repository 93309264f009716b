#pragma once
// File primitives with the guarantees the POS and crash recovery depend on.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct stat;

namespace platform {

// Writes `bytes` to a new hidden temporary beside `file` (unguessable name, created
// exclusively, never through a link), flushes it to disk, renames it over `file` and flushes
// the folder, so `file` is either the old or the whole new content. On failure nothing is left
// behind.
// `syncFolder` false leaves the folder's flush to the caller (one flush for several files).
[[nodiscard]] bool WriteDurably(const std::filesystem::path& file, std::string_view bytes,
                                bool syncFolder = true);

// The same inside `folder` only when it is a real folder (not a link) of this program's user:
// the check and the write are made on the one open folder, so swapping the folder for a link
// meanwhile writes nothing elsewhere.
[[nodiscard]] bool WriteDurablyInOwnFolder(const std::filesystem::path& folder,
                                           const std::string& name, std::string_view bytes,
                                           bool syncFolder = true);

// A file of the own real folder `folder` that is overwritten in place instead of replaced:
// once its blocks exist, a flush writes data only, where a new file costs the file system a
// journal commit for the file, its name and its size each time. Readers take the text up to the
// first NUL, so a cleared file reads as empty. A crash in a write may leave any mix of old and
// new bytes: what is written must let its reader recognise a part that did not reach the disk.
// The file is never opened through a link; an entry of its name that is not a plain file of
// this user is replaced.
class InPlaceFile {
  public:
    // `reserve`: bytes the file is created with (NUL after what is written), so most writes
    // stay within blocks that exist.
    InPlaceFile(std::string name, size_t reserve) : name_(std::move(name)), reserve_(reserve) {}
    ~InPlaceFile();
    InPlaceFile(const InPlaceFile&) = delete;
    InPlaceFile& operator=(const InPlaceFile&) = delete;

    // Writes `bytes` from the start and flushes them.
    [[nodiscard]] bool Write(const std::filesystem::path& folder, std::string_view bytes);
    // Writes `bytes` after what the last Write and Append wrote and flushes them; false (nothing
    // written) when the file is no longer the one written, or nothing was written since Clear.
    [[nodiscard]] bool Append(const std::filesystem::path& folder, std::string_view bytes);
    // NULs over the first kClearedBytes, flushed: the file reads as empty. A later Write cut
    // short by a crash can then mix its bytes only with a cleared start, never bring back a
    // part of the earlier text. Write flushes a clear that did not reach the disk (one made
    // before this program started, or a failed one) before it writes.
    void Clear(const std::filesystem::path& folder);
    static constexpr size_t kClearedBytes = 64;

  private:
    // The file opened for writing when it is a plain file of this user (its status in `st`);
    // -1 otherwise.
    int OpenOwn(int dirFd, struct ::stat& st) const;
    int Create(int dirFd, std::string_view bytes, struct ::stat& st) const;
    int Kept(const std::filesystem::path& folder);
    void Keep(int fd, const struct ::stat& st);
    void Forget();

    std::string name_;
    size_t reserve_;
    // The file opened by the last call, kept open for the next ones (one check of its name
    // instead of opening the folder and the file again); the last Write wrote it.
    int fd_ = -1;
    uint64_t device_ = 0, inode_ = 0;
    uint64_t end_ = 0;            // where the next Append writes; 0 after Clear
    bool clearedOnDisk_ = false;  // the last Clear reached the disk
};

// The first half of WriteDurably: the bytes in a new hidden temporary beside `file`, flushed
// to disk with the folder's entries; returns the temporary's name (in the same folder).
// PutInPlace is the second half. `flush` false leaves the flushes out (see WriteWhole).
std::optional<std::string> StageFile(const std::filesystem::path& file, std::string_view bytes,
                                     bool flush = true);
// StageFile for several files of one folder, flushed together: all are written before the
// first flush, so the disk gets their data in one go and the later flushes find little left to
// do; then the folder is flushed, so their names are on the disk too. Returns the
// temporaries' names in the order of `files` (final name, bytes); on failure nothing is left
// behind. `flush` false leaves the flushes out, as for StageFile.
std::optional<std::vector<std::string>> StageFiles(
    const std::filesystem::path& folder,
    const std::vector<std::pair<std::string, std::string_view>>& files, bool flush = true);
// Renames `staged` to `name` inside `folder`, replacing a file of that name: the one step at
// which the file appears whole.
[[nodiscard]] bool PutInPlace(const std::filesystem::path& folder, const std::string& staged,
                              const std::string& name);
// PutInPlace for a file that may have been put in place before: Gone when `staged` is no longer
// in `folder` while the folder is there (a missing folder is a failure: the file may come back
// with it). With `replace` false it is PutInPlaceNew.
enum class Placing { Placed, Gone, Failed, Taken };
Placing PutInPlaceOnce(const std::filesystem::path& folder, const std::string& staged,
                       const std::string& name, bool replace = true);
// PutInPlaceOnce that never replaces: Taken, both files left as they are, when something has
// the name. The rename is renameat2 with RENAME_NOREPLACE; where the file system refuses that
// flag, a hard link under `name` and then the removal of `staged`. A crash between the two
// leaves both names on one file, which the next try counts as placed.
Placing PutInPlaceNew(const std::filesystem::path& folder, const std::string& staged,
                      const std::string& name);
// The fallback alone, for tests (the usual file systems take the flag).
Placing PutInPlaceNewByLink(const std::filesystem::path& folder, const std::string& staged,
                            const std::string& name);

// WriteDurably without any flush to disk: the file appears whole under its name, but need not
// survive a power cut (markers and the like).
[[nodiscard]] bool WriteWhole(const std::filesystem::path& file, std::string_view bytes);

// Removes the temporaries WriteDurably and StageFile left in `folder` when the program was
// killed while writing (hidden names ending in their random suffix, regular files of this
// user), except the names in `keep` (staged files a record still needs) and those changed
// less than `olderThan` ago (another writer of this user may be writing one right now).
void RemoveStaleTemporaries(const std::filesystem::path& folder,
                            const std::set<std::string>& keep = {},
                            std::chrono::seconds olderThan = std::chrono::seconds(0));

// Disk flushes made through this layer since the program started (for benchmarks).
uint64_t FsyncCount();

// Logs are read by whoever looks after the till, not by other users: their folders are 0700
// and their files 0600.
// Creates `folder` (and its parents) when missing; narrows it to 0700 when it is this user's
// and wider. True when it is a folder open to this user alone.
[[nodiscard]] bool EnsurePrivateFolder(const std::filesystem::path& folder);
// Narrows the open file `fd` to 0600 when it is this user's and wider. True when it is.
[[nodiscard]] bool MakePrivateFile(int fd);
// Appends `bytes` to `file` in one write, creating it 0600 (never through a link).
[[nodiscard]] bool AppendPrivate(const std::filesystem::path& file, std::string_view bytes);

// A file opened in a folder other programs write: never through a link, and without waiting
// on a FIFO. Read only what is a regular file, and only up to a bound.
class UntrustedFile {
  public:
    explicit UntrustedFile(const std::filesystem::path& file);
    ~UntrustedFile();
    UntrustedFile(const UntrustedFile&) = delete;
    UntrustedFile& operator=(const UntrustedFile&) = delete;

    // False only when nothing has the name (a link, a FIFO or an unreadable file exist).
    bool Exists() const { return exists_; }
    // Opened, and a plain file: not a link, FIFO, folder, device or socket (none of those is
    // ever opened).
    bool IsRegular() const { return regular_; }
    // Another program holds an exclusive lock on it (it is still being written).
    bool HeldByWriter() const;
    // A plain file its writer still withholds: an exclusive lock is held on it, or it is not
    // readable (no permission for us, or no read permission in its mode at all, which a
    // privileged reader would otherwise pass by).
    bool Withheld() const { return notReadable_ || (regular_ && HeldByWriter()); }
    // The whole content; nullopt when it is not a regular file, is larger than `maxBytes` or
    // cannot be read.
    std::optional<std::string> Read(size_t maxBytes) const;

  private:
    int fd_ = -1;
    bool exists_ = false;
    bool regular_ = false;
    bool notReadable_ = false;
};

// A name read from a file that may only name something inside a folder: not empty, and no
// path separator ('/' or '\\'), NUL or "..".
bool IsPlainFileName(std::string_view name);

// The folder exists under this name as a real folder (not a link) owned by this program's user.
bool IsOwnRealFolder(const std::filesystem::path& folder);

// Creates the folder (private to this user) when missing; true when it then is an own real
// folder.
[[nodiscard]] bool EnsureOwnRealFolder(const std::filesystem::path& folder);

// Removes everything inside an own real folder but the entry named `keep` without following any
// link: a link inside is removed as a link, its target untouched. False when the folder is not
// an own real folder or something could not be removed.
[[nodiscard]] bool EmptyOwnRealFolder(const std::filesystem::path& folder,
                                      std::string_view keep = {});

// Removes every entry but `keep` of the open folder `dirFd` (sub-folders with their contents)
// without following links.
[[nodiscard]] bool EmptyOpenFolder(int dirFd, std::string_view keep = {});

// The whole content of a file, or nullopt when it cannot be opened or read. A file larger than
// `maxBytes` is also nullopt: callers bound what they take from folders others write.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file,
                                         size_t maxBytes = size_t(64) << 20);

// Flushes a folder's entries (after a rename) to disk.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace platform
