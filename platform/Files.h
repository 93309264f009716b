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

namespace platform {

// Writes `bytes` to a new hidden temporary beside `file` (unguessable name, created
// exclusively, never through a link), flushes it to disk, renames it over `file` and flushes
// the folder, so `file` is either the old or the whole new content. On failure nothing is left
// behind.
// `syncFolder` false leaves the folder's flush to the caller (one flush for several files).
bool WriteDurably(const std::filesystem::path& file, std::string_view bytes,
                  bool syncFolder = true);

// The same inside `folder` only when it is a real folder (not a link) of this program's user:
// the check and the write are made on the one open folder, so swapping the folder for a link
// meanwhile writes nothing elsewhere.
bool WriteDurablyInOwnFolder(const std::filesystem::path& folder, const std::string& name,
                             std::string_view bytes, bool syncFolder = true);

// Appends `bytes` to the existing regular file `name` of the own real folder `folder` (never
// through a link) and flushes it: one flush, as the folder entry is already on disk. A crash
// may leave only a first part of the bytes at the end; readers must recognise a cut tail.
bool AppendDurablyInOwnFolder(const std::filesystem::path& folder, const std::string& name,
                              std::string_view bytes);

// The first half of WriteDurably: the bytes in a new hidden temporary beside `file`, flushed
// to disk; returns the temporary's name (in the same folder). PutInPlace is the second half.
// `flush` false leaves the flush out (see WriteWhole).
std::optional<std::string> StageFile(const std::filesystem::path& file, std::string_view bytes,
                                     bool flush = true);
// Renames `staged` to `name` inside `folder`, replacing a file of that name: the one step at
// which the file appears whole.
bool PutInPlace(const std::filesystem::path& folder, const std::string& staged,
                const std::string& name);

// WriteDurably without any flush to disk: the file appears whole under its name, but need not
// survive a power cut (markers and the like).
bool WriteWhole(const std::filesystem::path& file, std::string_view bytes);

// Removes the temporaries WriteDurably and StageFile left in `folder` when the program was
// killed while writing (hidden names ending in their random suffix, regular files of this
// user), except the names in `keep` (staged files a record still needs) and those changed
// less than `olderThan` ago (another writer of this user may be writing one right now).
void RemoveStaleTemporaries(const std::filesystem::path& folder,
                            const std::set<std::string>& keep = {},
                            std::chrono::seconds olderThan = std::chrono::seconds(0));

// Disk flushes made through this layer since the program started (for benchmarks).
uint64_t FsyncCount();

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
bool EnsureOwnRealFolder(const std::filesystem::path& folder);

// Removes everything inside an own real folder without following any link: a link inside is
// removed as a link, its target untouched. False when the folder is not an own real folder or
// something could not be removed.
bool EmptyOwnRealFolder(const std::filesystem::path& folder);

// Removes every entry of the open folder `dirFd` (sub-folders with their contents) without
// following links.
bool EmptyOpenFolder(int dirFd);

// The whole content of a file, or nullopt when it cannot be opened or read. A file larger than
// `maxBytes` is also nullopt: callers bound what they take from folders others write.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file,
                                         size_t maxBytes = size_t(64) << 20);

// Flushes a folder's entries (after a rename) to disk.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace platform
