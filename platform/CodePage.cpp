/*
 * Converts text between UTF-8 and 8-bit code pages through iconv. Converter owns one iconv
 * descriptor for a single call and pushes the whole input through a 256-byte buffer, putting a
 * replacement in place of each sequence it cannot convert. The free functions open a fresh
 * converter on every call and return the input unchanged when iconv does not know the code page.
 * SingleByteCodePage builds a 256-entry decode table by converting each high byte alone to
 * UTF-32LE, and Of keeps up to 16 such tables under a mutex.
 */
#include "platform/CodePage.h"

#include <iconv.h>

#include <QString>
#include <cerrno>
#include <map>
#include <mutex>

namespace platform {
namespace {

class Converter {
  public:
    Converter(const std::string& to, const std::string& from)
        : cd_(iconv_open(to.c_str(), from.c_str())) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    // iconv_open reports failure as (iconv_t)-1, so ok() compares against that value and the
    // destructor closes only a real descriptor.
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Handle() const { return cd_; }

    // Converts the whole input; an input sequence that cannot be converted is replaced
    // and skipped (inputStep bytes at a time).
    std::string Run(std::string_view in, std::string_view replacement, size_t inputStep) {
        std::string out;
        char* src = const_cast<char*>(in.data());
        size_t left = in.size();
        char buffer[256];
        while (left > 0) {
            char* dst = buffer;
            size_t room = sizeof buffer;
            size_t r = iconv(cd_, &src, &left, &dst, &room);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            // E2BIG only means the buffer filled: what fit was appended, and the loop continues
            // with a fresh buffer without skipping anything. For EILSEQ one sequence is replaced
            // and skipped, and for any other error everything left is skipped. For example, "é"
            // (C3 A9) sent to a code page that lacks it gives EILSEQ at C3, and one '?' replaces
            // both bytes.
            if (r == static_cast<size_t>(-1) && errno != E2BIG) {
                out.append(replacement);
                size_t skip =
                    std::min(left, errno == EILSEQ ? SequenceLength(*src, inputStep) : left);
                src += skip;
                left -= skip;
            }
        }
        return out;
    }

  private:
    // With inputStep 0, this is the length a UTF-8 lead byte announces: 0xF0 and above 4, 0xE0 3,
    // 0xC0 2, anything else (ASCII or a stray continuation byte) 1.
    static size_t SequenceLength(char lead, size_t inputStep) {
        if (inputStep != 0) return inputStep;
        auto c = static_cast<unsigned char>(lead);
        if (c >= 0xF0) return 4;
        if (c >= 0xE0) return 3;
        if (c >= 0xC0) return 2;
        return 1;
    }
    iconv_t cd_;
};

}  // namespace

std::string ToCodePage(std::string_view utf8, const std::string& codePage) {
    Converter c(codePage, "UTF-8");
    if (!c.ok()) return std::string(utf8);
    return c.Run(utf8, "?", 0);
}

std::string FromCodePage(std::string_view bytes, const std::string& codePage) {
    Converter c("UTF-8", codePage);
    if (!c.ok()) return std::string(bytes);
    // These replacement bytes are U+FFFD in UTF-8, and undefined bytes are skipped one at a time.
    return c.Run(bytes, "\xEF\xBF\xBD", 1);
}

bool IsKnownCodePage(const std::string& codePage) {
    Converter c(codePage, "UTF-8");
    return c.ok();
}

namespace {

// Decodes one byte alone: true when it gives exactly one character `codePoint` or the code
// page leaves it undefined; false when it starts a longer sequence or gives several.
bool DecodesAlone(Converter& toUtf32, unsigned char byte, char32_t& codePoint) {
    // Resets the shift state so an earlier byte cannot change how this one decodes.
    iconv(toUtf32.Handle(), nullptr, nullptr, nullptr, nullptr);
    char in = static_cast<char>(byte);
    char* src = &in;
    size_t left = 1;
    unsigned char out[16];
    char* dst = reinterpret_cast<char*>(out);
    size_t room = sizeof out;
    codePoint = 0;
    // A failure counts as an undefined byte only for EILSEQ on a byte of 0x80 or above. EINVAL
    // (the byte opens a longer sequence) or a rejected ASCII byte means the code page is not
    // single-byte.
    if (iconv(toUtf32.Handle(), &src, &left, &dst, &room) == static_cast<size_t>(-1))
        return errno == EILSEQ && byte >= 0x80;
    // Exactly four output bytes is one UTF-32 character; more means one byte gave several.
    if (sizeof out - room != 4) return false;
    codePoint = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    return true;
}

}  // namespace

// An undefined high byte leaves codePoint 0 and is accepted.
bool IsSingleByteCodePage(const std::string& codePage) {
    Converter toUtf32("UTF-32LE", codePage);
    if (!toUtf32.ok()) return false;
    for (int b = 0; b < 256; ++b) {
        char32_t codePoint = 0;
        if (!DecodesAlone(toUtf32, static_cast<unsigned char>(b), codePoint)) return false;
        if (b < 0x80 && codePoint != static_cast<char32_t>(b)) return false;
    }
    return true;
}

}  // namespace platform

namespace platform {

// Each entry starts as its own byte value. Entries below 128, and every entry when iconv lacks the
// code page, keep it. For an undefined high byte, Run with an empty replacement returns nothing,
// so that entry also keeps its own value.
SingleByteCodePage::SingleByteCodePage(const std::string& codePage) {
    Converter c("UTF-32LE", codePage);
    for (int b = 0; b < 256; ++b) {
        decode_[b] = static_cast<char32_t>(b);
        if (!c.ok() || b < 128) continue;
        char in = static_cast<char>(b);
        std::string out = c.Run(std::string_view(&in, 1), "", 1);
        iconv(c.Handle(), nullptr, nullptr, nullptr, nullptr);  // reset the state between bytes
        if (out.size() == 4) {
            decode_[b] = static_cast<char32_t>(static_cast<unsigned char>(out[0]) |
                                               static_cast<unsigned char>(out[1]) << 8 |
                                               static_cast<unsigned char>(out[2]) << 16 |
                                               static_cast<unsigned char>(out[3]) << 24);
        }
    }
}

// Returns a copy. The lock is held while a table is built, so concurrent callers wait for it.
SingleByteCodePage SingleByteCodePage::Of(const std::string& codePage) {
    // Code pages come from the settings: a handful at most. Past that (names that are not
    // code pages, say) tables are built each time rather than kept without bound.
    constexpr size_t kKept = 16;
    static std::mutex mutex;
    static std::map<std::string, SingleByteCodePage> kept;
    std::lock_guard lock(mutex);
    if (auto it = kept.find(codePage); it != kept.end()) return it->second;
    SingleByteCodePage table(codePage);
    if (kept.size() < kKept) kept.emplace(codePage, table);
    return table;
}

// A linear search from 0x80, so the lowest matching byte wins. For example, an undefined byte 0x81
// decodes to U+0081, and U+0081 encodes back to 0x81.
unsigned char SingleByteCodePage::Encode(char32_t codePoint) const {
    if (codePoint < 128) return static_cast<unsigned char>(codePoint);
    for (int b = 128; b < 256; ++b)
        if (decode_[b] == codePoint) return static_cast<unsigned char>(b);
    return '?';
}

// Exactly one code point per input byte.
std::u32string SingleByteCodePage::DecodeAll(std::string_view bytes) const {
    std::u32string out;
    out.reserve(bytes.size());
    for (char b : bytes) out += Decode(static_cast<unsigned char>(b));
    return out;
}

std::string SingleByteCodePage::EncodeAll(std::u32string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) out += static_cast<char>(Encode(c));
    return out;
}

}  // namespace platform

namespace platform {

std::string SingleByteCodePage::DecodeToUtf8(std::string_view bytes) const {
    std::u32string text = DecodeAll(bytes);
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

// Qt decodes the UTF-8 into code points, and each one becomes one byte through Encode.
std::string SingleByteCodePage::EncodeFromUtf8(std::string_view utf8) const {
    auto text =
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU32String();
    return EncodeAll(text);
}

}  // namespace platform
