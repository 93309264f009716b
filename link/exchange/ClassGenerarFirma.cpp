/*
 * Builds reply signatures. CalcularFirmaOperacion writes its four integers in decimal ahead of the
 * text and passes the result to CalcularFirmaTexto. That function appends the key, converts the
 * whole text from UTF-8 to the named single-byte code page, and has Sha1Hex hash those bytes into
 * lower-case hex.
 */
#include "link/exchange/ClassGenerarFirma.h"

#include <openssl/evp.h>

#include <memory>

#include "platform/CodePage.h"

namespace {

std::string Sha1Hex(const std::string& bytes) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // If any OpenSSL step fails, the result is an empty string, never a partial digest.
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1)
        return {};
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        // The high nibble is written first: the byte 0x3a gives "3" then "a", so a 20-byte SHA-1
        // digest becomes 40 characters.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

}  // namespace

std::string CalcularFirmaOperacion(int32_t a, int32_t b, int32_t c, int32_t d,
                                   const std::string& texto, const std::string& claveFirma,
                                   const std::string& codePage) {
    // The numbers are joined with no separator: a=1, b=-2, c=30, d=4 with texto "X" signs
    // "1-2304X" followed by the key.
    return CalcularFirmaTexto(
        std::to_string(a) + std::to_string(b) + std::to_string(c) + std::to_string(d) + texto,
        claveFirma, codePage);
}

std::string CalcularFirmaTexto(const std::string& texto, const std::string& claveFirma,
                               const std::string& codePage) {
    // Through the byte-keeping table: a text read from a request signs as the request's own
    // bytes, including those the code page leaves undefined.
    return Sha1Hex(platform::SingleByteCodePage::Of(codePage).EncodeFromUtf8(texto + claveFirma));
}
