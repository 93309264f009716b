#include <gtest/gtest.h>

#include <regex>

#include "link/ui/BL_InterpretarEAN13.h"
#include "tests/TestUtil.h"

namespace fs = std::filesystem;
using testutil::TempDir;

namespace {

constexpr const char* kDisenoPropuesto = "123IIIIIDDXX";

struct Caso {
    const char* codigo;
    const char* diseno;
    bool correcto;
    std::optional<int64_t> importe;  // hundredths, for a code that matches
};

// The single file left in `carpeta`, or an empty path.
fs::path UnicoFichero(const fs::path& carpeta) {
    fs::path encontrado;
    int cuantos = 0;
    for (const auto& entrada : fs::directory_iterator(carpeta)) {
        encontrado = entrada.path();
        ++cuantos;
    }
    return cuantos == 1 ? encontrado : fs::path{};
}

}  // namespace

TEST(InterpretarEAN13, MatchesTheLayoutAndReadsTheAmount) {
    const std::vector<Caso> casos{
        {"1230001250ABC", kDisenoPropuesto, true, 1250},
        {"1230001250999", kDisenoPropuesto, true, 1250},
        {"123000125", kDisenoPropuesto, false, {}},       // 12 characters
        {"12300012509999", kDisenoPropuesto, false, {}},  // 14 characters
        {"1240001250ABC", kDisenoPropuesto, false, {}},   // wrong fixed prefix
        {"1230A01250ABC", kDisenoPropuesto, false, {}},   // letter in an "I" position
        {"12300012A0ABC", kDisenoPropuesto, false, {}},   // letter in a "D" position
        {"1230001250ZZ?", kDisenoPropuesto, true, 1250},  // letters in "X" and position 13
        {"1230000005000", kDisenoPropuesto, true, 5},     // 0.05
        {"1239999999000", kDisenoPropuesto, true, 9999999},
        {"0000000012345", "IIIIIIIIIIII", true, 123400},        // position 13 is not amount
        {"1230001250000", "123IIIIIDD", false, {}},             // layout shorter than twelve
        {"1230001250000", "123IIIIIDDXXIIII", true, 1250},      // past the twelfth: ignored
        {"abc0001250000", "ABCIIIIIDDXX", false, {}},           // fixed characters keep case
        {"0000007000000", "IIIIIIIXXXXX", true, 700},           // no decimals: 7 gives 700
        {"5000000000000", "DXXXXXXXXXXX", true, 50},            // one decimal is tenths
        {"0012345000000", "IIIDDDXXXXXX", true, 123},           // past hundredths: cut (1.234)
        {"2147483648000", "IIIIIIIIIIDD", true, 214748364800},  // kept whole: the worker refuses
    };
    for (const auto& c : casos) {
        TBLInterpretarEAN13 interprete(c.codigo, c.diseno);
        EXPECT_EQ(interprete.IsFormatoCorrecto(), c.correcto) << c.codigo << " " << c.diseno;
        if (c.correcto) {
            EXPECT_EQ(interprete.ObtenerImporte(), c.importe) << c.codigo << " " << c.diseno;
        }
    }
}

TEST(InterpretarEAN13, WritesTheSaleRequest) {
    TempDir dir;
    ASSERT_TRUE(
        TBLInterpretarEAN13("1230001250ABC", kDisenoPropuesto).GenerarFicheroVenta(dir.path()));
    fs::path fichero = UnicoFichero(dir.path());
    ASSERT_FALSE(fichero.empty());
    EXPECT_TRUE(std::regex_match(fichero.filename().string(),
                                 std::regex(R"(VEAN13([01]\d|2[0-3])[0-5]\d[0-5]\d\.txt)")))
        << fichero;
    EXPECT_EQ(testutil::ReadFile(fichero), "1250\r\n0\r\n");
}

// Codes scanned in one second (or after the clock stepped back) each leave their own sale: the
// name takes the next free second, past midnight too.
TEST(InterpretarEAN13, ScansInOneSecondEachLeaveASale) {
    TempDir dir;
    const auto a143005 = testutil::LocalTime(2026, 3, 15, 14, 30, 5);
    const auto a235959 = testutil::LocalTime(2026, 3, 15, 23, 59, 59);
    // clang-format off
    const struct { const char* codigo; std::chrono::system_clock::time_point momento; const char* nombre; } casos[] = {
        {"1230001250ABC", a143005, "VEAN13143005.txt"},
        {"1230000700ABC", a143005, "VEAN13143006.txt"},
        {"1230000300ABC", a143005 - std::chrono::seconds(6), "VEAN13142959.txt"},
        {"1230000900ABC", a143005, "VEAN13143007.txt"},
        {"1230000100ABC", a235959, "VEAN13235959.txt"},
        {"1230000200ABC", a235959, "VEAN13000000.txt"},
    };
    // clang-format on
    for (const auto& c : casos) {
        ASSERT_TRUE(TBLInterpretarEAN13(c.codigo, kDisenoPropuesto)
                        .GenerarFicheroVenta(dir.path(), c.momento));
        std::string codigo = c.codigo;
        EXPECT_EQ(testutil::ReadFile(dir / c.nombre),
                  std::to_string(std::stoi(codigo.substr(3, 7))) + "\r\n0\r\n")
            << c.nombre;
    }
    EXPECT_EQ(testutil::FileNames(dir.path()).size(), std::size(casos));
}

TEST(InterpretarEAN13, WritesNothingForACodeThatDoesNotQualify) {
    TempDir dir;
    EXPECT_FALSE(
        TBLInterpretarEAN13("1240001250ABC", kDisenoPropuesto).GenerarFicheroVenta(dir.path()));
    // Matches, but a layout with neither "I" nor "D" holds no amount.
    TBLInterpretarEAN13 sinImporte("1230001250ABC", "123XXXXXXXXX");
    EXPECT_TRUE(sinImporte.IsFormatoCorrecto());
    EXPECT_FALSE(sinImporte.GenerarFicheroVenta(dir.path()));
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(InterpretarEAN13, ReportsAFolderItCannotWriteInto) {
    TempDir dir;
    EXPECT_FALSE(TBLInterpretarEAN13("1230001250ABC", kDisenoPropuesto)
                     .GenerarFicheroVenta(dir / "missing"));
}
