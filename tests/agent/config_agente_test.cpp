/*
 * Tests how TBLConfigTavorixAgent loads and saves the agent's settings file. A missing file is
 * created with the defaults, and a save reads back unchanged. Reading takes each field on its own
 * and reports problems as the text Cargar returns, which is empty when there is nothing to tell. A
 * file that cannot be parsed is set aside under another name, and a file beside the executable is
 * preferred over the user's one only while it is writable. Every field listed by
 * CamposConfigAgente must also appear in the settings document. Resumen turns the settings into
 * one string so whole results can be compared.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QXmlStreamReader>
#include <cstring>

#include "agent/BL_ConfigTavorixAgent.h"
#include "tests/TestUtil.h"

namespace fs = std::filesystem;
using testutil::ReadFile;
using testutil::TempDir;

namespace {

// The settings as one comparable line.
std::string Resumen(const TBEConfigTavorixAgent& p) {
    // Field order is Identificador, PosX, PosY, PasswordConfig, PathFicheros, PathTavorixExe, the
    // foreground flag as 1 or 0, then RefrescoPrimerPlano.
    return (p.Identificador + "|" + QString::number(p.PosX) + "|" + QString::number(p.PosY) + "|" +
            p.PasswordConfig + "|" + p.PathFicheros + "|" + p.PathTavorixExe + "|" +
            (p.VentaEnPrimerPlano ? "1" : "0") + "|" + QString::number(p.RefrescoPrimerPlano))
        .toStdString();
}

// Wraps a body in the ConfigTavorixAgent root element with an XML declaration, as a file on disk
// would hold it.
std::string Documento(const std::string& cuerpo) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ConfigTavorixAgent>" + cuerpo +
           "</ConfigTavorixAgent>\n";
}

// Defaults: empty identifier, position (0, 0), no password or folders, the sale in the foreground,
// and a refresh of 1.
const std::string kPorDefecto = "|0|0||||1|1";

}  // namespace

TEST(ConfigTavorixAgent, FirstStartWritesTheDefaultsIntoANewFolder) {
    TempDir dir;
    const auto fichero = dir / "nueva/carpeta/ConfigTavorixAgent.xml";
    TBLConfigTavorixAgent config(fichero);
    // The missing folders are created on the way, and a first start has nothing to report.
    EXPECT_EQ(config.Cargar(), QString());
    EXPECT_EQ(Resumen(config.Params()), kPorDefecto);
    ASSERT_TRUE(fs::is_regular_file(fichero));
    TBLConfigTavorixAgent relectura(fichero);
    // PosX is dirtied before loading, so the defaults that come back prove they were read from the
    // written file.
    relectura.Params().PosX = 99;
    relectura.Cargar();
    EXPECT_EQ(Resumen(relectura.Params()), kPorDefecto);
}

TEST(ConfigTavorixAgent, RoundTripKeepsEveryValueAndWritesWellFormedXml) {
    TempDir dir;
    const auto fichero = dir / "ConfigTavorixAgent.xml";
    TBLConfigTavorixAgent config(fichero);
    auto& p = config.Params();
    // Members are set in Resumen's order; the folder holds <, & and >, which must be escaped for
    // the XML to stay well formed.
    p = {"CAJA_1-b", -5, 1200, "123", "/srv/tpv/peticiones <&>", "/opt/tavorix", false, 250};
    ASSERT_TRUE(config.Guardar());
    // Reading every token to the end is what makes hasError show any malformed part.
    QXmlStreamReader lector(QByteArray::fromStdString(ReadFile(fichero)));
    while (!lector.atEnd()) lector.readNext();
    EXPECT_FALSE(lector.hasError()) << lector.errorString().toStdString();

    TBLConfigTavorixAgent relectura(fichero);
    EXPECT_EQ(relectura.Cargar(), QString());
    EXPECT_EQ(Resumen(relectura.Params()),
              "CAJA_1-b|-5|1200|123|/srv/tpv/peticiones <&>|/opt/tavorix|0|250");
    // Only the settings file may remain in the folder after saving.
    EXPECT_EQ(testutil::FileNames(dir.path()), std::vector<std::string>{"ConfigTavorixAgent.xml"});
}

// What the operator is told (`aviso`, a part of it; none when null): a folder too long to keep
// is refused, never cut; an identifier that cannot name requests is kept and told.
TEST(ConfigTavorixAgent, ReadsWhatTheFileHoldsAndKeepsDefaultsForTheRest) {
    // At 250 characters, larga is the longest folder kept; adding "y" makes it 251, which is
    // refused. In the table, IDENTIFICADOR is cut to 10 letters (ABCDEFGHIJKLMNO becomes
    // ABCDEFGHIJ) while a 12-character password is kept whole. 99999999999 does not fit the
    // refresh field, so the field keeps its default of 1.
    const std::string larga = "/" + std::string(249, 'x');
    // clang-format off
    const struct { const char* caso; std::string cuerpo; std::string esperado; const char* aviso; } casos[] = {
        {"empty document", "", kPorDefecto, nullptr},
        {"missing fields", "<POSX>10</POSX><VENTAENPRIMERPLANO>0</VENTAENPRIMERPLANO>",
         "|10|0||||0|1", nullptr},
        {"extra fields and children", "<Color>rojo</Color><Otro><POSX>7</POSX></Otro><POSY>3</POSY>",
         "|0|3||||1|1", nullptr},
        {"names in any case", "<identificador>T1</identificador><posx>4</posx>"
         "<PathFicheros>/p</PathFicheros><ventaEnPrimerPlano>false</ventaEnPrimerPlano>",
         "T1|4|0||/p||0|1", nullptr},
        {"texts cut to their widths", "<IDENTIFICADOR>ABCDEFGHIJKLMNO</IDENTIFICADOR>"
         "<PASSWORDCONFIG>123456789012</PASSWORDCONFIG><PATHFICHEROS>" + larga + "</PATHFICHEROS>",
         "ABCDEFGHIJ|0|0|123456789012|" + larga + "||1|1", nullptr},
        {"a folder too long is left out, never cut",
         "<PATHFICHEROS>" + larga + "y</PATHFICHEROS><PATHTAVORIXEXE>/opt/t</PATHTAVORIXEXE>",
         "|0|0|||/opt/t|1|1", "PATHFICHEROS"},
        {"values of the wrong kind keep defaults", "<POSX>izquierda</POSX><POSY>12</POSY>"
         "<VENTAENPRIMERPLANO>quizá</VENTAENPRIMERPLANO><REFRESCOPRIMERPLANO>99999999999</REFRESCOPRIMERPLANO>",
         "|0|12||||1|1", nullptr},
        {"an identifier with letters of the code page", "<Identificador>CAJAÑé</Identificador>",
         "CAJAÑé|0|0||||1|1", nullptr},
        {"an identifier that cannot go into a file name is told",
         "<Identificador>../CAJA</Identificador><POSX>2</POSX>", "../CAJA|2|0||||1|1", "../CAJA"},
        {"an identifier the code page lacks is told", "<Identificador>ΩMEGA</Identificador>",
         "ΩMEGA|0|0||||1|1", "CP1252"},
    };
    // clang-format on
    for (const auto& c : casos) {
        TempDir dir;
        const auto fichero = dir / "ConfigTavorixAgent.xml";
        testutil::WriteFile(fichero, Documento(c.cuerpo));
        TBLConfigTavorixAgent config(fichero);
        // The identifier is checked against the CP1252 code page, so Ñ and é pass while Ω is
        // reported.
        const QString aviso = config.Cargar("CP1252");
        if (c.aviso)
            EXPECT_TRUE(aviso.contains(QString::fromUtf8(c.aviso)))
                << c.caso << ": " << aviso.toStdString();
        else
            EXPECT_EQ(aviso, QString()) << c.caso;
        EXPECT_EQ(Resumen(config.Params()), c.esperado) << c.caso;
        // Loading never rewrites a file that exists, even one holding fields it ignored or values
        // it refused.
        EXPECT_EQ(ReadFile(fichero), Documento(c.cuerpo)) << c.caso << ": reading rewrote it";
    }
}

TEST(ConfigTavorixAgent, AnUnreadableFileIsPutAsideAndReportedNeverReplaced) {
    const struct {
        const char* caso;
        std::string contenido;
    } casos[] = {
        {"broken XML", "<ConfigTavorixAgent><POSX>3</POSX>"},
        {"another document", "<?xml version=\"1.0\"?><html><POSX>3</POSX></html>"},
        {"not XML at all", std::string("\x01\x02 binario", 10)},
    };
    for (const auto& c : casos) {
        TempDir dir;
        const auto fichero = dir / "ConfigTavorixAgent.xml";
        testutil::WriteFile(fichero, c.contenido);
        TBLConfigTavorixAgent config(fichero);
        // An unparseable file still yields the defaults, along with a warning.
        const QString aviso = config.Cargar();
        EXPECT_FALSE(aviso.isEmpty()) << c.caso;
        EXPECT_EQ(Resumen(config.Params()), kPorDefecto) << c.caso;
        const auto nombres = testutil::FileNames(dir.path());
        // The settings file has been written fresh with the defaults; beside it is the set-aside
        // copy, whose name is expected to sort after it.
        ASSERT_EQ(nombres.size(), 2u) << c.caso;
        EXPECT_EQ(nombres[0], "ConfigTavorixAgent.xml");
        // The warning names the copy so the operator can find it.
        EXPECT_TRUE(aviso.contains(QString::fromStdString(nombres[1]))) << c.caso;
        // The copy keeps the original bytes untouched.
        EXPECT_EQ(ReadFile(dir / nombres[1]), c.contenido) << c.caso;
        TBLConfigTavorixAgent relectura(fichero);
        EXPECT_EQ(relectura.Cargar(), QString()) << c.caso << ": the new file is the defaults";
    }
}

TEST(ConfigTavorixAgent, AWritableFileBesideTheExecutableIsPreferred) {
    TempDir dir;
    // FicheroPorDefecto falls back to the user's file when the given folder holds no settings file
    // of its own.
    const auto deUsuario = TBLConfigTavorixAgent::FicheroDeUsuario();
    EXPECT_EQ(deUsuario.filename(), "ConfigTavorixAgent.xml");
    EXPECT_EQ(TBLConfigTavorixAgent::FicheroPorDefecto(dir.path()), deUsuario);
    testutil::WriteFile(dir / "ConfigTavorixAgent.xml", Documento(""));
    EXPECT_EQ(TBLConfigTavorixAgent::FicheroPorDefecto(dir.path()), dir / "ConfigTavorixAgent.xml");
    // A read-only file (0444) must lose the preference, but root ignores permission bits, so this
    // check is skipped when running as root.
    if (::geteuid() != 0) {  // root may write anywhere
        ::chmod((dir / "ConfigTavorixAgent.xml").c_str(), 0444);
        EXPECT_EQ(TBLConfigTavorixAgent::FicheroPorDefecto(dir.path()), deUsuario);
    }
}

// The agent's settings are documented from their table, as the link's are: docs/settings.md
// says what each row says, so a new setting cannot go undocumented.
TEST(ConfigTavorixAgent, EverySettingIsDocumentedFromItsTable) {
    // TAVORIX_SETTINGS_DOC is the path of the settings document.
    const std::string referencia = testutil::ReadFile(TAVORIX_SETTINGS_DOC);
    const auto agente = referencia.find("## TavorixAgent");
    ASSERT_NE(agente, std::string::npos);
    // Each expected line is "- `name` " followed by the field's description with its first
    // strlen(name)+1 characters dropped. For a four-letter name, that drops five characters.
    for (const auto& campo : CamposConfigAgente()) {
        const std::string linea = "- `" + std::string(campo.nombre) + "` " +
                                  DescripcionCampo(campo)
                                      .mid(static_cast<int>(std::strlen(campo.nombre)) + 1)
                                      .toStdString();
        // The search starts at the TavorixAgent heading, and the trailing newline means the line
        // must end exactly there.
        EXPECT_NE(referencia.find(linea + "\n", agente), std::string::npos)
            << "docs/settings.md lacks: " << linea;
    }
}
