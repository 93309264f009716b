// Printing through a real CUPS server: raw receipts byte for byte, and picture reports whose
// barcodes a real decoder reads back from the printed page.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <cstring>

#include "link/printing/TThreadImpresion.h"
#include "tests/CupsServer.h"
#include "tests/SimProcess.h"

using nlohmann::json;

namespace {

// One CUPS server for the whole run: libcups keeps its server per thread once it has used it.
testutil::CupsServer& Cups() {
    static testutil::CupsServer servidor;
    return servidor;
}

class Impresion : public ::testing::Test {
  protected:
    Impresion() : cups(Cups()), config(platform::SettingsStore(dir / "cfg.ini")) {
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);  // nothing lands in the real home
        std::filesystem::remove(cups.Raw());
        std::filesystem::remove(cups.Pdf());
        config.SetIP(sim.Host());
        config.SetCredenciales("admin", "admin");
        config.SetNombreTerminal("TILL1");
        tarea.SetConfig(config);
    }
    size_t Marcados() { return sim.Requests("markReportAsPrinted").size(); }

    testutil::TempDir dir;
    testutil::CupsServer& cups;
    testutil::SimProcess sim;
    TRegWinTavorix5 config;
    TThreadImpresion tarea{std::chrono::milliseconds(100)};
};

// Decodes every barcode of a printed PDF page.
std::string LeerCodigos(const std::filesystem::path& pdf, const std::filesystem::path& dir) {
    if (std::system(
            ("pdftoppm -r 150 -png -singlefile " + pdf.string() + " " + (dir / "pagina").string())
                .c_str()) != 0) {
        ADD_FAILURE() << "pdftoppm could not draw " << pdf;
        return {};
    }
    std::string salida = (dir / "codigos.txt").string();
    // zbarimg ends with a non-zero status when it finds no code: the empty text says so.
    const int estado = std::system(
        ("zbarimg --nodbus -q " + (dir / "pagina.png").string() + " > " + salida + " 2>/dev/null")
            .c_str());
    static_cast<void>(estado);
    return testutil::ReadFile(salida);
}

}  // namespace

TEST_F(Impresion, ARawReportArrivesByteForByte) {
    sim.Control("levels",
                json::array({{{"value", 200}, {"recycler", 37}, {"deposit", 40}},
                             {{"value", 1000}, {"bill", true}, {"recycler", 8}, {"deposit", 10}}}));
    const std::string carga =
        R"({"pay":[{"t":"C","d":"200","q":"3"},{"t":"B","d":"1000","q":"2"}]})";
    config.SetNombreImpresora("Receipt");
    TImpresora impresora("", "CP1252");
    impresora.SetNombreImpresora(config.NombreImpresora());
    EXPECT_EQ(impresora.NombreImpresora(), "Receipt_Printer");
    TReportTavorix informe{7, 35, "", "TILL1",
                           "Cierre\n\xE2\x82\xAC 3,00\n\xC3\x91"
                           "and\xC3\xBA\n##\x1B!\x08##X\n"};
    tarea.ImprimirReport(informe, impresora);
    cups.WaitForJobs();
    std::string esperado = std::string(
                               "\x1B@Cierre\n\x1Bt\x13\xD5 3,00\n\xA5"
                               "and\xA3\n\x1B!\x08X\n") +
                           std::string(
                               "\n\n\x1B"
                               "a1\x1D(k\x03\x00"
                               "1C\x05\x1D(k",
                               16) +
                           char(carga.size() + 3) + '\0' + "1P0" + carga +
                           std::string(
                               "\x1D(k\x03\x00"
                               "1Q0\n\n",
                               10) +
                           "\x1D\x56\x41\x0A";
    EXPECT_EQ(testutil::ReadFile(cups.Raw()), esperado);
    EXPECT_EQ(Marcados(), 1u);
}

TEST_F(Impresion, PictureReportsCarryReadableBarcodes) {
    config.SetEsImpresoraEscPos(false);
    config.SetNombreImpresora("Office Printer");
    TImpresora impresora("", "CP1252");
    impresora.SetNombreImpresora(config.NombreImpresora());
    EXPECT_EQ(impresora.NombreImpresora(), "Picture");
    struct Caso {
        std::string marca, leido;
    };
    int id = 1;
    for (const auto& c :
         std::vector<Caso>{{"#INIBC#590123412345#FINBC#", "EAN-13:5901234123457"},
                           {"#INIBC39#TAVORIX-42#FINBC39#", "CODE-39:TAVORIX-42"},
                           {"#INIBC128#Caja 7/2026#FINBC128#", "CODE-128:Caja 7/2026"}}) {
        std::filesystem::remove(cups.Pdf());
        TReportTavorix informe{
            id++, 1, "", "TILL1",
            "TICKET DE PRUEBA\nTotal:   12,00\n" + c.marca + "\nGracias##\x1B!##\nsin salto"};
        tarea.ImprimirReport(informe, impresora);
        cups.WaitForJobs();
        ASSERT_TRUE(std::filesystem::exists(cups.Pdf())) << c.marca;
        auto codigos = LeerCodigos(cups.Pdf(), dir.path());
        EXPECT_NE(codigos.find(c.leido), std::string::npos) << c.marca << " read: " << codigos;
    }
    EXPECT_EQ(Marcados(), 3u);
    // The text after the last line feed is not printed; the picture has one band per line.
    auto imagen = impresora.ConstruirImagen({"TICKET DE PRUEBA", "Total:   12,00"});
    EXPECT_FALSE(imagen.isNull());
    EXPECT_GT(imagen.width(), imagen.height());
}

// A picture is printed as drawn: one pixel per printer dot, not turned (a ticket wider than
// tall stays so), not scaled to the page, in the page's top left corner.
TEST_F(Impresion, PicturesArePrintedAsDrawn) {
    config.SetEsImpresoraEscPos(false);
    config.SetNombreImpresora("Office Printer");
    TImpresora impresora("", "CP1252");
    impresora.SetNombreImpresora(config.NombreImpresora());
    auto dibujada = impresora.ConstruirImagen({"TICKET", "Total:   12,00"});
    ASSERT_GT(dibujada.width(), dibujada.height());
    // The queue's resolution, as its description (PPD) gives it.
    std::string ppd = testutil::ReadFile(cups.Dir() / "ppd/Picture.ppd");
    auto resolucion = ppd.find("*DefaultResolution:");
    ASSERT_NE(resolucion, std::string::npos);
    const int ppp = std::atoi(ppd.c_str() + resolucion + std::strlen("*DefaultResolution:"));
    ASSERT_GT(ppp, 0);
    tarea.ImprimirReport(TReportTavorix{1, 1, "", "TILL1", "TICKET\nTotal:   12,00\n"}, impresora);
    cups.WaitForJobs();
    ASSERT_TRUE(std::filesystem::exists(cups.Pdf()));
    // The page drawn at a quarter of the printer's resolution: four dots a pixel each way.
    const int escala = 4;
    ASSERT_EQ(std::system(("pdftoppm -r " + std::to_string(ppp / escala) + " -png -singlefile " +
                           cups.Pdf().string() + " " + (dir / "pagina").string())
                              .c_str()),
              0);
    QImage pagina((dir / "pagina.png").c_str());
    ASSERT_FALSE(pagina.isNull());
    EXPECT_GT(pagina.height(), pagina.width());  // the page stays upright
    int izquierda = pagina.width(), arriba = pagina.height(), derecha = -1, abajo = -1;
    for (int y = 0; y < pagina.height(); ++y)
        for (int x = 0; x < pagina.width(); ++x)
            if (qGray(pagina.pixel(x, y)) < 128) {
                izquierda = std::min(izquierda, x);
                arriba = std::min(arriba, y);
                derecha = std::max(derecha, x);
                abajo = std::max(abajo, y);
            }
    ASSERT_GE(derecha, 0) << "nothing printed";
    const int pulgada = ppp / escala;  // the printable area's margins are less than an inch
    EXPECT_LT(izquierda, pulgada);
    EXPECT_LT(arriba, pulgada);
    EXPECT_NEAR(derecha - izquierda + 1, dibujada.width() / escala, 2);
    EXPECT_NEAR(abajo - arriba + 1, dibujada.height() / escala, 2);
}

TEST_F(Impresion, TheTaskPrintsQueuedReportsAndMarksThemEvenWithoutPrinter) {
    sim.Control("reports",
                json::array({{{"ReportType", 1}, {"PosId", "TILL1"}, {"Contents", "uno\n"}},
                             {{"ReportType", 1}, {"PosId", "TILL1"}, {"Contents", "dos\n"}}}));
    config.SetNombreImpresora("Zzzzz");  // shares no character in place with any printer
    tarea.Iniciar();
    for (int i = 0; i < 300 && Marcados() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Marcados(), 2u);
    EXPECT_FALSE(std::filesystem::exists(cups.Raw()));

    config.SetNombreImpresora("Receipt Printer");
    sim.Control("reports",
                json::array({{{"ReportType", 1}, {"PosId", "TILL1"}, {"Contents", "tres\n"}}}));
    for (int i = 0; i < 300 && Marcados() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    cups.WaitForJobs();
    for (int i = 0; i < 100 && !std::filesystem::exists(cups.Raw()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(testutil::ReadFile(cups.Raw()), "\x1B@tres\n\x1D\x56\x41\x0A");
    tarea.Detener();
}

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);  // fonts for the picture path
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
