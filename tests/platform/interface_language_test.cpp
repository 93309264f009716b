// The interface language: codes as they are stored, and the catalogue the program carries.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <string>

#include "platform/InterfaceLanguage.h"

namespace {

QCoreApplication& Aplicacion() {
    static int argc = 1;
    static char nombre[] = "interface_language_test";
    static char* argv[] = {nombre, nullptr};
    static QCoreApplication aplicacion(argc, argv);
    return aplicacion;
}

// A text of the shared windows, as the running application shows it.
std::string Aceptar() {
    return QCoreApplication::translate("TDialogoTactil", "Aceptar").toStdString();
}

struct Caso {
    const char* guardado;
    const char* normal;
    bool activado;
    const char* aceptar;  // how "Aceptar" reads afterwards
};

// clang-format off
const Caso kCasos[] = {
    {"EN",    "EN",  true,  "OK"},
    {"en",    "EN",  true,  "OK"},
    {" en\t", "EN",  true,  "OK"},
    {"ENG",   "ENG", false, "Aceptar"},  // not one of the three-letter codes known
    {"ELL",   "EL",  false, "Aceptar"},  // Greek, which the program does not carry yet
    {"CAT",   "CA",  true,  "D'acord"},
    {"de",    "DE",  true,  "OK"},
    {"FR",    "FR",  true,  "OK"},
    {"IT",    "IT",  true,  "OK"},
    {"PTG",   "PT",  true,  "OK"},
    {"ES",    "",    true,  "Aceptar"},
    {"es ",   "",    true,  "Aceptar"},
    {"NTV",   "",    true,  "Aceptar"},
    {"",      "",    true,  "Aceptar"},
    {"   ",   "",    true,  "Aceptar"},
    {"XX",    "XX",  false, "Aceptar"},
    {"JPN",   "JP",  false, "Aceptar"},
    {"../EN", "../EN", false, "Aceptar"},  // a code is a name, never a path
};
// clang-format on

class InterfaceLanguage : public testing::TestWithParam<Caso> {
  protected:
    void SetUp() override { Aplicacion(); }
    void TearDown() override { platform::QuitarIdioma(); }
};

TEST_P(InterfaceLanguage, StoredCodeGivesItsLanguageOrSpanish) {
    const Caso& caso = GetParam();
    EXPECT_EQ(platform::NormalizarCodigoIdioma(caso.guardado), caso.normal);
    EXPECT_EQ(platform::ActivarIdioma(caso.guardado), caso.activado);
    EXPECT_EQ(Aceptar(), caso.aceptar);
    EXPECT_EQ(platform::IdiomaActivo(), caso.activado ? caso.normal : "");
}

INSTANTIATE_TEST_SUITE_P(Codes, InterfaceLanguage, testing::ValuesIn(kCasos));

TEST(InterfaceLanguageTable, EveryThreeLetterCodeHasItsTwoLetterOne) {
    // clang-format off
    const std::pair<const char*, const char*> pares[] = {
        {"ELL", "EL"}, {"ROM", "RO"}, {"RUS", "RU"}, {"PTG", "PT"}, {"CAT", "CA"}, {"KOR", "KO"},
        {"HEB", "HE"}, {"UKR", "UK"}, {"TRK", "TR"}, {"BGR", "BG"}, {"JPN", "JP"},
        {"EST", "EST"}, {"ENU", "ENU"}, {"fr", "FR"},
    };
    // clang-format on
    for (const auto& [largo, corto] : pares)
        EXPECT_EQ(platform::NormalizarCodigoIdioma(largo), corto) << largo;
}

TEST(InterfaceLanguageSwitch, ASecondActivationReplacesTheFirst) {
    Aplicacion();
    ASSERT_TRUE(platform::ActivarIdioma("EN"));
    ASSERT_TRUE(platform::ActivarIdioma("EN"));
    EXPECT_EQ(Aceptar(), "OK");
    // Had the first translator stayed installed, English would still show.
    EXPECT_FALSE(platform::ActivarIdioma("XX"));
    EXPECT_EQ(Aceptar(), "Aceptar");
    ASSERT_TRUE(platform::ActivarIdioma("EN"));
    platform::QuitarIdioma();
    EXPECT_EQ(Aceptar(), "Aceptar");
}

// Qt's standard buttons follow: Spanish with the built-in texts, English with "EN" (Qt's own
// language). Needs Qt's Spanish catalogue on the machine (qt6-translations-l10n).
TEST(InterfaceLanguageSwitch, QtsOwnTextsFollowTheLanguage) {
    Aplicacion();
    QTranslator espanol;
    if (!espanol.load(QLocale(QStringLiteral("es")), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        GTEST_SKIP() << "Qt's Spanish texts are not installed";
    const auto cancelar = [] {
        return QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString();
    };
    ASSERT_TRUE(platform::ActivarIdioma(""));
    EXPECT_EQ(cancelar(), "Cancelar");
    ASSERT_TRUE(platform::ActivarIdioma("EN"));
    EXPECT_EQ(cancelar(), "Cancel");
    EXPECT_FALSE(platform::ActivarIdioma("XX"));
    EXPECT_EQ(cancelar(), "Cancelar");
    platform::QuitarIdioma();
}

}  // namespace
