/*
 * Hashes and checks the configuration password in the form "scheme$iterations$salt$hash".
 * HashPassword draws a random salt, derives the hash with PBKDF2-HMAC-SHA-256 through OpenSSL and
 * joins the parts. Parse splits a stored value back into its count, salt and hash, refusing any
 * value that strays from the form. VerifyPassword derives again with the stored salt and count,
 * and compares the two hashes in constant time.
 */
#include "common/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <vector>

namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr size_t kSaltBytes = 16, kHashBytes = 32;
// Bounds for a stored count: a changed file must not make a check last for ever.
constexpr int kMinIterations = 1000, kMaxIterations = 10'000'000;

std::string Base64(const std::vector<unsigned char>& bytes) {
    // There are four characters for each started group of three bytes. The 16 salt bytes give 4*6
    // = 24 characters and the 32 hash bytes give 4*11 = 44.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                            static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

std::vector<unsigned char> FromBase64(std::string_view text, size_t expected) {
    // EVP_DecodeBlock counts '=' padding as zero bytes, so the padding is subtracted afterwards.
    // For example, 24 characters ending in "==" decode to 18 bytes, less 2, which leaves the 16 of
    // a salt. A length that is not a multiple of 4, or any other decoded size, gives an empty
    // vector, and Parse takes that as failure.
    std::vector<unsigned char> out(3 * (text.size() / 4) + 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0 || text.size() % 4 != 0) return {};
    size_t padding = text.size() - std::min(text.size(), text.find_last_not_of('=') + 1);
    out.resize(static_cast<size_t>(n) - padding);
    return out.size() == expected ? out : std::vector<unsigned char>{};
}

std::vector<unsigned char> Derive(std::string_view password, const std::vector<unsigned char>& salt,
                                  int iterations) {
    std::vector<unsigned char> hash(kHashBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(hash.size()), hash.data()) != 1)
        return {};
    return hash;
}

struct Parsed {
    int iterations = 0;
    std::vector<unsigned char> salt, hash;
};

bool Parse(std::string_view stored, Parsed& p) {
    // Cuts the part before the next '$' off `stored` and returns false when no '$' is left. After
    // three parts, `stored` holds only the hash.
    auto next = [&](std::string_view& part) {
        auto end = stored.find('$');
        part = stored.substr(0, end);
        stored = end == std::string_view::npos ? std::string_view() : stored.substr(end + 1);
        return end != std::string_view::npos;
    };
    std::string_view scheme, iterations, salt;
    if (!next(scheme) || scheme != kScheme || !next(iterations) || !next(salt)) return false;
    // The number must take the whole field and lie within kMinIterations..kMaxIterations. So
    // "200000x" and "50" are both rejected.
    auto [ptr, ec] =
        std::from_chars(iterations.data(), iterations.data() + iterations.size(), p.iterations);
    if (ec != std::errc() || ptr != iterations.data() + iterations.size() ||
        p.iterations < kMinIterations || p.iterations > kMaxIterations)
        return false;
    p.salt = FromBase64(salt, kSaltBytes);
    p.hash = FromBase64(stored, kHashBytes);
    return !p.salt.empty() && !p.hash.empty();
}

}  // namespace

std::string HashPassword(std::string_view password, int iterations) {
    std::vector<unsigned char> salt(kSaltBytes);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) return {};
    auto hash = Derive(password, salt, iterations);
    if (hash.empty()) return {};
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + Base64(salt) + "$" +
           Base64(hash);
}

bool IsPasswordHash(std::string_view stored) {
    Parsed p;
    return Parse(stored, p);
}

bool VerifyPassword(std::string_view typed, std::string_view stored) {
    Parsed p;
    // A value that is not a hash is compared as plain text: the length first, then the bytes with
    // CRYPTO_memcmp.
    if (!Parse(stored, p))
        return typed.size() == stored.size() &&
               CRYPTO_memcmp(typed.data(), stored.data(), typed.size()) == 0;
    auto hash = Derive(typed, p.salt, p.iterations);
    // If derivation fails, the hash is empty, fails the size check, and the password is refused.
    return hash.size() == p.hash.size() &&
           CRYPTO_memcmp(hash.data(), p.hash.data(), hash.size()) == 0;
}
