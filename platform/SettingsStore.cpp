#include "platform/SettingsStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSettings>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/Files.h"

namespace platform {
namespace {

QSettings OpenIni(const std::filesystem::path& file) {
    return QSettings(QString::fromStdString(file.string()), QSettings::IniFormat);
}

// Creates every missing folder of the path private to the user (0700); folders that exist
// keep their mode.
bool CreatePrivateFolders(const std::filesystem::path& folder) {
    std::error_code ec;
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return true;
    if (!CreatePrivateFolders(folder.parent_path())) return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Creates the folders (0700) and an empty file (0600) so that QSettings, which keeps the
// permissions of an existing file when it rewrites it, never exposes the values.
bool PrepareFile(const std::filesystem::path& file) {
    if (!CreatePrivateFolders(file.parent_path())) return false;
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600);
    ::close(fd);
    return true;
}

// QSettings parses a file once per process and serves later opens from its cache, without
// the format error, while the file's size and modification time stay the same (to the
// millisecond). A file found broken is therefore remembered as broken for as long.
struct FileState {
    long long size = -1;
    long long modifiedMs = -1;
    bool operator==(const FileState&) const = default;
};

FileState StateOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    return {static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000};
}

std::mutex gBrokenMutex;
// QSettings reads the time zone (tzset) and shares state between threads: the store is used by
// one thread at a time (the windows, the worker and the printing task all read it).
std::recursive_mutex gStoreMutex;
std::map<std::string, FileState> gBrokenFiles;

void RememberBroken(const std::filesystem::path& file) {
    std::lock_guard lock(gBrokenMutex);
    gBrokenFiles[file.string()] = StateOf(file);
}

bool KnownBroken(const std::filesystem::path& file) {
    std::lock_guard lock(gBrokenMutex);
    auto it = gBrokenFiles.find(file.string());
    return it != gBrokenFiles.end() && it->second == StateOf(file);
}

}  // namespace

std::optional<SettingsTrustProblem> CheckSettingsTrust(const std::filesystem::path& file) {
    const uid_t yo = ::geteuid();
    for (const auto& path : {file.parent_path(), file}) {
        struct stat st {};
        if (path.empty() || ::stat(path.c_str(), &st) != 0) continue;
        const std::string quoted = "'" + path.string() + "'";
        if (st.st_uid != yo && st.st_uid != 0) {
            const passwd* pw = ::getpwuid(yo);
            return SettingsTrustProblem{
                path, "belongs to user " + std::to_string(st.st_uid) + ", not to this user",
                "chown " + (pw ? std::string(pw->pw_name) : std::to_string(yo)) + " " + quoted};
        }
        if (st.st_mode & (S_IWGRP | S_IWOTH))
            return SettingsTrustProblem{
                path, "can be written by other users",
                S_ISDIR(st.st_mode) ? "chmod go-w " + quoted : "chmod 600 " + quoted};
    }
    return std::nullopt;
}

SettingsStore SettingsStore::ForLink() {
    return SettingsStore(ConfigRoot() / "VXR" / "Tavorix5.ini");
}

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path SettingsStore::ConfigRoot() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".config";
}

std::optional<std::map<std::string, std::string>> SettingsStore::ReadAll() const {
    std::lock_guard lock(gStoreMutex);
    std::error_code ec;
    bool exists = std::filesystem::exists(file_, ec);
    if (ec || (exists && (!std::filesystem::is_regular_file(file_, ec) ||
                          ::access(file_.c_str(), R_OK) != 0)))
        return std::nullopt;
    auto s = OpenIni(file_);
    const QStringList keys = s.allKeys();  // reads the file: only then is its status known
    if (s.status() != QSettings::NoError) {
        RememberBroken(file_);
        return std::nullopt;
    }
    if (KnownBroken(file_)) return std::nullopt;
    std::map<std::string, std::string> values;
    for (const auto& k : keys) values[k.toStdString()] = s.value(k).toString().toStdString();
    return values;
}

std::optional<std::string> SettingsStore::Read(const std::string& name) const {
    auto all = ReadAll();
    if (!all) return std::nullopt;
    auto it = all->find(name);
    return it == all->end() ? std::string() : it->second;
}

bool SettingsStore::Exists(const std::string& name) const {
    auto all = ReadAll();
    return all && all->count(name) > 0;
}

bool SettingsStore::Write(const std::string& name, const std::string& value) {
    return WriteAll({{name, value}});
}

bool SettingsStore::WriteAll(const std::vector<std::pair<std::string, std::string>>& values) {
    std::lock_guard lock(gStoreMutex);
    // A store that cannot be read is never rewritten: what could not be read would be lost.
    if (!ReadAll() || !PrepareFile(file_)) return false;
    auto s = OpenIni(file_);
    for (const auto& [name, value] : values)
        s.setValue(QString::fromStdString(name), QString::fromStdString(value));
    s.sync();
    if (s.status() != QSettings::NoError) return false;
    SyncFolder(file_.parent_path());
    return true;
}

}  // namespace platform
