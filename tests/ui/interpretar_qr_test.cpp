// QR payment codes: which texts are payment codes, and the pieces text rebuilt from them.
#include <gtest/gtest.h>

#include "link/ui/BL_InterpretarQR.h"

TEST(InterpretarQR, APaymentCodeHoldsTheWordPayBetweenQuotes) {
    EXPECT_TRUE(EsCodigoPagoQR(R"({"pay":[]})"));
    EXPECT_TRUE(EsCodigoPagoQR(R"(x "pay" y)"));
    EXPECT_FALSE(EsCodigoPagoQR(R"({pay:[]})"));
    EXPECT_FALSE(EsCodigoPagoQR("payment"));
}

TEST(InterpretarQR, ThePiecesAreRebuiltFromTheParsedCodeOnly) {
    struct Caso {
        const char* codigo;
        std::optional<std::string> piezas;
    };
    const Caso casos[] = {
        {R"({"pay":[{"t":"C","d":"200","q":"2"}]})", R"({"pay":[{"t":"C","d":"200","q":"2"}]})"},
        // Spaces, key order, numbers for strings and other keys do not matter.
        {R"( { "pay" : [ {"q":1, "d":1000, "t":"B", "x":"y"}, {"t":"C","d":"50","q":"3"} ] } )",
         R"({"pay":[{"t":"B","d":"1000","q":"1"},{"t":"C","d":"50","q":"3"}]})"},
        // A text that would change the device's request once copied through is refused.
        {R"({"pay":[{"t":"C","d":"200\",\"x\":\"1","q":"2"}]})", std::nullopt},
        {R"({"pay":[{"t":"C","d":"200","q":"2"}], "pay2":"pay"} trailing)", std::nullopt},
        {R"({"pay":[{"t":"X","d":"200","q":"2"}]})", std::nullopt},
        {R"({"pay":[{"t":"C","d":"-200","q":"2"}]})", std::nullopt},
        {R"({"pay":[{"t":"C","d":"1234567890","q":"2"}]})", std::nullopt},
        {R"({"pay":[{"t":"C","d":"","q":"2"}]})", std::nullopt},
        {R"({"pay":[{"t":"C","d":2.5,"q":"2"}]})", std::nullopt},
        {R"({"pay":[{"t":"C","q":"2"}]})", std::nullopt},
        {R"({"pay":[]})", std::nullopt},
        {R"({"pay":{"t":"C","d":"200","q":"2"}})", std::nullopt},
        {R"(["pay"])", std::nullopt},
        {R"({"pay":[{"t":"C","d":"200","q":"2"})", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& caso : casos) EXPECT_EQ(PiezasPagoQR(caso.codigo), caso.piezas) << caso.codigo;
}
