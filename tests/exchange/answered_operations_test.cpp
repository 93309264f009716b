// The list of device operations the link has answered: kept across restarts, bounded to the
// newest, told apart by the request they answered, and never taking a line a crash cut short
// or damaged for an entry.
#include <gtest/gtest.h>

#include <vector>

#include "link/exchange/AnsweredOperations.h"
#include "tests/TestUtil.h"

namespace {

const std::string kV1 = AnsweredOperations::Peticion("V1.txt", 20261214);

std::vector<int32_t> Presentes(const AnsweredOperations& lista, int32_t hasta) {
    std::vector<int32_t> ids;
    for (int32_t id = 1; id <= hasta; ++id)
        if (lista.Buscar(id, kV1)) ids.push_back(id);
    return ids;
}

}  // namespace

TEST(AnsweredOperations, TheNewestAreKeptAcrossRestarts) {
    testutil::TempDir dir;
    const auto fichero = dir / "datos" / "Respondidas.txt";
    {
        AnsweredOperations lista(fichero, 3);
        lista.Cargar();
        for (int32_t id = 1; id <= 40; ++id) ASSERT_TRUE(lista.Anadir(id, kV1, id % 2 == 0));
        ASSERT_TRUE(lista.Anadir(38, kV1, false));  // already there: nothing changes
        EXPECT_EQ(Presentes(lista, 50), (std::vector<int32_t>{38, 39, 40}));
    }
    AnsweredOperations otra(fichero, 3);
    otra.Cargar();
    EXPECT_EQ(Presentes(otra, 50), (std::vector<int32_t>{38, 39, 40}));
    EXPECT_EQ(otra.Buscar(38, kV1), true);  // whether the device had ended it, as written
    EXPECT_EQ(otra.Buscar(39, kV1), false);
}

TEST(AnsweredOperations, LinesCutShortOrDamagedAreNotIds) {
    testutil::TempDir dir;
    const auto fichero = dir / "Respondidas.txt";
    auto lineaDe = [&](int32_t id) {
        testutil::TempDir otro;
        AnsweredOperations l(otro / "r.txt");
        l.Cargar();
        EXPECT_TRUE(l.Anadir(id, kV1, true));
        auto texto = testutil::ReadFile(otro / "r.txt");
        return texto.substr(0, texto.find('\0'));
    };
    const std::string siete = lineaDe(7), ocho = lineaDe(8), nueve = lineaDe(9);
    std::string malCheck = ocho;
    malCheck[malCheck.size() - 2] = malCheck[malCheck.size() - 2] == '0' ? '1' : '0';
    // A valid line, one whose check fails, one cut before its end, and old bytes after a NUL.
    testutil::WriteFile(fichero, siete + malCheck + nueve.substr(0, nueve.size() - 1) +
                                     std::string(1, '\0') + lineaDe(12));
    {
        AnsweredOperations lista(fichero);
        lista.Cargar();
        EXPECT_EQ(Presentes(lista, 20), (std::vector<int32_t>{7}));
        ASSERT_TRUE(lista.Anadir(10, kV1, false));
    }
    AnsweredOperations otra(fichero);
    otra.Cargar();
    EXPECT_EQ(Presentes(otra, 20), (std::vector<int32_t>{7, 10}));
}

// A device whose numbering started again gives an answered id to another request: that one is
// not taken for answered.
TEST(AnsweredOperations, AnIdIsAnsweredOnlyForItsOwnRequest) {
    testutil::TempDir dir;
    AnsweredOperations lista(dir / "Respondidas.txt");
    lista.Cargar();
    ASSERT_TRUE(lista.Anadir(5, kV1, true));
    EXPECT_EQ(lista.Buscar(5, kV1), true);
    for (const auto& otra : {AnsweredOperations::Peticion("V2.txt", 20261214),
                             AnsweredOperations::Peticion("V1.txt", 20261215)})
        EXPECT_FALSE(lista.Buscar(5, otra));
}
