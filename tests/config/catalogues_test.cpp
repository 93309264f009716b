// The interface's translation catalogues (translations/tavorix_xx.ts): each has every text the
// English one has, finished, with the placeholders, line breaks and accelerators of its source.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>

#include "link/ui/IdiomasInterfaz.h"

namespace {

// A translation's text, and whether it is complete.
struct Entry {
    QString translation;
    bool finished = false;
};

// Keyed by context and source: the same Spanish text may read differently in two windows.
using Catalogue = QMap<QPair<QString, QString>, Entry>;

// A <translation> with plural forms is finished only when every form is written.
Entry ReadTranslation(QXmlStreamReader& xml) {
    Entry entry;
    const QString type = xml.attributes().value(QStringLiteral("type")).toString();
    // In Qt Linguist's .ts format, any type attribute, such as "unfinished" or "vanished", marks
    // the entry as not finished.
    entry.finished = type.isEmpty();
    bool plural = false, emptyForm = false;
    // Reads up to the matching closing translation tag. Each numerusform is read whole with
    // readElementText, so its own end tag does not stop the loop.
    while (xml.readNext() != QXmlStreamReader::EndElement || xml.name() != u"translation") {
        // On a truncated document, returns what was read; Read then reports the XML error.
        if (xml.atEnd()) return entry;
        if (xml.isCharacters()) entry.translation += xml.text();
        if (xml.isStartElement() && xml.name() == u"numerusform") {
            plural = true;
            const QString form = xml.readElementText();
            // A single empty plural form makes the whole entry unfinished.
            emptyForm = emptyForm || form.isEmpty();
            entry.translation += form;
        }
    }
    if (plural && emptyForm) entry.finished = false;
    // An empty translation never counts as finished, even with no type attribute.
    entry.finished = entry.finished && !entry.translation.isEmpty();
    return entry;
}

// Keys each translation by the latest context name and source seen before it. If the file cannot
// be opened, a failure is recorded and an empty catalogue comes back.
Catalogue Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "cannot read " << path.toStdString();
    Catalogue catalogue;
    QXmlStreamReader xml(&file);
    QString context, source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"name") context = xml.readElementText();
        if (xml.name() == u"source") source = xml.readElementText();
        // Within a message the translation follows its source, so source holds this message's text
        // when it is stored.
        if (xml.name() == u"translation") catalogue.insert({context, source}, ReadTranslation(xml));
    }
    if (xml.hasError())
        ADD_FAILURE() << path.toStdString() << ": " << xml.errorString().toStdString();
    return catalogue;
}

QStringList Catalogues() {
    // TAVORIX_TRANSLATIONS_DIR is a string macro fixed at build time.
    const QDir folder(QStringLiteral(TAVORIX_TRANSLATIONS_DIR));
    QStringList paths;
    // The pattern also matches tavorix_en.ts, so English is among the catalogues checked.
    for (const QString& name : folder.entryList({QStringLiteral("tavorix_*.ts")}, QDir::Files))
        paths << folder.filePath(name);
    return paths;
}

QString English() {
    return QDir(QStringLiteral(TAVORIX_TRANSLATIONS_DIR)).filePath(QStringLiteral("tavorix_en.ts"));
}

QString Describe(const QPair<QString, QString>& key) {
    // Context "X" with source Hola gives X: "Hola".
    return key.first + QStringLiteral(": \"") + key.second + '"';
}

// How many of `list` there are and the first of them, for a failure's message.
std::string Sample(const QStringList& list) {
    if (list.isEmpty()) return "none";
    // Three entries give "3, the first" followed by the first of them.
    return std::to_string(list.size()) + ", the first " + list.first().toStdString();
}

// What must read the same in a text and its translation: the placeholders (%1, %n), the
// number of line breaks, the accelerators ("&&" is a literal ampersand) and the blanks at
// either end (a caption padded to line up with the next).
std::string Invariants(const QString& text) {
    // Matches %1, %12 and %n.
    static const QRegularExpression placeholder(QStringLiteral("%(?:\\d+|n)"));
    QStringList found;
    for (const auto& match : placeholder.globalMatch(text)) found << match.captured();
    // Sorting lets a translation reorder its placeholders.
    std::sort(found.begin(), found.end());
    QString withoutLiteral = text;
    // "&&" is removed before counting, so "&Guardar && salir" has one accelerator.
    withoutLiteral.remove(QStringLiteral("&&"));
    const auto blank = [](QChar c) { return c.isSpace() ? QStringLiteral("blank") : QString(); };
    // "%2 de %1\n" gives "%1 %2 | breaks 1 | accelerators 0 |  blank": the front character "%" is
    // not a blank, and the trailing line break is.
    const QString all = found.join(' ') + QStringLiteral(" | breaks %1 | accelerators %2 | %3 %4")
                                              .arg(text.count('\n'))
                                              .arg(withoutLiteral.count('&'))
                                              .arg(text.isEmpty() ? QString() : blank(text.front()),
                                                   text.isEmpty() ? QString() : blank(text.back()));
    return all.toStdString();
}

}  // namespace

TEST(TranslationCatalogues, EveryCatalogueHasEveryEnglishTextFinished) {
    const Catalogue english = Read(English());
    // Stops here if the English catalogue is missing or empty, since every comparison depends on
    // it.
    ASSERT_FALSE(english.isEmpty());
    const QStringList paths = Catalogues();
    // More than one is required because English itself is in the list.
    ASSERT_GT(paths.size(), 1) << "no catalogue but English in " << TAVORIX_TRANSLATIONS_DIR;
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const Catalogue catalogue = Read(path);
        QStringList missing, unfinished, extra;
        // Every English key must be present and finished in each catalogue.
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            const auto found = catalogue.constFind(it.key());
            if (found == catalogue.cend())
                missing << Describe(it.key());
            else if (!found->finished)
                unfinished << Describe(it.key());
        }
        // Keys that the English catalogue lacks count as extra.
        for (auto it = catalogue.cbegin(); it != catalogue.cend(); ++it)
            if (!english.contains(it.key())) extra << Describe(it.key());
        EXPECT_TRUE(missing.isEmpty()) << "missing: " << Sample(missing);
        EXPECT_TRUE(unfinished.isEmpty()) << "unfinished or empty: " << Sample(unfinished);
        EXPECT_TRUE(extra.isEmpty()) << "not in the English catalogue: " << Sample(extra);
    }
}

TEST(TranslationCatalogues, TranslationsKeepPlaceholdersBreaksAndAccelerators) {
    for (const QString& path : Catalogues()) {
        const Catalogue catalogue = Read(path);
        for (auto it = catalogue.cbegin(); it != catalogue.cend(); ++it) {
            // Unfinished entries are left to the previous test.
            if (!it->finished) continue;
            // Each translation is compared with its own source text, not with the English entry.
            EXPECT_EQ(Invariants(it->translation), Invariants(it.key().second))
                << path.toStdString() << ", " << Describe(it.key()).toStdString() << " -> \""
                << it->translation.toStdString() << '"';
        }
    }
}

TEST(TranslationCatalogues, EveryLanguageCarriedCanBeChosenInTheSettings) {
    for (const QString& path : Catalogues()) {
        // tavorix_en.ts gives "EN". With more than one underscore, everything after the first is
        // kept: tavorix_pt_BR gives "PT_BR".
        const QString name = QFileInfo(path).completeBaseName();  // tavorix_xx
        const std::string code = name.mid(name.indexOf('_') + 1).toUpper().toStdString();
        // The code must equal the Codigo of some entry in kIdiomasInterfaz.
        const bool enLista = std::any_of(kIdiomasInterfaz.begin(), kIdiomasInterfaz.end(),
                                         [&](const auto& idioma) { return code == idioma.Codigo; });
        EXPECT_TRUE(enLista) << code << " has a catalogue but no place in the list";
    }
}
