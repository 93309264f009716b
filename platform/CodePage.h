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
// True when iconv knows the code page and it is an 8-bit single-byte one that keeps ASCII:
// every byte alone is one character (or undefined), never part of a longer sequence.
// UTF-8, UTF-16 and the multi-byte Asian code pages are not.
bool IsSingleByteCodePage(const std::string& codePage);

}  // namespace platform

namespace platform {

// A single-byte code page as a table, for conversions that must round-trip every byte
// (bytes the code page leaves undefined stand for the code point of the same value).
class SingleByteCodePage {
  public:
    explicit SingleByteCodePage(const std::string& codePage);
    // The table of a code page, built once per process: building one loads iconv's module for
    // the code page and unloads it again, which a request's signature should not pay for.
    static SingleByteCodePage Of(const std::string& codePage);
    char32_t Decode(unsigned char byte) const { return decode_[byte]; }
    // The byte of a code point; '?' when the code page lacks it.
    unsigned char Encode(char32_t codePoint) const;
    std::u32string DecodeAll(std::string_view bytes) const;
    std::string EncodeAll(std::u32string_view text) const;
    // The same, to and from UTF-8: every byte survives the way there and back, so a text
    // taken from a file can be turned back into exactly the file's bytes.
    std::string DecodeToUtf8(std::string_view bytes) const;
    std::string EncodeFromUtf8(std::string_view utf8) const;

  private:
    char32_t decode_[256];
};

}  // namespace platform
