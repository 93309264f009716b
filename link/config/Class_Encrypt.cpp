/*
 * Encodes and decodes the stored password on UTF-16 code units, with the key repeated to the
 * text's length. EncryptDouble adds each key unit modulo 255 and writes two upper-case hex digits
 * per unit, and DecryptDouble reverses it. DecryptSimple shifts letters and digits back by the
 * key's units taken modulo 10.
 */
#include "link/config/Class_Encrypt.h"

#include <QString>

namespace {

std::u16string Utf16(const std::string& s) {
    return QString::fromStdString(s).toStdU16String();
}
std::string Utf8(const std::u16string& s) {
    return QString::fromStdU16String(s).toStdString();
}

// Repeats `text` end to end and cuts it to exactly n units.
template <typename S>
S Extend(const S& text, size_t n) {
    S out;
    // An empty text gives an empty result, which the callers meet with a key unit of 0.
    if (text.empty()) return out;
    while (out.size() < n) out += text;
    out.resize(n);
    return out;
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    // Lower-case hex and any other unit count as 0.
    return 0;
}

int PositiveMod(int value, int m) {
    int r = value % m;
    return r < 0 ? r + m : r;
}

}  // namespace

std::string TEncrypt::EncryptDouble(const std::string& sCadena, const std::string& sKey) {
    static const char* kHex = "0123456789ABCDEF";
    auto text = Utf16(sCadena);
    auto key = Extend(Utf16(sKey), text.size());
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        int k = i < key.size() ? key[i] : 0;
        // The remainder is 0 to 254, so it always fits two hex digits. Example: 'A' (65) with key
        // 'B' (66) gives 131, written "83".
        int v = (text[i] + k) % 255;
        out += kHex[v >> 4];
        out += kHex[v & 15];
    }
    return out;
}

std::optional<std::string> TEncrypt::DecryptDouble(const std::string& sCadena,
                                                   const std::string& sKey) {
    auto text = Utf16(sCadena);
    if (text.size() % 2 != 0) return std::nullopt;
    auto key = Extend(Utf16(sKey), text.size() / 2);
    std::u16string out;
    for (size_t i = 0; i < text.size() / 2; ++i) {
        // Example: "83" is 131; less key 'B' (66) it gives 65, 'A'.
        int v = 16 * HexValue(text[2 * i]) + HexValue(text[2 * i + 1]);
        int k = i < key.size() ? key[i] : 0;
        out += static_cast<char16_t>(PositiveMod(v - k, 255));
    }
    return Utf8(out);
}

std::optional<std::string> TEncrypt::DecryptSimple(const std::string& sCadena,
                                                   const std::string& sKey) {
    auto text = Utf16(sCadena);
    if (sKey.empty() && !text.empty()) return std::nullopt;  // no key digits to decode with
    std::u16string digits;
    // Each key unit keeps only its last decimal digit: '7' (55) becomes 5.
    for (char16_t c : Utf16(sKey)) digits += static_cast<char16_t>(c % 10);
    digits = Extend(digits, text.size());
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        int k = i < digits.size() ? digits[i] : 0;
        if (c == u'\u00D1') {
            out += c;
        } else if (c >= u'0' && c <= u'9') {
            // Digits wrap within 0 to 9: '3' with key digit 5 gives '8'.
            out += static_cast<char16_t>(u'0' + PositiveMod(c - u'0' - k, 10));
        } else {
            // Any other unit is treated as an upper-case letter and wraps within A to Z: 'C' with
            // 5 gives 2 − 5, wrapped to 23, so 'X'.
            out += static_cast<char16_t>(u'A' + PositiveMod(c - 65 - k, 26));
        }
    }
    return Utf8(out);
}
