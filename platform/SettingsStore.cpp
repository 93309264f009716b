#include "platform/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSettings>
#include <QString>
#include <cstdlib>

#include "platform/Files.h"

namespace platform {
namespace {

QSettings OpenIni(const std::filesystem::path& file) {
    return QSettings(QString::fromStdString(file.string()), QSettings::IniFormat);
}

// Creates the folder (0700) and an empty file (0600) so that QSettings, which keeps the
// permissions of an existing file when it rewrites it, never exposes the values.
bool PrepareFile(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600);
    ::close(fd);
    return true;
}

}  // namespace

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
    std::error_code ec;
    bool exists = std::filesystem::exists(file_, ec);
    if (ec || (exists && (!std::filesystem::is_regular_file(file_, ec) ||
                          ::access(file_.c_str(), R_OK) != 0)))
        return std::nullopt;
    auto s = OpenIni(file_);
    if (s.status() != QSettings::NoError) return std::nullopt;
    std::map<std::string, std::string> values;
    for (const auto& k : s.allKeys()) values[k.toStdString()] = s.value(k).toString().toStdString();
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
    if (!PrepareFile(file_)) return false;
    auto s = OpenIni(file_);
    for (const auto& [name, value] : values)
        s.setValue(QString::fromStdString(name), QString::fromStdString(value));
    s.sync();
    if (s.status() != QSettings::NoError) return false;
    SyncFolder(file_.parent_path());
    return true;
}

}  // namespace platform
