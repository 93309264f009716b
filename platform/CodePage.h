#pragma once
// Conversion between the program's UTF-8 text and the till's 8-bit code pages (iconv).
#include <string>
#include <string_view>

namespace platform {

inline constexpr const char* kDefaultCodePage = "CP1252";

// UTF-8 -> code page. Characters the code page lacks become '?'.
std::string ToCodePage(std::string_view utf8, const std::string& codePage);
// Code page -> UTF-8. Bytes the code page does not define become U+FFFD.
std::string FromCodePage(std::string_view bytes, const std::string& codePage);
// True when iconv knows the code page.
bool IsKnownCodePage(const std::string& codePage);

}  // namespace platform
