#include <gtest/gtest.h>

#include "agent/Arrastre.h"
#include "agent/PeticionAgente.h"
#include "link/exchange/BL_FicherosPeticion.h"
#include "link/exchange/BL_InterpretarFichero.h"
#include "tests/TestUtil.h"

namespace fs = std::filesystem;
using testutil::ReadFile;
using testutil::TempDir;

namespace {

const QDateTime kMomento(QDate(2024, 1, 15), QTime(10, 30, 0));

// Keys as typed: digits, '.' and ',', 'B' for the delete key, 'C' for clear.
TImporteTecleado Teclear(const std::string& teclas) {
    TImporteTecleado importe;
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
        EXPECT_EQ(importe.Texto(QLatin1Char(',')).toStdString(),
                  QString::fromStdString(c.texto).replace('.', ',').toStdString());
    }
}

TEST(ImporteTecleado, WithoutDecimalsOnlyDigitsAreTaken) {
    TImporteTecleado password(false);
    for (char t : std::string("01.2,3x")) password.Tecla(QLatin1Char(t));
    EXPECT_EQ(password.Texto(), QStringLiteral("0123"));
}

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
        const auto peticion =
            c.menu ? PeticionMenu(c.id, kMomento)
                   : PeticionVenta(Teclear(c.teclas).Centimos(), c.primerPlano, c.id, kMomento);
        EXPECT_EQ(peticion.Nombre(), c.nombre);
        EXPECT_EQ(peticion.contenido, c.contenido);

        TempDir dir;
        ASSERT_EQ(EscribirPeticion(QString::fromStdString(dir.path().string()), c.id, peticion),
                  QString());
        EXPECT_EQ(ReadFile(dir / c.nombre), c.contenido);
        auto lista = ListarPeticiones(dir.path());
        ASSERT_EQ(lista.size(), 1u) << c.nombre;
        auto operacion =
            TInterpreteFicherosTavorix(TTipoFicheroTavorix::tfTavorix).InterpretarFichero(lista[0]);
        ASSERT_TRUE(operacion) << c.nombre;
        EXPECT_TRUE(operacion->FicheroCorrecto) << c.nombre;
        if (c.menu) {
            EXPECT_EQ(operacion->Tipo, TTipoOperacionTavorix::toMenuTavorix);
        } else {
            EXPECT_EQ(operacion->Tipo, TTipoOperacionTavorix::toVenta);
            EXPECT_EQ(operacion->Request.Importe, Teclear(c.teclas).Centimos());
            EXPECT_EQ(operacion->TipoEjecucion, c.primerPlano
                                                    ? TTipoEjecucion::teAutomaticaPrimerPlano
                                                    : TTipoEjecucion::teAutomatica);
        }
    }
}

// Requests made in one second (or after the clock stepped back into a second already used)
// each keep their own file: the next free second is taken.
TEST(PeticionAgente, RequestsMadeInOneSecondEachStay) {
    TempDir dir;
    const QString carpeta = QString::fromStdString(dir.path().string());
    const QDateTime atras = kMomento.addSecs(-6);
    for (int32_t centimos : {100, 200}) {
        ASSERT_EQ(EscribirPeticion(carpeta, "C1", PeticionVenta(centimos, true, "C1", kMomento)),
                  QString());
    }
    ASSERT_EQ(EscribirPeticion(carpeta, "C1", PeticionMenu("C1", kMomento)), QString());
    ASSERT_EQ(EscribirPeticion(carpeta, "C1", PeticionVenta(300, true, "C1", atras)), QString());
    ASSERT_EQ(EscribirPeticion(carpeta, "C1", PeticionVenta(400, true, "C1", atras.addSecs(6))),
              QString());
    EXPECT_EQ(ReadFile(dir / "VC120240115103000.txt"), "100\r\n1\r\nC1\r\n");
    EXPECT_EQ(ReadFile(dir / "VC120240115103001.txt"), "200\r\n1\r\nC1\r\n");
    EXPECT_TRUE(fs::exists(dir / "MC120240115103000.txt"));
    EXPECT_EQ(ReadFile(dir / "VC120240115102954.txt"), "300\r\n1\r\nC1\r\n");
    EXPECT_EQ(ReadFile(dir / "VC120240115103002.txt"), "400\r\n1\r\nC1\r\n");
    EXPECT_EQ(testutil::FileNames(dir.path()).size(), 5u);
}

TEST(PeticionAgente, NothingIsWrittenForABadIdentifierOrAMissingFolder) {
    TempDir dir;
    const QString carpeta = QString::fromStdString(dir.path().string());
    for (QString id : {"CA.JA", "../x", "a/b", "CAJA 1", "CAJAñ"}) {
        const QString error = EscribirPeticion(carpeta, id, PeticionVenta(100, true, id, kMomento));
        EXPECT_TRUE(error.contains("identificador")) << id.toStdString();
    }
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_FALSE(
        EscribirPeticion(carpeta + "/falta", "C1", PeticionMenu("C1", kMomento)).isEmpty());
    EXPECT_FALSE(EscribirPeticion("", "C1", PeticionMenu("C1", kMomento)).isEmpty());
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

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
        EXPECT_EQ(arrastre.Destino(c.cursor, ventana, pantalla), std::nullopt);
    }
}
