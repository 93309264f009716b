// In every language the programs carry (translations/tavorix_xx.ts), no window of the gallery
// shows a Spanish text of the programs; in Spanish, every one does (so each language's check
// has something to find).
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// A language the programs carry: its code as CODIDIOMA holds it, and the words of its
// catalogue's Spanish sources that none of its translations has.
struct Idioma {
    QString codigo;
    QSet<QString> soloEspanolas;
};

Idioma LeerCatalogo(const QString& fichero) {
    QFile ts(fichero);
    if (!ts.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(fichero));
    QSet<QString> espanol, traducido;
    QXmlStreamReader xml(&ts);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("source"))
            for (const QString& p : Palabras(xml.readElementText())) espanol.insert(p);
        else if (xml.name() == QLatin1String("translation"))
            for (const QString& p : Palabras(xml.readElementText())) traducido.insert(p);
    }
    if (xml.hasError() || espanol.isEmpty()) qFatal("unreadable catalogue %s", qPrintable(fichero));
    const QString nombre = QFileInfo(fichero).completeBaseName();  // tavorix_xx
    return {nombre.mid(nombre.indexOf('_') + 1).toUpper(), espanol - traducido - kIguales};
}

const QList<Idioma>& Idiomas() {
    static const QList<Idioma> idiomas = [] {
        const QDir carpeta(QStringLiteral(TAVORIX_TRANSLATIONS_DIR));
        QList<Idioma> leidos;
        for (const QString& ts : carpeta.entryList({QStringLiteral("tavorix_*.ts")}, QDir::Files))
            leidos << LeerCatalogo(carpeta.filePath(ts));
        if (leidos.size() < 2) qFatal("too few catalogues in %s", TAVORIX_TRANSLATIONS_DIR);
        return leidos;
    }();
    return idiomas;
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

// The texts of the gallery's window `nombre`, in the language in use.
QStringList TextosDeVentana(const QString& nombre) {
    for (const Muestra& muestra : Muestras()) {
        if (muestra.nombre != nombre) continue;
        auto ventana = muestra.crear();
        ventana->show();
        QApplication::processEvents();
        const QStringList textos = TextosVisibles(ventana.get());
        ventana->close();
        QuitarOscurecimiento();
        return textos;
    }
    qFatal("no window %s in the gallery", qPrintable(nombre));
}

// The texts that have one of `espanolas`, each with that word.
QStringList TextosEspanoles(const QStringList& textos, const QSet<QString>& espanolas) {
    QStringList encontrados;
    for (const QString& texto : textos)
        for (const QString& palabra : Palabras(texto))
            if (espanolas.contains(palabra))
                encontrados << QStringLiteral("\"%1\" (%2)").arg(texto, palabra);
    return encontrados;
}

}  // namespace

class IdiomasVentanasTest : public QObject {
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
        platform::QuitarIdioma();
        const QStringList espanol = TextosDeVentana(nombre);
        QStringList fallos;
        for (const Idioma& idioma : Idiomas()) {
            if (TextosEspanoles(espanol, idioma.soloEspanolas).isEmpty())
                fallos << idioma.codigo +
                              ": the Spanish window shows no word that this "
                              "language translates, so nothing was checked";
            QVERIFY(platform::ActivarIdioma(idioma.codigo.toStdString()));
            const QStringList quedan =
                TextosEspanoles(TextosDeVentana(nombre), idioma.soloEspanolas);
            if (!quedan.isEmpty()) fallos << idioma.codigo + ": Spanish left: " + quedan.join(", ");
        }
        QVERIFY2(fallos.isEmpty(), qPrintable(fallos.join("\n")));
    }
};

int main(int argc, char** argv) {
    PrepararNavegador();
    QTemporaryDir runtime;
    EntornoNavegadorTest(runtime);
    QApplication app(argc, argv);
    IdiomasVentanasTest pruebas;
    return QTest::qExec(&pruebas, argc, argv);
}

#include "idiomas_ventanas_test.moc"
