#pragma once
// Small text helpers of the program's own records: lines, whole numbers and percent-encoding.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lines of a text (CR LF or LF), as bytes; a last line without an end is kept.
std::vector<std::string> RecordLines(std::string_view text);

// A whole line as a decimal integer that fits 32 bits.
std::optional<int32_t> WholeInt32(const std::string& line);

// Every byte for which `safe` is false as %XX (upper-case hex); the rest as they are.
std::string PercentEncode(std::string_view bytes, bool (*safe)(unsigned char));

// The unreserved characters of a URL (letters, digits, "-_.~").
bool IsUrlUnreserved(unsigned char c);
// Printable ASCII but space and '%': a name kept on one line of a record, split at spaces.
bool IsPrintableNotSpaceOrPercent(unsigned char c);
