#pragma once
// The configuration password is kept only as a salted slow hash, never in the clear:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>" (PBKDF2-HMAC-SHA-256, a random
// 16-byte salt, a 32-byte hash).
#include <string>
#include <string_view>

inline constexpr int kPasswordHashIterations = 200000;

// The stored form of `password`; empty when no random salt could be had.
std::string HashPassword(std::string_view password, int iterations = kPasswordHashIterations);
bool IsPasswordHash(std::string_view stored);
// True when `typed` is the password `stored` keeps. A stored value that is not a hash is a
// password kept in the clear by an earlier version: it is compared as it is (and the caller
// replaces it with its hash once it is verified).
bool VerifyPassword(std::string_view typed, std::string_view stored);
