#include <gtest/gtest.h>

#include <ctime>

#include "link/exchange/BL_LogOperaciones.h"
#include "platform/Diagnostics.h"
#include "tests/TestUtil.h"

TEST(LogOperaciones, LinesGoToTodaysFileInTheCodePage) {
    testutil::TempDir dir;
    TLogOperaciones log(dir / "Docs/TavorixLink/Logs");
    ASSERT_TRUE(log.Escribir("V123.txt"));
    ASSERT_TRUE(log.Escribir("V\xC3\xB1.OK", "CP1252"));
    std::string texto = testutil::ReadFile(log.FicheroDe(std::chrono::system_clock::now()));
    ASSERT_EQ(texto.size(), 2 * std::string("hh:nn:ss --> ").size() +
                                std::string("V123.txt\r\nV\xF1.OK\r\n").size());
    EXPECT_EQ(texto.substr(8, 5), " --> ");
    EXPECT_EQ(texto.substr(13, 10), "V123.txt\r\n");
    EXPECT_EQ(texto.substr(texto.size() - 7), "V\xF1.OK\r\n");
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(texto[0])) && texto[2] == ':' &&
                texto[5] == ':');
}

TEST(LogOperaciones, FilesAreNamedByTheLocalDay) {
    TLogOperaciones log("/logs");
    auto antes = testutil::LocalTime(2024, 3, 15, 23, 59, 59);
    EXPECT_EQ(log.FicheroDe(antes), "/logs/20240315.txt");
    EXPECT_EQ(log.FicheroDe(antes + std::chrono::seconds(2)), "/logs/20240316.txt");
}

TEST(LogOperaciones, AFailedWriteGoesToTheDiagnosticLog) {
    testutil::TempDir dir;
    testutil::WriteFile(dir / "Logs", "a file where the folder should be");
    std::vector<std::string> avisos;
    platform::SetDiagnosticSink([&](std::string_view l) { avisos.emplace_back(l); });
    TLogOperaciones log(dir / "Logs");
    EXPECT_FALSE(log.Escribir("V1.OK"));
    platform::SetDiagnosticSink({});
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_NE(avisos[0].find("V1.OK"), std::string::npos);
}

TEST(LogOperaciones, PurgeDeletesFilesOlderThanTheDays) {
    testutil::TempDir dir;
    TLogOperaciones log(dir.path());
    auto ahora = std::filesystem::file_time_type::clock::now();
    struct Caso {
        std::string nombre;
        std::filesystem::file_time_type::duration edad;
        bool queda;
    };
    using namespace std::chrono;
    const std::vector<Caso> casos{{"20240301.txt", hours(24 * 7) + minutes(1), false},
                                  {"20240302.txt", hours(24 * 6 + 23), true},
                                  {"20240308.txt", minutes(5), true},
                                  {"otro.dat", hours(24 * 30), false},
                                  {".oculto", hours(24 * 30), true}};
    for (const auto& c : casos) {
        testutil::WriteFile(dir / c.nombre, "x");
        std::filesystem::last_write_time(dir / c.nombre, ahora - c.edad);
    }
    std::filesystem::create_directories(dir / "sub");
    std::filesystem::last_write_time(dir / "sub", ahora - hours(24 * 30));
    log.Purgar(7);
    for (const auto& c : casos)
        EXPECT_EQ(std::filesystem::exists(dir / c.nombre), c.queda) << c.nombre;
    EXPECT_TRUE(std::filesystem::exists(dir / "sub"));
    TLogOperaciones(dir / "missing").Purgar(7);  // nothing to do, no error
}

// A request's name comes from the POS's folder: it cannot add a line of its own, and the log
// is the user's alone, also when it was made before with wider modes.
TEST(LogOperaciones, ANameIsOneLineInAFileOfTheUserAlone) {
    testutil::TempDir dir;
    const auto carpeta = dir / "Logs";
    TLogOperaciones log(carpeta);
    const auto fichero = log.FicheroDe(std::chrono::system_clock::now());
    for (bool antes : {false, true}) {
        std::filesystem::remove_all(carpeta);
        if (antes) {
            testutil::WriteFile(fichero, "");
            std::filesystem::permissions(carpeta, std::filesystem::perms(0755));
            std::filesystem::permissions(fichero, std::filesystem::perms(0666));
        }
        ASSERT_TRUE(log.Escribir("V1\r\n09:59:59 --> P999.txt"));
        const std::string texto = testutil::ReadFile(fichero);
        EXPECT_EQ(texto.substr(8), " --> V1??09:59:59 --> P999.txt\r\n");
        EXPECT_EQ(std::filesystem::status(carpeta).permissions(), std::filesystem::perms(0700));
        EXPECT_EQ(std::filesystem::status(fichero).permissions(), std::filesystem::perms(0600));
    }
}
