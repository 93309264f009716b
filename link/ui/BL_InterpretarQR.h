#pragma once
// A QR payment code read by the scanner: the pieces the customer is to be paid, as the POS
// writes them: {"pay":[{"t":"C","d":"200","q":"2"}]} ("t" C for coins or B for bills, "d" the
// face value in hundredths, "q" how many).
#include <optional>
#include <string>

// True when the text is meant as a payment code: it holds the word pay between quotes.
bool EsCodigoPagoQR(const std::string& texto);

// The pieces text rebuilt from what the code holds, with nothing of the code copied through
// unchecked: every piece has a type C or B and a face value and a quantity of 1 to 9 digits
// (as JSON strings or whole numbers), and there is at least one. Empty when the code is not
// such a text.
std::optional<std::string> PiezasPagoQR(const std::string& texto);
