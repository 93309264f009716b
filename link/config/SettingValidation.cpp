/*
 * Checks the text values the settings command accepts. Each check returns a message naming the
 * setting when a value is refused, and nothing when it is accepted. Helpers in the anonymous
 * namespace split a device address into host and optional port, then test the host as DNS labels,
 * as a dotted IPv4 address through inet_pton, or as a bracketed IPv6 address, and the port as a
 * number. The public checks keep no state and do not depend on one another. CheckWritableFolder
 * goes past the text: it probes the file system by creating and removing a temporary file.
 */
#include "link/config/SettingValidation.h"

#include <arpa/inet.h>
#include <stdlib.h>
#include <unistd.h>

#include <QByteArray>
#include <algorithm>
#include <cctype>

#include "platform/CodePage.h"
#include "platform/InterfaceLanguage.h"
#include "platform/Reachability.h"

namespace {

// This is the base64 alphabet without '='. CheckKeyPin checks the padding separately, by its
// position.
bool IsBase64Character(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
}

// One DNS label is 1 to 63 letters, digits or hyphens, and does not begin or end with a hyphen.
// For example, "a-b" passes, while "-a" and "a-" are refused.
bool IsHostLabel(const std::string& label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
        return false;
    return std::all_of(label.begin(), label.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
    });
}

// A host name of dot-separated labels; one made of digits and dots must be an IPv4 address.
bool IsHostName(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    bool numeric = std::all_of(host.begin(), host.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
    });
    if (numeric) {
        in_addr address{};
        return ::inet_pton(AF_INET, host.c_str(), &address) == 1;
    }
    // The loop walks the name label by label. For "a.b", find gives 1 and the label "a"; from 2 it
    // gives npos, and substr with that huge length takes "b" to the end, so the loop returns true.
    // An empty label, as in "a..b" or a trailing dot, fails IsHostLabel.
    size_t start = 0;
    while (true) {
        size_t dot = host.find('.', start);
        if (!IsHostLabel(host.substr(start, dot - start))) return false;
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

// Only the text inside the brackets reaches this, so "[fd00::5]" is tested as "fd00::5".
bool IsIPv6Address(const std::string& host) {
    in6_addr address{};
    return ::inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

bool IsPort(const std::string& port) {
    // At most five digits keeps stoi far from overflow (99999 at most), and the digits-only test
    // keeps it from throwing. The range check then refuses "0" and "65536", while "00080" passes
    // as 80.
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        }))
        return false;
    int value = std::stoi(port);
    return value >= 1 && value <= 65535;
}

// bracketed tells CheckDeviceAddress to test host as IPv6 rather than as a name or IPv4 address.
// port is unset when there is no colon, and is empty for "host:".
struct HostPort {
    std::string host;
    std::optional<std::string> port;
    bool bracketed = false;
};

// Splits "host", "host:port", "[v6]" or "[v6]:port"; nothing when the shape is none of them.
std::optional<HostPort> SplitHostPort(const std::string& address) {
    HostPort parts;
    // Traced cases: "[fd00::5]:443" gives host "fd00::5" and port "443". "[fd00::5]" gives the
    // host alone. "box:80" gives "box" and "80". "fd00::5" has a second colon and yields nothing.
    size_t colon = address.find(':');
    parts.bracketed = !address.empty() && address.front() == '[';
    if (parts.bracketed) {
        size_t close = address.find(']');
        if (close == std::string::npos) return std::nullopt;
        parts.host = address.substr(1, close - 1);
        // colon now points just past ']'. At the end of the text there is no port; any character
        // there other than ':', as in "[::1]x", is refused.
        colon = close + 1;
        if (colon == address.size()) return parts;
        if (address[colon] != ':') return std::nullopt;
    } else {
        if (colon != std::string::npos && address.find(':', colon + 1) != std::string::npos)
            return std::nullopt;  // an IPv6 address without brackets
        parts.host = address.substr(0, colon);
    }
    // A trailing colon leaves an empty port, which IsPort then refuses with the port message.
    if (colon != std::string::npos) parts.port = address.substr(colon + 1);
    return parts;
}

}  // namespace

SettingProblem CheckBoolean(const std::string& name, const std::string& value) {
    if (value == "1" || value == "0") return std::nullopt;
    return name + " takes 1 or 0";
}

SettingProblem CheckNotEmpty(const std::string& name, const std::string& value) {
    if (!value.empty()) return std::nullopt;
    return name + " cannot be empty";
}

SettingProblem CheckTerminalName(const std::string& name, const std::string& value) {
    // An empty name passes too: all_of over nothing is true and its size is 0.
    constexpr size_t kMaximo = 15;
    bool imprimible = std::all_of(value.begin(), value.end(),
                                  [](unsigned char c) { return c >= 0x20 && c < 0x7F; });
    if (value.size() <= kMaximo && imprimible) return std::nullopt;
    return name +
           " takes at most 15 printable characters (letters, digits, signs, spaces), "
           "as the device keeps them";
}

SettingProblem CheckCodePage(const std::string& name, const std::string& value) {
    // Unlike the other messages, the unknown-code-page message does not carry the setting's name.
    if (!platform::IsKnownCodePage(value)) return "unknown code page \"" + value + "\"";
    if (platform::IsSingleByteCodePage(value)) return std::nullopt;
    return name + " takes an 8-bit single-byte code page such as CP1252, CP850 or ISO-8859-15: \"" +
           value + "\" is not one";
}

SettingProblem CheckLanguageCode(const std::string& name, const std::string& value) {
    if (platform::IdiomaDisponible(value)) return std::nullopt;
    return name +
           " takes a language this program carries (CA, DE, EN, FR, IT, PT) or nothing "
           "for Spanish, not \"" +
           value + "\"";
}

SettingProblem CheckKeyPin(const std::string& name, const std::string& value) {
    if (value.empty()) return std::nullopt;
    // 32 bytes encode to 43 base64 characters plus one '=' of padding, hence the length of 44 with
    // '=' in the last place. The decode below then confirms that the text really yields 32 bytes.
    bool shape = value.size() == 44 && value[43] == '=' &&
                 std::all_of(value.begin(), value.end() - 1, IsBase64Character);
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(value),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    // decoded converts to true only when decoding met no error, because of
    // AbortOnBase64DecodingErrors.
    if (shape && decoded && decoded.decoded.size() == 32) return std::nullopt;
    return name + " takes a SHA-256 in base64 (44 characters, as the simulator prints it) or " +
           "nothing";
}

SettingProblem CheckFilePath(const std::string& name, const std::string& value) {
    if (value.empty()) return std::nullopt;
    // A leading '/' is required, so relative paths are refused. A trailing '/' marks a folder,
    // which also refuses "/" on its own.
    if (value.front() != '/' || value.back() == '/' ||
        std::any_of(value.begin(), value.end(),
                    [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); }))
        return name + " takes the absolute path of a file (or nothing)";
    return std::nullopt;
}

SettingProblem CheckDeviceAddress(const std::string& name, const std::string& value) {
    if (value.empty()) return std::nullopt;
    const std::string expected = name + " takes a host name or address with an optional :port";
    if (value.find("://") != std::string::npos)
        return expected + ", without a scheme: \"" + value + "\"";
    if (value.find('/') != std::string::npos)
        return expected + ", without a path: \"" + value + "\"";
    if (std::any_of(value.begin(), value.end(),
                    [](char c) { return std::isspace(static_cast<unsigned char>(c)); }))
        return expected + ", without spaces: \"" + value + "\"";
    auto parts = SplitHostPort(value);
    if (!parts)
        return expected + " (an IPv6 address goes in brackets: [fd00::5]:443): \"" + value + "\"";
    // A bracketed host must be IPv6, and an unbracketed one a name or IPv4 address, so "[box]" is
    // refused.
    if (!(parts->bracketed ? IsIPv6Address(parts->host) : IsHostName(parts->host)))
        return expected + ": \"" + parts->host + "\" is not a host name or address";
    if (parts->port && !IsPort(*parts->port)) return expected + ": the port must be 1 to 65535";
    return std::nullopt;
}

std::optional<FolderProblem> CheckWritableFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // When the folder does not answer, an existing non-folder gives NotAFolder. Anything else
    // gives Missing, including a stat error that leaves exists false.
    if (!platform::IsFolderReachable(folder))
        return std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec)
                   ? FolderProblem::NotAFolder
                   : FolderProblem::Missing;
    // mkstemp replaces the six X characters with a unique suffix in place, so the string must be a
    // writable buffer. The file is created exclusively.
    std::string probe = (folder / ".tavorix-prueba-XXXXXX").string();
    int fd = ::mkstemp(probe.data());
    // Reaching this failure means the folder answered and is a folder, but does not take new
    // files.
    if (fd < 0) return FolderProblem::NotWritable;
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}
