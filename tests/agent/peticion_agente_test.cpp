/*
 * Tests the agent's side of a request and the link's reading of it. TImporteTecleado turns pad
 * keys into an amount in cents. PeticionVenta or PeticionMenu build a file name and CRLF content,
 * and EscribirPeticion writes them into a folder. The link's ListarPeticiones and
 * TInterpreteFicherosTavorix must then read the same operation back. ProblemaIdentificador checks
 * a till identifier against the code page and file-name rules. TArrastre decides whether a release
 * is a click and where a dragged window may go.
 */
#include <gtest/gtest.h>

#include "agent/Arrastre.h"
#include "agent/IdentificadorAgente.h"
#include "agent/PeticionAgente.h"
#include "link/exchange/BL_FicherosPeticion.h"
#include "link/exchange/BL_InterpretarFichero.h"
#include "platform/CodePage.h"
#include "tests/TestUtil.h"

namespace fs = std::filesystem;
using testutil::ReadFile;
using testutil::TempDir;

namespace {

// Fixes the time part of every expected name: 2024-01-15 10:30:00 becomes "20240115103000".
const QDateTime kMomento(QDate(2024, 1, 15), QTime(10, 30, 0));
const std::string kCp1252 = "CP1252";

// Keys as typed: digits, '.' and ',', 'B' for the delete key, 'C' for clear.
TImporteTecleado Teclear(const std::string& teclas) {
    TImporteTecleado importe;
    // Any other character goes to Tecla, which drops what it does not take: "1a-2 " gives "12".
    for (char t : teclas) {
        if (t == 'B')
            importe.Retroceso();
        else if (t == 'C')
            importe.Limpiar();
        else
            importe.Tecla(QLatin1Char(t));
    }
    return importe;
}

}  // namespace

// Examples traced from the table. "12,567" keeps two decimals and gives "12.56", which is 1256
// cents. "1250" has no separator, so it means 1250 whole units, or 125000 cents. The text holds
// seven characters at most, so "123456.78" stops at "123456.", which is 12345600 cents.
TEST(ImporteTecleado, KeysBecomeWholeCents) {
    // clang-format off
    const struct { std::string teclas; std::string texto; int32_t centimos; } casos[] = {
        {"1250",       "1250",    125000},
        {"12.5",       "12.5",    1250},
        {"12,5",       "12.5",    1250},
        {"12,50",      "12.50",   1250},
        {"12,567",     "12.56",   1256},     // a third decimal is not taken
        {"1.2.3",      "1.23",    123},      // nor a second separator
        {",5",         "0.5",     50},
        {"0",          "0",       0},
        {"0.07",       "0.07",    7},
        {"99999999",   "9999999", 999999900},  // seven characters at most
        {"123456.78",  "123456.", 12345600},
        {"12B",        "1",       100},
        {"1.B",        "1",       100},
        {"0,B",        "0",       0},
        {",B",         "",        0},
        {"12.5C7",     "7",       700},
        {"1a-2 ",      "12",      1200},
    };
    // clang-format on
    for (const auto& c : casos) {
        const auto importe = Teclear(c.teclas);
        EXPECT_EQ(importe.Texto().toStdString(), c.texto) << c.teclas;
        EXPECT_EQ(importe.Centimos(), c.centimos) << c.teclas;
        // Texto with a separator argument gives the same text with ',' in place of '.'.
        EXPECT_EQ(importe.Texto(QLatin1Char(',')).toStdString(),
                  QString::fromStdString(c.texto).replace('.', ',').toStdString());
    }
}

TEST(ImporteTecleado, WithoutDecimalsOnlyDigitsAreTaken) {
    // With false, separators and letters are dropped and the leading zero is kept: "01.2,3x" gives
    // "0123".
    TImporteTecleado password(false);
    for (char t : std::string("01.2,3x")) password.Tecla(QLatin1Char(t));
    EXPECT_EQ(password.Texto(), QStringLiteral("0123"));
}

// The name is 'V' for a sale or 'M' for a menu, then the identifier, then the timestamp, then
// ".txt". A sale holds cents, then 1 or 0 for foreground, then the identifier, each line ending in
// CRLF. A menu file is empty. For example, "12,5" with CAJA1 gives "1250\r\n1\r\nCAJA1\r\n".
TEST(PeticionAgente, NamesAndLinesThatTheLinkProgramTakes) {
    // clang-format off
    const struct { std::string teclas; QString id; bool primerPlano; bool menu;
                   std::string nombre; std::string contenido; } casos[] = {
        {"12,5",  "CAJA1", true,  false, "VCAJA120240115103000.txt", "1250\r\n1\r\nCAJA1\r\n"},
        {"12.5",  "",      true,  false, "V20240115103000.txt",      "1250\r\n1\r\n\r\n"},
        {"7",     "T-2_b", false, false, "VT-2_b20240115103000.txt", "700\r\n0\r\nT-2_b\r\n"},
        {"0",     "CAJA1", true,  false, "VCAJA120240115103000.txt", "0\r\n1\r\nCAJA1\r\n"},
        {"",      "CAJA1", true,  true,  "MCAJA120240115103000.txt", ""},
        {"",      "",      true,  true,  "M20240115103000.txt",      ""},
    };
    // clang-format on
    for (const auto& c : casos) {
        const auto peticion = c.menu ? PeticionMenu(c.id, kMomento, kCp1252)
                                     : PeticionVenta(Teclear(c.teclas).Centimos(), c.primerPlano,
                                                     c.id, kMomento, kCp1252);
        EXPECT_EQ(peticion.Nombre(), c.nombre);
        EXPECT_EQ(peticion.contenido, c.contenido);

        TempDir dir;
        // An empty string means the write succeeded; anything else is the error text.
        ASSERT_EQ(EscribirPeticion(QString::fromStdString(dir.path().string()), c.id, peticion),
                  QString());
        EXPECT_EQ(ReadFile(dir / c.nombre), c.contenido);
        auto lista = ListarPeticiones(dir.path());
        // Only the file just written is listed as a request.
        ASSERT_EQ(lista.size(), 1u) << c.nombre;
        // The link's own interpreter reads the file back, which checks the format from the reading
        // side too.
        auto operacion =
            TInterpreteFicherosTavorix(TTipoFicheroTavorix::tfTavorix).InterpretarFichero(lista[0]);
        ASSERT_TRUE(operacion) << c.nombre;
        EXPECT_TRUE(operacion->FicheroCorrecto) << c.nombre;
        if (c.menu) {
            EXPECT_EQ(operacion->Tipo, TTipoOperacionTavorix::toMenuTavorix);
        } else {
            EXPECT_EQ(operacion->Tipo, TTipoOperacionTavorix::toVenta);
            EXPECT_EQ(operacion->Request.Importe, Teclear(c.teclas).Centimos());
            // A true foreground flag reads back as teAutomaticaPrimerPlano; a false one reads back
            // as teAutomatica.
            EXPECT_EQ(operacion->TipoEjecucion, c.primerPlano
                                                    ? TTipoEjecucion::teAutomaticaPrimerPlano
                                                    : TTipoEjecucion::teAutomatica);
        }
    }
}

// Requests made in one second (or after the clock stepped back into a second already used)
// each keep their own file: the next free second is taken.
TEST(PeticionAgente, RequestsMadeInOneSecondEachStay) {
    // Trace: the two sales at 10:30:00 take 103000 and 103001. The menu also takes 103000, because
    // its M prefix keeps its name apart. The sale at 10:29:54 takes 102954. The sale at 10:30:00
    // again finds 00 and 01 taken and gets 103002. That makes five files.
    TempDir dir;
    const QString carpeta = QString::fromStdString(dir.path().string());
    const QDateTime atras = kMomento.addSecs(-6);
    auto venta = [](int32_t centimos, const QDateTime& momento) {
        return PeticionVenta(centimos, true, "C1", momento, kCp1252);
    };
    for (int32_t centimos : {100, 200})
        ASSERT_EQ(EscribirPeticion(carpeta, "C1", venta(centimos, kMomento)), QString());
    ASSERT_EQ(EscribirPeticion(carpeta, "C1", PeticionMenu("C1", kMomento, kCp1252)), QString());
    ASSERT_EQ(EscribirPeticion(carpeta, "C1", venta(300, atras)), QString());
    ASSERT_EQ(EscribirPeticion(carpeta, "C1", venta(400, atras.addSecs(6))), QString());
    EXPECT_EQ(ReadFile(dir / "VC120240115103000.txt"), "100\r\n1\r\nC1\r\n");
    EXPECT_EQ(ReadFile(dir / "VC120240115103001.txt"), "200\r\n1\r\nC1\r\n");
    EXPECT_TRUE(fs::exists(dir / "MC120240115103000.txt"));
    EXPECT_EQ(ReadFile(dir / "VC120240115102954.txt"), "300\r\n1\r\nC1\r\n");
    EXPECT_EQ(ReadFile(dir / "VC120240115103002.txt"), "400\r\n1\r\nC1\r\n");
    EXPECT_EQ(testutil::FileNames(dir.path()).size(), 5u);
}

// Every character the till's code page holds and a file name may hold names the till: the name
// is UTF-8 (the link gives it back so), the third line is in the code page. What would break
// the name, or what the code page lacks, is refused with the reason and nothing is written.
TEST(PeticionAgente, AnIdentifierIsTakenWhenTheCodePageAndAFileNameCanHoldIt) {
    // clang-format off
    const struct { const char* id; std::string pagina; std::string linea3; const char* motivo; } casos[] = {
        {"CAJAÑ",      "CP1252",      "CAJA\xD1",     nullptr},
        {"CAJAÑ",      "CP850",       "CAJA\xA5",     nullptr},
        {"Café-2_b",   "CP1252",      "Caf\xE9-2_b",  nullptr},
        {"Ünal",       "ISO-8859-15", "\xDCnal",      nullptr},
        {"€1",         "CP1252",      "\x80" "1",     nullptr},
        {"CAJA 1",     "CP1252",      "CAJA 1",       nullptr},
        {"",           "CP1252",      "",             nullptr},
        {"€1",         "CP850",       "",             "CP850"},
        {"ΩMEGA",      "CP1252",      "",             "Ω"},
        {"a/b",        "CP1252",      "",             "/"},
        {"a\\b",      "CP1252",      "",             "\\"},
        {"../x",       "CP1252",      "",             "punto"},
        {"CA.JA",      "CP1252",      "",             "punto"},
        {"CA\tJA",     "CP1252",      "",             "U+0009"},
        {"CA\x7fJA",   "CP1252",      "",             "U+007F"},
        {"C\u0085",    "CP1252",      "",             "U+0085"},
        {"C:1",        "CP1252",      "",             ":"},
        {"CAJA?",      "CP1252",      "",             "?"},
        {"C*",         "CP1252",      "",             "*"},
        {"C<1>",       "CP1252",      "",             "<"},
    };
    // clang-format on
    for (const auto& c : casos) {
        const QString id = QString::fromUtf8(c.id);
        const std::string caso = std::string(c.id) + " in " + c.pagina;
        // The check and the write must agree: an identifier is refused exactly when the table
        // gives a reason.
        EXPECT_EQ(ProblemaIdentificador(id, c.pagina).isEmpty(), c.motivo == nullptr) << caso;
        TempDir dir;
        const auto peticion = PeticionVenta(1250, true, id, kMomento, c.pagina);
        const QString error =
            EscribirPeticion(QString::fromStdString(dir.path().string()), id, peticion);
        if (c.motivo) {
            // The error text names the reason: the offending character, the code page, or the word
            // "punto" for a dot.
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.motivo)))
                << caso << ": " << error.toStdString();
            EXPECT_TRUE(fs::is_empty(dir.path())) << caso;
            continue;
        }
        ASSERT_EQ(error, QString()) << caso;
        // The file name carries the identifier as given in UTF-8.
        const std::string nombre = "V" + std::string(c.id) + "20240115103000.txt";
        EXPECT_EQ(ReadFile(dir / nombre), "1250\r\n1\r\n" + c.linea3 + "\r\n") << caso;
        auto lista = ListarPeticiones(dir.path());
        ASSERT_EQ(lista.size(), 1u) << caso;
        EXPECT_EQ(lista[0]->NombreCompleto(), nombre) << caso;
        TInterpreteFicherosTavorix interprete(TTipoFicheroTavorix::tfTavorix);
        // The reader uses the writer's code page, so the third line decodes as it was written.
        interprete.CodePage = c.pagina;
        auto operacion = interprete.InterpretarFichero(lista[0]);
        ASSERT_TRUE(operacion && operacion->FicheroCorrecto) << caso;
        EXPECT_EQ(operacion->Request.Importe, 1250) << caso;
        // Decoding the third line in that code page gives back the original UTF-8 identifier.
        EXPECT_EQ(platform::SingleByteCodePage::Of(c.pagina).DecodeToUtf8(c.linea3), c.id) << caso;
    }
}

TEST(PeticionAgente, NothingIsWrittenIntoAMissingFolder) {
    TempDir dir;
    const QString carpeta = QString::fromStdString(dir.path().string());
    // A missing subfolder and an empty folder path both give an error, and nothing is created.
    EXPECT_FALSE(EscribirPeticion(carpeta + "/falta", "C1", PeticionMenu("C1", kMomento, kCp1252))
                     .isEmpty());
    EXPECT_FALSE(EscribirPeticion("", "C1", PeticionMenu("C1", kMomento, kCp1252)).isEmpty());
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// The press is at (100,100). A release is a click when it stays within 3 pixels on both axes.
// (103,97) is a click; (104,100) and (100,96) are not.
TEST(Arrastre, ReleasesWithinThreePixelsAreClicks) {
    const struct {
        QPoint suelta;
        bool clic;
    } casos[] = {{{100, 100}, true}, {{103, 97}, true}, {{104, 100}, false},
                 {{100, 96}, false}, {{97, 103}, true}, {{50, 300}, false}};
    for (const auto& c : casos) {
        TArrastre arrastre;
        arrastre.Pulsar({100, 100}, {90, 80});
        EXPECT_EQ(arrastre.EsClic(c.suelta), c.clic) << c.suelta.x() << "," << c.suelta.y();
    }
}

// The destination is the cursor minus the press point plus the window position at the press.
// Cursor (110,110) gives (100,90). A window that would leave the screen gets no destination rather
// than being clamped. Cursor (762,572) gives (752,552), and 752+48 is exactly 800. Cursor
// (763,300) would give 753+48, which is 801, so it gets none.
TEST(Arrastre, TheWindowFollowsTheCursorAndStopsWholeAtTheScreenEdges) {
    const QRect pantalla(0, 0, 800, 600);
    const QSize ventana(48, 48);
    const struct {
        QPoint cursor;
        std::optional<QPoint> destino;
    } casos[] = {
        {{110, 110}, QPoint(100, 90)},  // the grip stays where it was taken
        {{10, 20}, QPoint(0, 0)},       {{9, 200}, std::nullopt},   {{300, 19}, std::nullopt},
        {{762, 572}, QPoint(752, 552)}, {{763, 300}, std::nullopt}, {{300, 573}, std::nullopt},
    };
    for (const auto& c : casos) {
        TArrastre arrastre;
        arrastre.Pulsar({10, 20}, {0, 0});
        EXPECT_EQ(arrastre.Destino(c.cursor, ventana, pantalla), c.destino)
            << c.cursor.x() << "," << c.cursor.y();
        arrastre.Soltar();
        // After Soltar, no cursor position yields a destination.
        EXPECT_EQ(arrastre.Destino(c.cursor, ventana, pantalla), std::nullopt);
    }
}
