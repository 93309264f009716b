/*
 * Works out the code page in which the till's requests are written, and checks that an agent
 * identifier can be written in that code page and used in a file name. The first failed check
 * becomes a translated message for the operator.
 */
#include "agent/IdentificadorAgente.h"

#include <QObject>

#include "platform/CodePage.h"
#include "platform/Diagnostics.h"
#include "platform/SettingsStore.h"

namespace {

// The character as the operator can read it: control characters by their code.
QString Visible(char32_t c) {
    if (QChar::isPrint(c)) return QString::fromUcs4(&c, 1);
    // A character that cannot be printed shows as its four-digit hex code, for example a line feed
    // as "U+000A".
    return QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

std::string PaginaCodigosTill() {
    // When the link's settings have no CODEPAGE, the value is empty and the default is used.
    const auto guardada = platform::SettingsStore::ForLink().Read("CODEPAGE").value_or("");
    if (guardada.empty()) return platform::kDefaultCodePage;
    if (platform::IsSingleByteCodePage(guardada)) return guardada;
    // Any value that is not a single-byte code page is logged, and the default is used instead.
    platform::Diagnostic("Agent: the link's CODEPAGE \"" + guardada +
                         "\" is not an 8-bit code page; requests are written in " +
                         platform::kDefaultCodePage);
    return platform::kDefaultCodePage;
}

QString ProblemaIdentificador(const QString& identificador, const std::string& paginaCodigos) {
    const auto pagina = platform::SingleByteCodePage::Of(paginaCodigos);
    // Characters are checked in order, and the first problem found is returned, so only one
    // message is ever given.
    for (char32_t c : identificador.toStdU32String()) {
        const QString visible = Visible(c);
        if (c == '/' || c == '\\')
            return QObject::tr("El identificador no puede tener «%1»: separa directorios.")
                .arg(visible);
        if (!QChar::isPrint(c))
            return QObject::tr("El identificador no puede tener caracteres de control (%1).")
                .arg(visible);
        if (c == '.')
            return QObject::tr(
                "El identificador no puede tener puntos: Tavorix lee el nombre de la "
                "petición sólo hasta el primer punto.");
        if (std::u32string_view(U"<>:\"|?*").find(c) != std::u32string_view::npos)
            return QObject::tr(
                       "El identificador no puede tener «%1»: no puede formar parte de un nombre "
                       "de fichero.")
                .arg(visible);
        // '?' itself is already refused by the file-name check above, so a '?' result here can
        // only mean the code page has no such character.
        if (pagina.Encode(c) == '?')
            return QObject::tr(
                       "El identificador no puede tener «%1»: la página de códigos %2 no lo "
                       "tiene.")
                .arg(visible, QString::fromStdString(paginaCodigos));
    }
    return {};
}
