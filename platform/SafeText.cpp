#include "platform/SafeText.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform {
namespace {

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[at + i]) != prefix[i]) return false;
    return true;
}

// Where an address that starts at `from` ends: at a space, a control byte or a quote.
size_t UrlEnd(std::string_view text, size_t from) {
    while (from < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[from]);
        if (c == ' ' || IsControl(c) || c == '"' || c == '\'' || c == '<' || c == '>') break;
        ++from;
    }
    return from;
}

// The address without user information ("user:password@"), query and fragment.
std::string CleanUrl(std::string_view url, size_t schemeLength) {
    size_t hostStart = schemeLength;
    size_t pathStart = url.find_first_of("/?#", hostStart);
    if (pathStart == std::string_view::npos) pathStart = url.size();
    size_t at = url.substr(0, pathStart).rfind('@');
    if (at != std::string_view::npos && at >= hostStart) hostStart = at + 1;
    size_t queryStart = url.find_first_of("?#", pathStart);
    if (queryStart == std::string_view::npos) queryStart = url.size();
    return std::string(url.substr(0, schemeLength)) +
           std::string(url.substr(hostStart, queryStart - hostStart));
}

std::string WithoutUrlSecrets(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t scheme = StartsWithNoCase(text, i, "https://")  ? 8
                        : StartsWithNoCase(text, i, "http://") ? 7
                                                               : 0;
        if (scheme == 0) {
            out += text[i++];
            continue;
        }
        size_t end = UrlEnd(text, i + scheme);
        out += CleanUrl(text.substr(i, end - i), scheme);
        i = end;
    }
    return out;
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

// Words that make a name a secret's ("PASS", "password", "PASSCONFIG", "CLAVEFIRMA", "pwd").
bool NamesASecret(std::string_view name) {
    static constexpr std::array<std::string_view, 5> kWords{"pass", "pwd", "clave", "secret",
                                                            "token"};
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return std::any_of(kWords.begin(), kWords.end(),
                       [&](std::string_view w) { return lower.find(w) != std::string::npos; });
}

size_t SkipSpaces(std::string_view text, size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return i;
}

// Where the value that starts at `i` ends: a quoted value at its closing quote (kept out of
// the value), a bare one at a space, a control byte or a separator.
size_t ValueEnd(std::string_view text, size_t i) {
    if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
        char quote = text[i];
        for (size_t j = i + 1; j < text.size(); ++j) {
            if (text[j] == '\\') {
                ++j;
            } else if (text[j] == quote) {
                return j + 1;
            }
        }
        return text.size();
    }
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || IsControl(c) ||
            std::string_view("&,;\"'<>)]}").find(char(c)) != std::string_view::npos)
            break;
        ++i;
    }
    return i;
}

// "name=value", "name: value", "\"name\":\"value\"": the value masked when the name is a
// secret's.
std::string WithoutNamedSecrets(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (!IsNameChar(text[i])) {
            out += text[i++];
            continue;
        }
        size_t nameEnd = i;
        while (nameEnd < text.size() && IsNameChar(text[nameEnd])) ++nameEnd;
        out.append(text.substr(i, nameEnd - i));
        size_t sep = nameEnd;
        if (sep < text.size() && (text[sep] == '"' || text[sep] == '\'')) ++sep;
        sep = SkipSpaces(text, sep);
        if (!NamesASecret(text.substr(i, nameEnd - i)) || sep >= text.size() ||
            (text[sep] != '=' && text[sep] != ':')) {
            i = nameEnd;
            continue;
        }
        // "name: value" may have spaces before its value; "name= x" has an empty value.
        size_t valueStart = text[sep] == ':' ? SkipSpaces(text, sep + 1) : sep + 1;
        size_t valueEnd = ValueEnd(text, valueStart);
        if (valueEnd == valueStart) {
            i = nameEnd;
            continue;
        }
        out.append(text.substr(nameEnd, valueStart - nameEnd));
        bool quoted = text[valueStart] == '"' || text[valueStart] == '\'';
        out += quoted ? std::string(1, text[valueStart]) + "***" + text[valueStart] : "***";
        i = valueEnd;
    }
    return out;
}

// The length of the UTF-8 character at `i` (1 to 4), or 0 when the bytes there are not one.
size_t Utf8Length(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (n == 0 || c > 0xF4 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    unsigned char d = byte(i + 1);
    if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0) || (c == 0xF0 && d < 0x90) ||
        (c == 0xF4 && d >= 0x90))
        return 0;  // overlong, surrogate or past U+10FFFF
    return n;
}

// A character that some reader takes as the end of a line: C1 controls (NEL among them) and
// the Unicode line and paragraph separators.
bool BreaksALine(std::string_view ch) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(ch[k]); };
    if (ch.size() == 2) return b(0) == 0xC2 && b(1) < 0xA0;
    return ch.size() == 3 && b(0) == 0xE2 && b(1) == 0x80 && (b(2) == 0xA8 || b(2) == 0xA9);
}

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t n = Utf8Length(text, i);
        if (n == 0 || (n == 1 && IsControl(static_cast<unsigned char>(text[i]))) ||
            BreaksALine(text.substr(i, n))) {
            out += '?';
            i += n == 0 ? 1 : n;
            continue;
        }
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

// The text cut at a character boundary so that with kCutMark it fills `maxBytes`.
std::string Cut(std::string_view text, size_t maxBytes) {
    size_t cut = std::min(text.size(), maxBytes - kCutMark.size());
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + std::string(kCutMark);
}

}  // namespace

std::string SafeLine(std::string_view text, size_t maxBytes) {
    maxBytes = std::max(maxBytes, kCutMark.size());
    // Enough of a long text to fill the line after masking; the rest is never looked at.
    const size_t looked = std::min(text.size(), maxBytes * 4);
    std::string out = Printable(WithoutNamedSecrets(WithoutUrlSecrets(text.substr(0, looked))));
    if (out.size() <= maxBytes && looked == text.size()) return out;
    return Cut(out, maxBytes);
}

std::string Excerpt(std::string_view text, size_t maxBytes) {
    maxBytes = std::max(maxBytes, kCutMark.size());
    return text.size() <= maxBytes ? std::string(text) : Cut(text, maxBytes);
}

}  // namespace platform
