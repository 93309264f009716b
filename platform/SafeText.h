#pragma once
// Text from outside the program (device answers, names from shared folders) made fit to stand
// in a log line, on standard error or in a reply.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr size_t kSafeLineBytes = 256;
// What ends a text that SafeLine cut short.
inline constexpr std::string_view kCutMark = " [...]";

// One line of valid UTF-8 at most `maxBytes` long (at least the cut mark's length):
// - control characters (C0, DEL, C1, the Unicode line and paragraph separators) and bytes that
//   are not UTF-8 become '?', so no text can start a line of its own;
// - an http(s) address loses its query, fragment and user information;
// - the value of anything named like a password or a key ("password=...", "\"pass\": \"...\"",
//   "PASS ...: ...", "clave=...", "token=...") becomes "***";
// - a longer text is cut at a character boundary and ends in kCutMark.
// A clean short text comes back unchanged.
std::string SafeLine(std::string_view text, size_t maxBytes = kSafeLineBytes);

// The text unchanged when it fits in `maxBytes` (at least the cut mark's length); else cut at
// a character boundary and ended in kCutMark. Nothing else is cleaned: for texts that are
// cleaned where they are shown.
std::string Excerpt(std::string_view text, size_t maxBytes = kSafeLineBytes);

}  // namespace platform
