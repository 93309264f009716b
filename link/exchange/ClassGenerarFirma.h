#pragma once
// Signatures that let the POS check that a reply was written by this program: SHA-1 over
// the text's bytes in the till's code page followed by the signing key, lower-case hex.
#include <cstdint>
#include <string>

// Empty on any failure of the digest.
std::string CalcularFirmaOperacion(int32_t a, int32_t b, int32_t c, int32_t d,
                                   const std::string& texto, const std::string& claveFirma,
                                   const std::string& codePage);
std::string CalcularFirmaTexto(const std::string& texto, const std::string& claveFirma,
                               const std::string& codePage);
