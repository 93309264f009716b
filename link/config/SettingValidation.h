#pragma once
// Checks of the values `Tavorix config set` accepts. Each returns why a value is refused,
// or nothing when it is good.
#include <filesystem>
#include <optional>
#include <string>

using SettingProblem = std::optional<std::string>;

// "1" or "0".
SettingProblem CheckBoolean(const std::string& name, const std::string& value);
// Any text but an empty one.
SettingProblem CheckNotEmpty(const std::string& name, const std::string& value);
// Empty (the computer's name) or at most 15 printable ASCII characters: the name the device
// keeps for this till and gives back in every operation of it.
SettingProblem CheckTerminalName(const std::string& name, const std::string& value);
// An 8-bit single-byte code page that iconv knows: request files are read byte by byte.
SettingProblem CheckCodePage(const std::string& name, const std::string& value);
// Empty (not pinned) or a SHA-256 in base64: 44 characters that decode to 32 bytes.
SettingProblem CheckKeyPin(const std::string& name, const std::string& value);
// Empty (not set) or a host name, an IPv4 address or a bracketed IPv6 address, with an
// optional ":port" (1-65535); the link puts "https://" before it, so no scheme, path or space.
SettingProblem CheckDeviceAddress(const std::string& name, const std::string& value);

// Empty (none) or an absolute path to a file: not a folder's name (no trailing '/'), no control
// character.
SettingProblem CheckFilePath(const std::string& name, const std::string& value);

// Empty or a Spanish code ("ES", "NTV": the built-in texts), or a language whose catalogue the
// program carries.
SettingProblem CheckLanguageCode(const std::string& name, const std::string& value);

// Why the link cannot create files in a folder it must write into.
enum class FolderProblem { Missing, NotAFolder, NotWritable };

// Whether files can be created in `folder` now: it must answer (a network share is given a
// second), be a folder, and take a new file. The probe is a hidden file with an unguessable
// name, created exclusively and removed at once; no request has such a name.
std::optional<FolderProblem> CheckWritableFolder(const std::filesystem::path& folder);
