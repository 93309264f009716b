#pragma once
// Turns a price-embedded EAN-13 code, read by the scanner, into a sale request file.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The layout has one character per position 1 to 12 of the code: "I" an integer digit of
// the amount, "D" a decimal digit, "X" any character, anything else that exact character.
// Position 13, the check digit, is never examined.
//
// The "D" positions are read as decimals of the currency unit: the first is tenths, the second
// hundredths. A layout with more than two "D" positions still needs the code to hold digits
// there, but the digits past the hundredths are cut, as amounts are shown (12.345 is 1234
// hundredths): the request carries whole hundredths, and cutting never charges more than the
// code says.
class TBLInterpretarEAN13 {
  public:
    TBLInterpretarEAN13(std::string CodBarras, std::string ConfigCodBarras);

    // True when the code matches the layout.
    bool IsFormatoCorrecto() const;

    // Writes the sale request "VEAN13hhmmss.txt" (local time of `momento`) into `PathFichero`
    // when the code matches and holds an amount; when a file has that name (a code scanned in
    // the same second, or the clock stepped back) the next free second is used, so no scan
    // replaces another. True when a file was written; false when the code does not qualify or
    // the file could not be written.
    [[nodiscard]] bool GenerarFicheroVenta(
        const std::filesystem::path& PathFichero,
        std::chrono::system_clock::time_point momento = std::chrono::system_clock::now()) const;

    // The amount in hundredths; empty when the layout has neither "I" nor "D".
    // Only meaningful for a code that matches the layout.
    std::optional<int64_t> ObtenerImporte() const;

  private:
    std::string FCodBarras;
    std::string FConfigCodBarras;
};
