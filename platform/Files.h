#pragma once
// File primitives with the guarantees the POS and crash recovery depend on.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// True when the file can be opened for reading and no writer holds it (a writer of this
// system keeps an exclusive lock while it writes; see WriteLockedRequest).
bool IsReadableWithoutWriter(const std::filesystem::path& file);

// Writes `bytes` to a temporary name beside `file`, flushes it to disk, renames it over
// `file` and flushes the folder, so `file` is either the old or the whole new content.
// `tempExtension` names the temporary file (for example "rsp"); default ".tmp" suffix.
bool WriteDurably(const std::filesystem::path& file, std::string_view bytes,
                  std::string_view tempExtension = {});

// Writes a request file for the POS folder: written under a hidden temporary name while
// holding an exclusive lock, renamed into place still locked, then released, so a reader
// never sees a partial file under its final name.
bool WriteLockedRequest(const std::filesystem::path& file, std::string_view bytes);

// The whole content of a file, or nullopt when it cannot be opened or read. A file larger than
// `maxBytes` is also nullopt: callers bound what they take from folders others write.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file,
                                         size_t maxBytes = size_t(64) << 20);

// Flushes a folder's entries (after a rename) to disk.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace platform
