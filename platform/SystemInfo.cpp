/*
 * Derives the till's computer name from the host name, and finds the per-user documents and data
 * folders. The folders come from XDG variables, falling back to HOME and then to the current
 * folder.
 */
#include "platform/SystemInfo.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform {

std::string ComputerName(const std::string& override) {
    if (!override.empty()) return override;
    char host[256] = {};
    // Passing one less than the buffer size keeps a terminating zero even if the host name is cut
    // short.
    if (::gethostname(host, sizeof host - 1) != 0) return {};
    std::string name(host);
    // For example, `till1.shop.local` gives `till1`; with no dot, `find` returns npos and `substr`
    // keeps the whole name.
    name = name.substr(0, name.find('.'));
    if (name.size() > 15) name.resize(15);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

std::filesystem::path DocumentsFolder() {
    if (const char* docs = std::getenv("XDG_DOCUMENTS_DIR"); docs && *docs) return docs;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / "Documents";
}

std::filesystem::path DataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return data;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local" / "share";
}

}  // namespace platform
