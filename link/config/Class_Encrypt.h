#pragma once
// Reversible encoding of the device password as stored in the settings.
#include <optional>
#include <string>

class TEncrypt {
  public:
    // All texts are UTF-8; the algorithms work on UTF-16 code units.
    static std::string EncryptDouble(const std::string& sCadena, const std::string& sKey);
    // nullopt when the encoded text has an odd length.
    static std::optional<std::string> DecryptDouble(const std::string& sCadena,
                                                    const std::string& sKey);
    // Older form, meant for upper-case letters and digits; nullopt without a key.
    static std::optional<std::string> DecryptSimple(const std::string& sCadena,
                                                    const std::string& sKey);
};
