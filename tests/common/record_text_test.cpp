/*
 * Tests the text helpers used to read records: splitting into lines, reading a whole line as a
 * 32-bit integer, and percent-encoding bytes outside a given safe set.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/RecordText.h"

// Only the CR right before an LF is dropped, so "a\r\r\n" keeps "a\r". A lone "\r" is one empty
// line, NUL bytes pass through, and a final line end adds no empty line.
TEST(RecordText, LinesEndWithCrLfOrLfAndALastLineWithoutAnEndIsKept) {
    struct Caso {
        std::string texto;
        std::vector<std::string> lineas;
    };
    for (const auto& c : std::vector<Caso>{{"", {}},
                                           {"a\r\nb\nc", {"a", "b", "c"}},
                                           {"a\r\n\r\n", {"a", ""}},
                                           {"\r", {""}},
                                           {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
                                           {"a\r\r\n", {"a\r"}}}) {
        EXPECT_EQ(RecordLines(c.texto), c.lineas) << c.texto;
    }
}

// The whole line must be the number: surrounding spaces or trailing letters give nothing. It must
// fit int32 exactly, so 2147483648 fails while -2147483648 passes.
TEST(RecordText, AWholeLineIsANumberOnlyWhenItFits32Bits) {
    struct Caso {
        std::string linea;
        std::optional<int32_t> valor;
    };
    for (const auto& c : std::vector<Caso>{{"0", 0},
                                           {"-2147483648", INT32_MIN},
                                           {"2147483647", INT32_MAX},
                                           {"2147483648", std::nullopt},
                                           {"-2147483649", std::nullopt},
                                           {"99999999999999999999", std::nullopt},
                                           {"", std::nullopt},
                                           {"12 ", std::nullopt},
                                           {"1x", std::nullopt}}) {
        EXPECT_EQ(WholeInt32(c.linea), c.valor) << c.linea;
    }
}

TEST(RecordText, PercentEncodingKeepsOnlyTheSafeSetItIsGiven) {
    const std::string bytes = "a Z9-_.~%/&\xE9\x01";
    // The predicate alone decides which bytes stay. '%' is encoded under both sets, and hex digits
    // come out uppercase, as in %E9.
    EXPECT_EQ(PercentEncode(bytes, IsUrlUnreserved), "a%20Z9-_.~%25%2F%26%E9%01");
    EXPECT_EQ(PercentEncode(bytes, IsPrintableNotSpaceOrPercent), "a%20Z9-_.~%25/&%E9%01");
    EXPECT_EQ(PercentEncode("", IsUrlUnreserved), "");
}
