/*
 * Text helpers for records. RecordLines splits at LF and drops one trailing CR. WholeInt32 accepts
 * a line only when strtoll consumes all of it and the value fits int32_t. PercentEncode escapes
 * each byte that a predicate rejects.
 */
#include "common/RecordText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

std::vector<std::string> RecordLines(std::string_view text) {
    std::vector<std::string> lines;
    // For example, "a\r\nb" gives "a" and "b". "a\n" gives only "a", because the loop stops once
    // start reaches the end. "\n\n" gives two empty lines.
    for (size_t start = 0; start < text.size();) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

std::optional<int32_t> WholeInt32(const std::string& line) {
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(line.c_str(), &end, 10);
    // errno is cleared first so that overflow is caught. "" and "12x" fail because of end.
    // 3000000000 fits a long long but exceeds INT32_MAX, so it fails too.
    if (line.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(v);
}

std::string PercentEncode(std::string_view bytes, bool (*safe)(unsigned char)) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (safe(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high nibble comes first, so byte 0x20 becomes "%20".
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

bool IsUrlUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

bool IsPrintableNotSpaceOrPercent(unsigned char c) {
    return c > 0x20 && c < 0x7F && c != '%';
}
