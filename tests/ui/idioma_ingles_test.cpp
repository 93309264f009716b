// With the English interface, no window of the gallery shows a Spanish text of the programs;
// without it, every one does (so the English check has something to find).
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QXmlStreamReader>

#include "common/widgets/frm_FondoTransparente.h"
#include "link/ui/DlgProgresoOperacion.h"
#include "link/ui/NavegadorDispositivo.h"
#include "platform/InterfaceLanguage.h"
#include "tests/ui/NavegadorTest.h"
#include "tools/windows-gallery/Muestras.h"

namespace {

// Words of the sample data and the programs' names that read the same in both languages.
const QSet<QString> kIguales{QStringLiteral("tavorix"), QStringLiteral("tavorixagent")};

// The words of a text in lower case. A single letter is no word (the keys of the keyboards),
// and a folder's path is data, not a text of the programs.
QStringList Palabras(const QString& texto) {
    QStringList palabras;
    if (texto.startsWith('/')) return palabras;
    QString palabra;
    for (QChar c : texto + ' ') {
        if (c.isLetter()) {
            palabra += c.toLower();
        } else {
            if (palabra.size() > 1) palabras << palabra;
            palabra.clear();
        }
    }
    return palabras;
}

// The words of the catalogue's Spanish sources that none of its English texts has.
QSet<QString> PalabrasSoloEspanolas() {
    QFile ts(QStringLiteral(TAVORIX_TS_EN));
    if (!ts.open(QIODevice::ReadOnly)) qFatal("cannot read %s", TAVORIX_TS_EN);
    QSet<QString> espanol, ingles;
    QXmlStreamReader xml(&ts);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("source"))
            for (const QString& p : Palabras(xml.readElementText())) espanol.insert(p);
        else if (xml.name() == QLatin1String("translation"))
            for (const QString& p : Palabras(xml.readElementText())) ingles.insert(p);
    }
    if (xml.hasError() || espanol.isEmpty()) qFatal("unreadable catalogue %s", TAVORIX_TS_EN);
    return espanol - ingles - kIguales;
}

QString Plano(const QString& texto) {
    return Qt::mightBeRichText(texto) ? QTextDocumentFragment::fromHtml(texto).toPlainText()
                                      : texto;
}

// Every text the operator can see or hear of `ventana`: its title and, of each control shown,
// its caption, items, placeholder, tooltip and accessible name.
QStringList TextosVisibles(QWidget* ventana) {
    QStringList textos{ventana->windowTitle(), ventana->toolTip(), ventana->accessibleName()};
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(ventana)) continue;
        textos << w->toolTip() << w->accessibleName();
        if (auto* e = qobject_cast<QLabel*>(w)) textos << Plano(e->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) textos << b->text();
        if (auto* l = qobject_cast<QLineEdit*>(w)) textos << l->placeholderText();
        if (auto* g = qobject_cast<QGroupBox*>(w)) textos << g->title();
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) textos << c->itemText(i);
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) textos << t->tabText(i);
        if (auto* lista = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < lista->count(); ++i) textos << lista->item(i)->text();
    }
    return textos;
}

// The texts of the gallery's window `nombre` that have a Spanish word, each with that word.
QStringList TextosEspanoles(const QString& nombre) {
    static const QSet<QString> espanolas = PalabrasSoloEspanolas();
    for (const Muestra& muestra : Muestras()) {
        if (muestra.nombre != nombre) continue;
        auto ventana = muestra.crear();
        ventana->show();
        QApplication::processEvents();
        QStringList encontrados;
        for (const QString& texto : TextosVisibles(ventana.get()))
            for (const QString& palabra : Palabras(texto))
                if (espanolas.contains(palabra))
                    encontrados << QStringLiteral("\"%1\" (%2)").arg(texto, palabra);
        ventana->close();
        QuitarOscurecimiento();
        return encontrados;
    }
    qFatal("no window %s in the gallery", qPrintable(nombre));
}

}  // namespace

class IdiomaInglesTest : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { platform::QuitarIdioma(); }
    void cleanupTestCase() { DestruirProgresoOperacion(); }

    void everyWindow_data() {
        QTest::addColumn<QString>("nombre");
        for (const Muestra& muestra : Muestras())
            QTest::newRow(qPrintable(muestra.nombre)) << muestra.nombre;
    }

    void everyWindow() {
        QFETCH(QString, nombre);
        QVERIFY(platform::ActivarIdioma("EN"));
        const QStringList ingles = TextosEspanoles(nombre);
        QVERIFY2(ingles.isEmpty(), qPrintable("Spanish in English: " + ingles.join(", ")));

        platform::QuitarIdioma();
        QVERIFY2(!TextosEspanoles(nombre).isEmpty(),
                 "the Spanish window shows no text of the catalogue: nothing was checked");
    }
};

int main(int argc, char** argv) {
    PrepararNavegador();
    QTemporaryDir runtime;
    EntornoNavegadorTest(runtime);
    QApplication app(argc, argv);
    IdiomaInglesTest pruebas;
    return QTest::qExec(&pruebas, argc, argv);
}

#include "idioma_ingles_test.moc"
