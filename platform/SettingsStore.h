#pragma once
// Per-user settings store: named text values under one key. On Linux an INI file
// (mode 0600) under $XDG_CONFIG_HOME; the same value names as the Windows registry key.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class SettingsStore {
  public:
    // The store of the link program: <config>/VXR/Tavorix5.ini.
    static SettingsStore ForLink();
    // A store at an explicit file (tests, other programs).
    explicit SettingsStore(std::filesystem::path file);

    const std::filesystem::path& File() const { return file_; }

    // Reads a value as text. nullopt when the store cannot be read; an empty
    // text when the value is missing (check Exists to tell the two apart).
    std::optional<std::string> Read(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // Every stored value at once; nullopt when the store cannot be read.
    std::optional<std::map<std::string, std::string>> ReadAll() const;
    // Writes one value durably; false when the store could not be written, or could not be
    // read (a store is never rewritten without what it held).
    bool Write(const std::string& name, const std::string& value);
    // Writes several values in one durable step: all of them or none.
    bool WriteAll(const std::vector<std::pair<std::string, std::string>>& values);

    static std::filesystem::path ConfigRoot();

  private:
    std::filesystem::path file_;
};

// What makes a settings file not its user's own: it or its folder belongs to another user
// than this one or root, or group or others may write it. `fix` is the shell command that
// mends it.
struct SettingsTrustProblem {
    std::filesystem::path path;  // the file or its folder
    std::string why;
    std::string fix;
};
// The first problem of `file` and its folder; nullopt when both are the user's own (a file or
// folder not made yet is: the store makes them private).
std::optional<SettingsTrustProblem> CheckSettingsTrust(const std::filesystem::path& file);
// The status a program ends with when it does not start because of such a problem: the
// service unit does not restart on it.
inline constexpr int kExitSettingsNotOwn = 78;

}  // namespace platform
