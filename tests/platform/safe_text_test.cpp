#include <gtest/gtest.h>

#include "platform/Diagnostics.h"
#include "platform/SafeText.h"

using platform::SafeLine;

TEST(SafeLine, OutsideTextBecomesOneCleanLine) {
    struct Caso {
        std::string entrada, salida;
    };
    // clang-format off
    const std::vector<Caso> casos{
        {"La operación no existe", "La operación no existe"},
        {"", ""},
        {"V1\r\n09:59:59 --> P999.txt", "V1??09:59:59 --> P999.txt"},
        {std::string("a\0b\x1B[2Jc\x7F", 9), "a?b?[2Jc?"},
        {"tab\there", "tab?here"},
        {"nel\xC2\x85line sep\xE2\x80\xA8para\xE2\x80\xA9", "nel?line sep?para?"},
        {"bad \xFF\xC3 utf8 \xC3\xB1", "bad ?? utf8 ñ"},
        {"overlong \xC0\xAF surrogate \xED\xA0\x80 big \xF4\x90\x80\x80", "overlong ?? surrogate ??? big ????"},
        {"GET https://10.0.0.5:8443/api/op?user=admin&password=s3cr3t failed",
         "GET https://10.0.0.5:8443/api/op failed"},
        {"HTTP://Host/x#frag?a=1 y", "HTTP://Host/x y"},
        {"https://admin:s3cr3t@dev.local/path", "https://dev.local/path"},
        {"url \"https://h/p?q=1\", next", "url \"https://h/p\", next"},
        {"http://h/p?password=x\r\nforged", "http://h/p??forged"},
        {"login?user=admin&password=s3cr3t&x=1", "login?user=admin&password=***&x=1"},
        {R"({"user":"admin","password":"s3\"cr3t","id":7})", R"({"user":"admin","password":"***","id":7})"},
        {R"({"Pass" : 'x y'})", R"({"Pass" : '***'})"},
        {"PASS=abc PASSCONFIG: 1234 CLAVEFIRMA=k pwd=p token=t", "PASS=*** PASSCONFIG: *** CLAVEFIRMA=*** pwd=*** token=***"},
        {"password= nothing", "password= nothing"},
        {"configure con 'Tavorix config set PASS ...'", "configure con 'Tavorix config set PASS ...'"},
        {"12:30:00 ok: 5 piezas", "12:30:00 ok: 5 piezas"},
    };
    // clang-format on
    for (const auto& c : casos) EXPECT_EQ(SafeLine(c.entrada), c.salida) << c.entrada;
}

TEST(SafeLine, ALongTextIsCutAtACharacterBoundaryWithAMark) {
    struct Caso {
        std::string entrada;
        size_t max;
        std::string salida;
    };
    const std::string mark(platform::kCutMark);
    // clang-format off
    const std::vector<Caso> casos{
        {std::string(256, 'a'), 256, std::string(256, 'a')},
        {std::string(257, 'a'), 256, std::string(256 - mark.size(), 'a') + mark},
        {std::string(20 << 20, 'x'), 256, std::string(256 - mark.size(), 'x') + mark},
        // ñ is two bytes: a cut in its middle goes back before it.
        {"abcñdefghij", 4 + mark.size(), "abc" + mark},
        {"abcñdefghij", 5 + mark.size(), "abcñ" + mark},
        // The secret after the cut is masked before it, and a cut secret is not shown either.
        {"password=" + std::string(2000, 's'), 64, "password=***" + mark},
        {std::string(3000, 'y') + "password=zzz", 64, std::string(64 - mark.size(), 'y') + mark},
        {"12345678", 2, "" + mark},
    };
    // clang-format on
    for (const auto& c : casos) {
        auto out = SafeLine(c.entrada, c.max);
        EXPECT_EQ(out, c.salida) << c.entrada.substr(0, 40);
        EXPECT_LE(out.size(), std::max(c.max, mark.size()));
    }
}

// An excerpt only cuts: what it quotes is cleaned where it is shown.
TEST(SafeLine, AnExcerptCutsLikeALineAndKeepsWhatItQuotes) {
    const std::string mark(platform::kCutMark);
    EXPECT_EQ(platform::Excerpt("a\r\nb password=x"), "a\r\nb password=x");
    EXPECT_EQ(platform::Excerpt(std::string(300, 'a')), std::string(256 - mark.size(), 'a') + mark);
    EXPECT_EQ(platform::Excerpt("abcñdefghij", 5 + mark.size()), "abcñ" + mark);
}

// Every diagnostic line passes the same cleaning: a crafted file name quoted in it cannot start
// a line of its own.
TEST(SafeLine, ADiagnosticQuotingACraftedNameStaysOneLine) {
    std::vector<std::string> lines;
    platform::SetDiagnosticSink([&](std::string_view line) { lines.emplace_back(line); });
    platform::Diagnostic(
        "No se pudo tomar la petición V1\nforged line\r\x01\x7F.txt; se reintentará");
    platform::SetDiagnosticSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "No se pudo tomar la petición V1?forged line???.txt; se reintentará");
}
