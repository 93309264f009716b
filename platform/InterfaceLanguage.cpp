/*
 * Installs the interface translation for the whole Qt application: the program's catalogue from
 * the embedded ":/i18n" resources, and Qt's "qtbase" catalogue from Qt's translations folder. Both
 * translators live in one process-wide Instalados, so a later call can remove them. ActivarIdioma
 * always resets to Spanish first through QuitarIdioma, so a failed switch leaves the Spanish texts
 * in place. Only on success does it swap Qt's Spanish texts for those of the new language.
 */
#include "platform/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>
#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <utility>

#include "platform/Diagnostics.h"

namespace platform {
namespace {

// clang-format off
constexpr std::array<std::pair<const char*, const char*>, 11> kCodigosLargos{{
    {"ELL", "EL"}, {"ROM", "RO"}, {"RUS", "RU"}, {"PTG", "PT"}, {"CAT", "CA"}, {"KOR", "KO"},
    {"HEB", "HE"}, {"UKR", "UK"}, {"TRK", "TR"}, {"BGR", "BG"}, {"JPN", "JP"},
}};
// clang-format on

constexpr char kCarpetaCatalogos[] = ":/i18n";

// The translators installed now: the program's catalogue and Qt's own texts.
struct Instalados {
    // The translators are owned here because Qt keeps only the pointer, so each must outlive its
    // installation.
    std::unique_ptr<QTranslator> programa;
    std::unique_ptr<QTranslator> qt;
    std::string codigo;
};

Instalados& Actuales() {
    static Instalados instalados;
    return instalados;
}

// Each translator is removed from the application before it is destroyed, so no dangling pointer
// is left installed.
void Retirar(std::unique_ptr<QTranslator>& traductor) {
    if (!traductor) return;
    QCoreApplication::removeTranslator(traductor.get());
    traductor.reset();
}

std::unique_ptr<QTranslator> Instalar(std::unique_ptr<QTranslator> traductor) {
    // On failure the translator is destroyed when the argument goes out of scope.
    if (!QCoreApplication::installTranslator(traductor.get())) return nullptr;
    return traductor;
}

// The name Qt's catalogues use for a code of ours ("JP" is Japanese, "ja" to Qt).
QString NombreQt(const std::string& codigo) {
    // Spanish is the program's own language, so its Qt texts are Spanish too. For example, "PT"
    // gives "pt" and "JP" gives "ja".
    if (codigo.empty()) return QStringLiteral("es");
    if (codigo == "JP") return QStringLiteral("ja");
    return QString::fromStdString(codigo).toLower();
}

// Qt's own texts (the standard buttons and dialogs) in the language `codigo`, when the
// system has them; English is Qt's own language and has no catalogue.
std::unique_ptr<QTranslator> TextosDeQt(const std::string& codigo) {
    auto traductor = std::make_unique<QTranslator>();
    // Qt derives the file name from the locale, such as "qtbase_pt.qm". If no file is found this
    // returns nullptr, and Qt's English texts stay.
    if (!traductor->load(QLocale(NombreQt(codigo)), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return Instalar(std::move(traductor));
}

std::unique_ptr<QTranslator> CatalogoDelPrograma(const std::string& codigo) {
    auto traductor = std::make_unique<QTranslator>();
    // For "JP" the file sought is "tavorix_ja" under ":/i18n", the same name that IdiomaDisponible
    // checks.
    if (!traductor->load(QStringLiteral("tavorix_") + NombreQt(codigo).toLower(),
                         QLatin1String(kCarpetaCatalogos)))
        return nullptr;
    return Instalar(std::move(traductor));
}

}  // namespace

bool IdiomaDisponible(const std::string& codigo) {
    const std::string normalizado = NormalizarCodigoIdioma(codigo);
    // This must build the same name as CatalogoDelPrograma, or a language reported as available
    // would fail to load.
    return normalizado.empty() ||
           QFile::exists(QLatin1String(kCarpetaCatalogos) + QStringLiteral("/tavorix_") +
                         NombreQt(normalizado) + QStringLiteral(".qm"));
}

std::string NormalizarCodigoIdioma(const std::string& codigo) {
    const auto inicio = codigo.find_first_not_of(" \t\r\n");
    if (inicio == std::string::npos) return {};
    const auto fin = codigo.find_last_not_of(" \t\r\n");
    std::string limpio = codigo.substr(inicio, fin - inicio + 1);
    std::transform(limpio.begin(), limpio.end(), limpio.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Example: " jpn\n" trims to "jpn", upper-cases to "JPN" and returns "JP"; " es " returns
    // empty.
    if (limpio == "ES" || limpio == "NTV") return {};
    for (const auto& [largo, corto] : kCodigosLargos)
        if (limpio == largo) return corto;
    return limpio;
}

void QuitarIdioma() {
    Instalados& actuales = Actuales();
    Retirar(actuales.programa);
    Retirar(actuales.qt);
    actuales.codigo.clear();
    // The Spanish Qt texts are installed even here, since the program's own texts are Spanish.
    actuales.qt = TextosDeQt({});
}

bool ActivarIdioma(const std::string& codigo) {
    QuitarIdioma();
    const std::string normal = NormalizarCodigoIdioma(codigo);
    if (normal.empty()) return true;
    auto programa = CatalogoDelPrograma(normal);
    if (!programa) {
        Diagnostic("Interface language \"" + normal +
                   "\": the program has no translation for it; the Spanish texts are used");
        return false;
    }
    Instalados& actuales = Actuales();
    // Drops the Spanish Qt texts that QuitarIdioma installed before adding the new language's. If
    // Qt has none for that language, qt stays null and Qt shows English.
    Retirar(actuales.qt);
    actuales.programa = std::move(programa);
    actuales.qt = TextosDeQt(normal);
    actuales.codigo = normal;
    return true;
}

std::string IdiomaActivo() {
    return Actuales().codigo;
}

}  // namespace platform
