/*
 * Keeps the responses folder present without making it on a file system where it never was. Ensure
 * remembers, for the configured folder, the device of its parent the last time the folder existed.
 * A missing folder is recreated only while the parent still sits on that same device. Configuring
 * another folder forgets everything learned.
 */
#include "link/exchange/ResponsesFolder.h"

#include <sys/stat.h>

#include "link/exchange/QueueGuards.h"
#include "platform/Diagnostics.h"

namespace {

// The device ID of an existing directory, or nullopt when stat fails or the path is not a
// directory, so it also serves as the existence test.
std::optional<dev_t> DeviceOf(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return st.st_dev;
}

}  // namespace

bool ResponsesFolderGuard::Ensure(const std::filesystem::path& folder) {
    if (folder != folder_) {  // another folder configured: nothing known about it
        folder_ = folder;
        parentDevice_.reset();
        refusal_.Reset();
    }
    const auto parent = folder.parent_path();
    if (DeviceOf(folder)) {
        parentDevice_ = DeviceOf(parent);
        refusal_.Reset();
        return true;
    }
    std::error_code ec;
    // Never seen existing: all missing parents are made too, and success also needs the result to
    // be a directory.
    if (!parentDevice_) {
        std::filesystem::create_directories(folder, ec);
        if (!ec) platform::Diagnostic("Carpeta de respuestas creada: " + folder.string());
        return !ec && DeviceOf(folder);
    }
    // Only the last level is created here, so a missing parent makes this fail rather than be
    // rebuilt.
    if (DeviceOf(parent) == parentDevice_) return std::filesystem::create_directory(folder, ec);
    refusal_.Happened("La carpeta de respuestas " + folder.string() +
                      " falta y su carpeta superior ya no está en el sistema de ficheros donde "
                      "estaba; no se crea, las respuestas esperan");
    return false;
}
