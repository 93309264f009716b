/*
 * Checks how request files are recognised and read: which names count as requests, which of those
 * the worker can handle, what a listing of the requests folder holds, and what operation each
 * file's content gives. EsFicheroPeticion and EsNombreTratable judge names alone. ListarPeticiones
 * returns the folder's own entries with request names, and can hand back the names it cannot
 * handle apart from the list. TInterpreteFicherosTavorix reads one listed file into an operation
 * with a type, an amount, an execution mode and a correct flag. Tests on odd file kinds and locks
 * run the read on another thread with a five-second limit, so a read that blocks fails the test
 * instead of hanging the run.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <future>
#include <set>
#include <thread>

#include "link/exchange/BL_FicherosPeticion.h"
#include "link/exchange/BL_InterpretarFichero.h"
#include "tests/TestUtil.h"

using T = TTipoOperacionTavorix;
using E = TTipoEjecucion;
using testutil::TempDir;

// Read from the table: the first character must be one of the accepted uppercase letters. A
// lowercase letter, a leading comma or space, or the letters A and X are refused. The extension is
// matched case by case: "RSP" is a request but "rsp" is not. Only the last extension counts, so
// "V1.x.OK" is out. The exact name Cancel is excluded, but "CancelX.txt" is a request.
TEST(FicherosPeticion, WhichNamesAreRequests) {
    const std::vector<std::pair<std::string, bool>> casos{
        {"V1234.txt", true},    {"V100.TXT", true},    {"V100.RSP", true},  {"V100", true},
        {"P1.txt", true},       {"C1.txt", true},      {"T1.txt", true},    {"W1.txt", true},
        {"V12.34.txt", true},   {"B1.dat", true},      {"v100.txt", false}, {"Cancel.txt", false},
        {"Cancel", false},      {"V1.OK", false},      {"V1.ok", false},    {"V1.Ko", false},
        {"V1.rsp", false},      {"V1.cd", false},      {"V1.blc", false},   {"V1.rqs", false},
        {",V1.txt", false},     {" V1.txt", false},    {"A1.txt", false},   {"X1.txt", false},
        {".V1.txt.tmp", false}, {"CancelX.txt", true}, {"V1.x.OK", false},
    };
    // Streaming the name into the failure message shows which row failed.
    for (const auto& [nombre, esPeticion] : casos)
        EXPECT_EQ(EsFicheroPeticion(nombre), esPeticion) << nombre;
}

TEST(FicherosPeticion, NamesTheWorkerCanHandle) {
    // The name "V" + largo + ".txt" has 1 + (kMaxNombrePeticion - 4) + 4 = kMaxNombrePeticion + 1
    // characters, one over the limit. Dropping one x gives exactly kMaxNombrePeticion, which is
    // accepted, so the bound is inclusive and counts the extension.
    const std::string largo(kMaxNombrePeticion - 4, 'x');
    // This is narrower than EsFicheroPeticion: "V12.34.txt" is a request but not handleable. The
    // same holds for a second dot, a trailing dot with no extension, and a doubled dot.
    const std::vector<std::pair<std::string, bool>> casos{
        {"V1.txt", true},
        {"V1", true},
        {"V12.34.txt", false},
        {"V2.x.txt", false},
        {"V1.", false},
        {"V1..txt", false},
        {"V" + largo + ".txt", false},
        {"V" + largo.substr(1) + ".txt", true},
    };
    for (const auto& [nombre, tratable] : casos)
        EXPECT_EQ(EsNombreTratable(nombre), tratable) << nombre;
}

TEST(FicherosPeticion, ListsOnlyRequestFilesOfTheFolderItself) {
    TempDir dir;
    for (auto n : {"V1.txt", "P2.txt", "V1.OK", "Cancel.txt", "x.txt"})
        testutil::WriteFile(dir / n, "1");
    // A request name inside a subfolder must not be listed, so the listing does not descend into
    // subfolders.
    testutil::WriteFile(dir / "EnCurso/V3.txt", "1");
    std::filesystem::create_directories(dir / "V4.txt");  // a folder, not a file
    // Odd entries are listed so that they are answered rather than skipped for ever.
    ASSERT_EQ(::mkfifo((dir / "V5.txt").c_str(), 0600), 0);
    // A link to an existing file is listed under its own name.
    std::filesystem::create_symlink(dir / "x.txt", dir / "V6.txt");
    // A dangling link is listed too. Its date cannot be read through the link, so the loop below
    // skips the date check for it.
    std::filesystem::create_symlink(dir / "none", dir / "V7.txt");
    auto lista = ListarPeticiones(dir.path());
    std::set<std::string> nombres;
    for (const auto& f : lista) {
        nombres.insert(f->NombreCompleto());
        EXPECT_EQ(f->Directorio, dir.path());
        if (f->Nombre != "V7") {
            // Fecha must equal the modification time read through the full path, which follows
            // links for V6.
            EXPECT_EQ(f->Fecha, std::filesystem::last_write_time(f->RutaCompleta()));
        }
    }
    // Expected: V1 and P2, plus the fifo V5 and the links V6 and V7. Left out are the folder named
    // V4.txt, the OK and Cancel names, x.txt and the file in EnCurso.
    EXPECT_EQ(nombres, (std::set<std::string>{"V1.txt", "P2.txt", "V5.txt", "V6.txt", "V7.txt"}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(ListarPeticiones(dir / "missing").empty());

    // Requests whose names cannot be handled are given apart.
    testutil::WriteFile(dir / "V2.x.txt", "1");
    std::vector<std::string> intratables;
    // The untreatable name goes only to the out vector. It is not added to the returned list, so
    // the size stays as before.
    EXPECT_EQ(ListarPeticiones(dir.path(), &intratables).size(), lista.size());
    EXPECT_EQ(intratables, std::vector<std::string>{"V2.x.txt"});
}

namespace {
// Flattens what the tests compare. hayOperacion is false when interpretation gave no operation,
// and the other fields then hold fixed defaults.
struct Resultado {
    bool hayOperacion;
    T tipo;
    int32_t importe;
    E ejecucion;
    bool correcto;
    std::string texto;
};

// Writes the content under the given name, splits the name into base and extension, and interprets
// it as a Tavorix file with a default timestamp. It then removes the file so the next case can
// reuse the same name in the same folder.
Resultado Interpretar(const TempDir& dir, const std::string& nombre, const std::string& contenido) {
    testutil::WriteFile(dir / nombre, contenido);
    auto [n, e] = TBEFicheroTavorix::PartirNombre(nombre);
    auto fichero =
        std::make_shared<TBEFicheroTavorix>(n, e, dir.path(), std::filesystem::file_time_type{});
    TInterpreteFicherosTavorix interprete(TTipoFicheroTavorix::tfTavorix);
    auto op = interprete.InterpretarFichero(fichero);
    std::filesystem::remove(dir / nombre);
    if (!op) return {false, T::toNoDefinida, 0, E::teManual, false, ""};
    // The operation must hold the very shared file object it was built from, not a copy.
    EXPECT_EQ(op->FicheroAsociado, fichero);
    return {true,
            op->Tipo,
            op->Request.Importe,
            op->TipoEjecucion,
            op->FicheroCorrecto,
            op->Request.ValorString1};
}
}  // namespace

// Read from the rows: leading blank lines are skipped, and the first number on a line is the
// amount. Text after whitespace is ignored. The next line picks the mode: "0" gives teAutomatica,
// "1" or nothing gives teAutomaticaPrimerPlano, and " 1" with a leading space gives teAutomatica.
// A bad amount gives 0, teManual and not correct. Bad amounts include a decimal mark, a lone or
// doubled sign, a value outside ±2147483647 (so -2147483648 too), or leading marker bytes. Only V,
// P, B and E keep the amount; C and T both give toCambioManual.
TEST(InterpreteFicheros, ContentsOfRequestFiles) {
    struct Caso {
        std::string nombre, contenido;
        T tipo;
        int32_t importe;
        E ejecucion;
        bool correcto;
    };
    const std::vector<Caso> casos{
        {"V1.txt", "1250", T::toVenta, 1250, E::teAutomaticaPrimerPlano, true},
        {"V1.txt", "1250\r\n0\r\n", T::toVenta, 1250, E::teAutomatica, true},
        {"V1.txt", "1250\r\n1\r\n", T::toVenta, 1250, E::teAutomaticaPrimerPlano, true},
        {"V1.txt", "1250\n\n", T::toVenta, 1250, E::teAutomaticaPrimerPlano, true},
        {"V1.txt", "1250\r\n 1\r\n", T::toVenta, 1250, E::teAutomatica, true},
        {"V1.txt", "  \r\n\r\n\t-75 rest of line\r\n0", T::toVenta, -75, E::teAutomatica, true},
        {"V1.txt", "+300", T::toVenta, 300, E::teAutomaticaPrimerPlano, true},
        {"V1.txt", "", T::toVenta, 0, E::teAutomaticaPrimerPlano, true},
        {"V1.txt", " \r\n \r\n", T::toVenta, 0, E::teAutomaticaPrimerPlano, true},
        {"V1.txt", "12.50", T::toVenta, 0, E::teManual, false},
        {"V1.txt", "12,50", T::toVenta, 0, E::teManual, false},
        {"V1.txt", "abc", T::toVenta, 0, E::teManual, false},
        {"V1.txt", "-", T::toVenta, 0, E::teManual, false},
        {"V1.txt", "+", T::toVenta, 0, E::teManual, false},
        {"V1.txt", "+-500", T::toVenta, 0, E::teManual, false},
        {"V1.txt", "-+500", T::toVenta, 0, E::teManual, false},
        {"V1.txt", "--5", T::toVenta, 0, E::teManual, false},
        {"V1.txt", "++5", T::toVenta, 0, E::teManual, false},
        {"P1.txt", "+-500", T::toPago, 0, E::teManual, false},
        {"V1.txt", "+-0", T::toVenta, 0, E::teManual, false},
        {"V1.txt", "-500 +-3\r\n0", T::toVenta, -500, E::teAutomatica, true},
        {"V1.txt", "+5\t--x\r\n", T::toVenta, 5, E::teAutomaticaPrimerPlano, true},
        {"V1.txt", "-0", T::toVenta, 0, E::teAutomaticaPrimerPlano, true},
        {"V1.txt", "2147483647", T::toVenta, 2147483647, E::teAutomaticaPrimerPlano, true},
        {"V1.txt", "-2147483647", T::toVenta, -2147483647, E::teAutomaticaPrimerPlano, true},
        {"P1.txt", "-2147483648", T::toPago, 0, E::teManual, false},
        {"V1.txt", "2147483648", T::toVenta, 0, E::teManual, false},
        {"V1.txt", "99999999999", T::toVenta, 0, E::teManual, false},
        {"V1.txt",
         "\xEF\xBB\xBF"
         "1250",
         T::toVenta, 0, E::teManual, false},
        {"P1.txt", "-500", T::toPago, -500, E::teAutomaticaPrimerPlano, true},
        {"B1.txt", "10\r\n0", T::toVentaPendiente, 10, E::teAutomatica, true},
        {"E1.txt", "10", T::toIngresoImporte, 10, E::teAutomaticaPrimerPlano, true},
        {"C1.txt", "0", T::toCambioManual, 0, E::teAutomatica, true},
        {"C1.txt", "", T::toCambioManual, 0, E::teAutomaticaPrimerPlano, true},
        {"T1.txt", "1\r\n", T::toCambioManual, 0, E::teAutomaticaPrimerPlano, true},
        {"L1.txt", "500", T::toCarga, 0, E::teAutomatica, true},
        {"Z1.txt", "1", T::toCierre, 0, E::teAutomaticaPrimerPlano, true},
        {"M1.txt", "", T::toMenuTavorix, 0, E::teAutomaticaPrimerPlano, true},
        {"G1.txt", "0", T::toIngreso, 0, E::teAutomatica, true},
        {"VEAN13143005.txt", "990", T::toVenta, 990, E::teAutomaticaPrimerPlano, true},
    };
    TempDir dir;
    for (const auto& c : casos) {
        auto r = Interpretar(dir, c.nombre, c.contenido);
        // The trace carries name and content, since many rows share the same name.
        SCOPED_TRACE(c.nombre + " [" + c.contenido + "]");
        ASSERT_TRUE(r.hayOperacion);
        EXPECT_EQ(r.tipo, c.tipo);
        EXPECT_EQ(r.importe, c.importe);
        EXPECT_EQ(r.ejecucion, c.ejecucion);
        EXPECT_EQ(r.correcto, c.correcto);
    }
}

// For a W request the text is the whole first line, with its trailing space kept and its line
// break dropped. Later lines are ignored. The line is converted from the code page to UTF-8, so
// the single byte after "Caf" becomes two bytes. The amount stays 0 and the mode teManual.
TEST(InterpreteFicheros, TextToSignIsTheWholeFirstLineInTheCodePage) {
    TempDir dir;
    auto r = Interpretar(dir, "W1.txt", "Caf\xE9 <1> & 2 \r\nignored\r\n");
    EXPECT_EQ(r.tipo, T::toControlFirma);
    EXPECT_EQ(r.texto, "Caf\xC3\xA9 <1> & 2 ");
    EXPECT_EQ(r.ejecucion, E::teManual);
    EXPECT_EQ(r.importe, 0);
    EXPECT_TRUE(r.correcto);
    // Bytes the code page leaves undefined are kept (as the control characters of their
    // value), never replaced, so the text still stands for the bytes the POS wrote.
    auto indefinidos = Interpretar(dir, "W2.txt",
                                   "a\x81\x8D\x8F\x90\x9D"
                                   "b\r\n");
    // Each undefined byte comes out as a two-byte UTF-8 sequence whose second byte is the original
    // value.
    EXPECT_EQ(indefinidos.texto,
              "a\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"
              "b");
}

// What may stand under a request's name besides a small regular file: each is an operation
// that is not correct (answered KO), nothing is read through a link and nothing blocks.
TEST(InterpreteFicheros, OnlyASmallRegularFileIsRead) {
    // outside holds the link target, so the end of the test can check that its content never
    // changed.
    TempDir dir, outside;
    testutil::WriteFile(outside / "secret", "987\r\n");
    // limite is exactly 64 * 1024 bytes: five bytes of "500\r\n" plus 65531 spaces. It is read
    // whole, and one byte more makes the file not correct, so the bound is inclusive.
    const std::string limite = "500\r\n" + std::string(64 * 1024 - 5, ' ');
    struct Caso {
        std::string nombre;
        std::function<void(const std::filesystem::path&)> crear;
        bool correcto;
        std::string leido;
    };
    const std::vector<Caso> casos{
        {"plain", [](auto& p) { testutil::WriteFile(p, "500\r\n"); }, true, "500\r\n"},
        {"at the bound", [&](auto& p) { testutil::WriteFile(p, limite); }, true, limite},
        {"one byte over", [&](auto& p) { testutil::WriteFile(p, limite + " "); }, false, ""},
        {"sparse and huge",
         [](auto& p) {
             testutil::WriteFile(p, "500");
             // Growing the file to 2^40 bytes leaves it sparse. It must be refused by its size,
             // and the five-second wait checks that it is not read through.
             std::filesystem::resize_file(p, std::uintmax_t(1) << 40);
         },
         false, ""},
        {"link to a secret",
         [&](auto& p) { std::filesystem::create_symlink(outside / "secret", p); }, false, ""},
        {"dangling link", [&](auto& p) { std::filesystem::create_symlink(outside / "none", p); },
         false, ""},
        {"fifo", [](auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false, ""},
        {"folder", [](auto& p) { std::filesystem::create_directory(p); }, false, ""},
    };
    TInterpreteFicherosTavorix interprete(TTipoFicheroTavorix::tfTavorix);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.crear(dir / "V1.txt");
        auto fichero = std::make_shared<TBEFicheroTavorix>("V1", "txt", dir.path(),
                                                           std::filesystem::file_time_type{});
        // The preset "before" shows the out text is always overwritten: with the content when
        // correct, with an empty string otherwise.
        std::string leido = "before";
        // The read runs on another thread, so opening the fifo or any other blocking call would
        // trip the five-second check instead of hanging.
        auto lectura = std::async(std::launch::async,
                                  [&] { return interprete.InterpretarFichero(fichero, &leido); });
        ASSERT_EQ(lectura.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        auto op = lectura.get();
        ASSERT_TRUE(op);
        EXPECT_EQ(op->FicheroCorrecto, c.correcto);
        // Only a correct read carries the amount 500; every refused kind gives 0.
        EXPECT_EQ(op->Request.Importe, c.correcto ? 500 : 0);
        EXPECT_EQ(leido, c.leido);
        // remove deletes a link itself without touching its target, and deletes the empty folder
        // case too.
        std::filesystem::remove(dir / "V1.txt");
    }
    // The target behind the link must still hold its original bytes.
    EXPECT_EQ(testutil::ReadFile(outside / "secret"), "987\r\n");
}

// Only the tfTavorix family interprets requests; each other family gives nullptr for the same
// valid file.
TEST(InterpreteFicheros, OtherFamiliesGiveNothing) {
    TempDir dir;
    testutil::WriteFile(dir / "V1.txt", "100");
    auto fichero = std::make_shared<TBEFicheroTavorix>("V1", "txt", dir.path(),
                                                       std::filesystem::file_time_type{});
    for (auto familia : {TTipoFicheroTavorix::tfNoDefinido, TTipoFicheroTavorix::tfTxt,
                         TTipoFicheroTavorix::tfCsv, TTipoFicheroTavorix::tfXml}) {
        EXPECT_EQ(TInterpreteFicherosTavorix(familia).InterpretarFichero(fichero), nullptr);
    }
    // A default-built interpreter is of the undefined family, so it too gives nothing.
    EXPECT_EQ(TInterpreteFicherosTavorix().TipoFichero, TTipoFicheroTavorix::tfNoDefinido);
}

// A file its writer still withholds is never waited for here: the interpreter says so, and
// reading it anyway gives an operation that is not correct (the worker answers it KO once it has
// waited long enough). Once the writer lets go it is read whole.
TEST(InterpreteFicheros, WithheldFilesAreNotReadAndNothingWaits) {
    TempDir dir, outside;
    testutil::WriteFile(outside / "held", "700");
    // An exclusive lock is held on the link target for the whole test, to show a lock behind a
    // link is never waited for.
    int heldOutside = ::open((outside / "held").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(heldOutside, LOCK_EX), 0);
    // writer is shared with the locked case's lambda. It stays open after creation so the loop can
    // finish the write, then is reset to -1.
    int writer = -1;
    struct Caso {
        std::string nombre;
        std::function<void(const std::filesystem::path&)> crear;
        // porLeer is what PorLeer must say before reading. hayOperacion says whether an operation
        // comes back at all. correcto says whether it is read as valid.
        bool porLeer, hayOperacion, correcto;
    };
    const std::vector<Caso> casos{
        {"plain", [](auto& p) { testutil::WriteFile(p, "4321\r\n0\r\n"); }, false, true, true},
        {"locked by its writer",
         [&](auto& p) {
             // The writer takes an exclusive flock and writes only "43" of "4321…". Reading now
             // would see a partial amount, which is why the file is withheld.
             writer = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
             ASSERT_EQ(::flock(writer, LOCK_EX), 0);
             ASSERT_EQ(::write(writer, "43", 2), 2);
         },
         true, true, false},
        {"mode 000",
         [](auto& p) {
             testutil::WriteFile(p, "4321");
             // A file without read permission counts as withheld, like a locked one.
             std::filesystem::permissions(p, std::filesystem::perms::none);
         },
         true, true, false},
        {"write only",
         [](auto& p) {
             testutil::WriteFile(p, "4321");
             std::filesystem::permissions(p, std::filesystem::perms::owner_write);
         },
         true, true, false},
        // A link is never opened, so a lock behind it is not waited for either.
        {"link to a locked file",
         [&](auto& p) { std::filesystem::create_symlink(outside / "held", p); }, false, true,
         false},
        {"fifo", [](auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false, true, false},
        {"missing", [](auto&) {}, false, false, false},
    };
    TInterpreteFicherosTavorix interprete(TTipoFicheroTavorix::tfTavorix);
    auto fichero = std::make_shared<TBEFicheroTavorix>("V5", "txt", dir.path(),
                                                       std::filesystem::file_time_type{});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case creates its entry at the path the shared file object points to.
        c.crear(fichero->RutaCompleta());
        // PorLeer is asked before any read, so it must judge without consuming the file.
        EXPECT_EQ(interprete.PorLeer(*fichero), c.porLeer);
        std::string leido = "before";
        auto lectura = std::async(std::launch::async,
                                  [&] { return interprete.InterpretarFichero(fichero, &leido); });
        ASSERT_EQ(lectura.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        auto op = lectura.get();
        // Only the missing file gives no operation; every other kind gives one, correct or not.
        ASSERT_EQ(op != nullptr, c.hayOperacion);
        if (op) {
            EXPECT_EQ(op->FicheroCorrecto, c.correcto);
            EXPECT_EQ(op->Request.Importe, c.correcto ? 4321 : 0);
            // For refused kinds the out text is cleared to empty, not left as "before".
            EXPECT_EQ(leido, c.correcto ? "4321\r\n0\r\n" : "");
        }
        // Only the locked case leaves writer open here.
        if (writer >= 0) {
            // The writer finishes and lets go: now it is read whole.
            ASSERT_EQ(::write(writer, "21\r\n0\r\n", 7), 7);
            ::close(writer);
            writer = -1;
            // Once the rest is written and the descriptor closed, the lock is gone and PorLeer
            // turns false.
            EXPECT_FALSE(interprete.PorLeer(*fichero));
            auto whole = interprete.InterpretarFichero(fichero);
            ASSERT_TRUE(whole);
            EXPECT_EQ(whole->Request.Importe, 4321);
            // The completed content has "0" on its second line, which gives teAutomatica.
            EXPECT_EQ(whole->TipoEjecucion, E::teAutomatica);
        }
        std::filesystem::remove(fichero->RutaCompleta());
    }
    ::close(heldOutside);
    // Neither the lock nor the link let anything be written into the target.
    EXPECT_EQ(testutil::ReadFile(outside / "held"), "700");
}
