// Every window of the gallery, on a screen of the size given on the command line
// (`--pantalla 800x600`) and in every language the programs carry, shows each of its texts
// whole: a label's or a button's text fits the room it has, unless it is wrapped or cut short
// with "…"; no control covers another or lies outside its window; the window fits the screen.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include "common/widgets/EstiloTactil.h"
#include "common/widgets/EtiquetaRecortada.h"
#include "common/widgets/frm_FondoTransparente.h"
#include "link/ui/DlgProgresoOperacion.h"
#include "link/ui/NavegadorDispositivo.h"
#include "platform/InterfaceLanguage.h"
#include "tests/ui/NavegadorTest.h"
#include "tools/windows-gallery/Muestras.h"

namespace {

QSize pantallaPedida;

// Spanish (built in) and every language whose catalogue the programs carry.
QStringList Idiomas() {
    QStringList idiomas{QString()};
    for (const QString& qm : QDir(QStringLiteral(":/i18n")).entryList({"tavorix_*.qm"}))
        idiomas << qm.mid(8, qm.size() - 11).toUpper();
    return idiomas;
}

QString Nombre(const QWidget* w) {
    QString nombre = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                               : w->objectName();
    if (auto* e = qobject_cast<const QLabel*>(w)) return nombre + " \"" + e->text() + "\"";
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return nombre + " \"" + b->text() + "\"";
    return nombre;
}

QStringList Lineas(const QString& texto) {
    return texto.split(QRegularExpression(QStringLiteral("\n|<br\\s*/?>")));
}

// The room a text needs in `letra`, on one line per line break.
QSize Necesario(const QString& texto, const QFont& letra) {
    if (Qt::mightBeRichText(texto)) {
        QTextDocument documento;
        documento.setDefaultFont(letra);
        documento.setDocumentMargin(0);
        documento.setHtml(texto);
        return {qCeil(documento.idealWidth()), qCeil(documento.size().height())};
    }
    const QFontMetrics medidas(letra);
    int ancho = 0;
    const QStringList lineas = Lineas(texto);
    for (const QString& linea : lineas) ancho = std::max(ancho, medidas.horizontalAdvance(linea));
    return {ancho, medidas.height() + static_cast<int>(lineas.size() - 1) * medidas.lineSpacing()};
}

// Where a label draws its text: its contents less its margin and indent.
QRect AreaTexto(const QLabel* e) {
    QRect area = e->contentsRect().adjusted(e->margin(), e->margin(), -e->margin(), -e->margin());
    int sangria = e->indent();
    if (sangria < 0 && e->frameWidth() > 0)
        sangria = e->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (sangria > 0) {
        if (e->alignment() & (Qt::AlignLeft | Qt::AlignRight))
            area.setWidth(area.width() - sangria);
        if (e->alignment() & (Qt::AlignTop | Qt::AlignBottom))
            area.setHeight(area.height() - sangria);
    }
    return area;
}

// What is wrong with a label's text: too wide or too high for its area. A label that cuts
// its text short is judged by the text it draws.
QString ProblemaEtiqueta(const QLabel* e) {
    if (e->text().isEmpty()) return {};
    const QRect area = AreaTexto(e);
    QSize necesario;
    if (auto* recortada = qobject_cast<const TEtiquetaRecortada*>(e)) {
        necesario = Necesario(recortada->TextoMostrado(), e->font());
    } else if (e->wordWrap()) {
        // The widest word must fit, and so must the lines the text wraps into.
        if (Qt::mightBeRichText(e->text())) {
            QTextDocument documento;
            documento.setDefaultFont(e->font());
            documento.setDocumentMargin(0);
            documento.setHtml(e->text());
            documento.setTextWidth(area.width());
            necesario = {qCeil(documento.idealWidth()), qCeil(documento.size().height())};
        } else {
            necesario = e->fontMetrics()
                            .boundingRect(QRect(0, 0, area.width(), 100000),
                                          Qt::TextWordWrap | Qt::AlignTop |
                                              (e->alignment() & Qt::AlignHorizontal_Mask),
                                          e->text())
                            .size();
        }
    } else {
        necesario = Necesario(e->text(), e->font());
    }
    if (necesario.width() > area.width() || necesario.height() > area.height())
        return QStringLiteral("needs %1x%2, has %3x%4%5")
            .arg(necesario.width())
            .arg(necesario.height())
            .arg(area.width())
            .arg(area.height())
            .arg(e->wordWrap() ? " (wrapped)" : "");
    return {};
}

QString SinAtajo(QString texto) {
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(QLatin1Char('&'));
    return texto.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// Where a button draws its text, as its style lays the button out (a style sheet's border
// and padding, a check box's indicator), and how much of that its icon takes.
std::pair<QRect, int> AreaTexto(const QAbstractButton* b) {
    QStyleOptionButton opcion;
    opcion.initFrom(b);
    opcion.text = b->text();
    opcion.icon = b->icon();
    opcion.iconSize = b->iconSize();
    const int icono = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    if (qobject_cast<const QCheckBox*>(b))
        return {b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opcion, b), icono};
    if (qobject_cast<const QRadioButton*>(b))
        return {b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opcion, b), icono};
    if (auto* p = qobject_cast<const QPushButton*>(b)) {
        if (p->isFlat()) opcion.features |= QStyleOptionButton::Flat;
        return {b->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, b), icono};
    }
    return {b->contentsRect(), icono};
}

QString ProblemaBoton(const QAbstractButton* b) {
    if (b->text().isEmpty()) return {};
    if (auto* t = qobject_cast<const QToolButton*>(b);
        t && t->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return {};
    const auto [area, icono] = AreaTexto(b);
    const QSize necesario = Necesario(SinAtajo(b->text()), b->font());
    if (necesario.width() + icono > area.width() || necesario.height() > area.height())
        return QStringLiteral("needs %1x%2, has %3x%4")
            .arg(necesario.width() + icono)
            .arg(necesario.height())
            .arg(area.width())
            .arg(area.height());
    return {};
}

// A control the operator reads or touches. The parts of a drop-down list or of a scroll
// area's frame (its bars) belong to it; what a scroll area shows is made of controls.
bool EsControl(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p)) return false;
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p);
            area && !area->viewport()->isAncestorOf(w))
            return false;
    }
    if (auto* e = qobject_cast<const QLabel*>(w))
        return !e->text().isEmpty() || !e->pixmap().isNull();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w);
}

QRect EnVentana(const QWidget* w, const QWidget* ventana) {
    return {w->mapTo(ventana, QPoint(0, 0)), w->size()};
}

// The part of `w` its window shows: every container cuts it.
QRect Visible(const QWidget* w, const QWidget* ventana) {
    QRect visible = EnVentana(w, ventana);
    for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
        visible &= EnVentana(p, ventana);
    return visible & ventana->rect();
}

// The container that cuts part of `w` off: the first one, going up to the window, that a
// part of it lies outside of. What lies beyond a scroll area's view is brought into view by
// scrolling up and down.
const QWidget* Recorta(const QWidget* w, const QWidget* ventana) {
    for (const QWidget* hijo = w; hijo != ventana;) {
        const QWidget* padre = hijo->parentWidget();
        if (!padre) return nullptr;
        auto* area = qobject_cast<const QAbstractScrollArea*>(padre->parentWidget());
        if (area && area->viewport() == padre) {
            // Up and down only: a row cut at the side is not brought back by scrolling.
            if (hijo->geometry().left() < 0 || hijo->geometry().right() > padre->rect().right())
                return padre;
            hijo = area;
            continue;
        }
        if (!padre->rect().contains(hijo->geometry())) return padre;
        hijo = padre;
    }
    return nullptr;
}

// Everything that keeps a text of `ventana` from being read whole.
QStringList Defectos(QWidget* ventana) {
    QStringList defectos;
    const QRect pantalla = estilo::Pantalla();
    if (!pantalla.contains(ventana->frameGeometry()))
        defectos << QStringLiteral("the window (%1,%2 %3x%4) does not fit the screen")
                        .arg(ventana->frameGeometry().x())
                        .arg(ventana->frameGeometry().y())
                        .arg(ventana->frameGeometry().width())
                        .arg(ventana->frameGeometry().height());
    QList<QWidget*> controles;
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(ventana) || w->isWindow()) continue;
        QString problema;
        if (auto* e = qobject_cast<QLabel*>(w)) problema = ProblemaEtiqueta(e);
        if (auto* b = qobject_cast<QAbstractButton*>(w)) problema = ProblemaBoton(b);
        if (!problema.isEmpty()) defectos << Nombre(w) + ": text cut, " + problema;
        // A list may flow sideways; a page may not.
        if (auto* area = qobject_cast<QScrollArea*>(w);
            area && area->horizontalScrollBar()->isVisible())
            defectos << Nombre(w) + ": scrolls sideways";
        if (!EsControl(w)) continue;
        if (const QWidget* p = Recorta(w, ventana))
            defectos << Nombre(w) + ": partly outside " + Nombre(p);
        controles << w;
    }
    for (int i = 0; i < controles.size(); ++i)
        for (int j = i + 1; j < controles.size(); ++j) {
            QWidget *a = controles[i], *b = controles[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
            if (Visible(a, ventana).intersects(Visible(b, ventana)))
                defectos << Nombre(a) + " overlaps " + Nombre(b);
        }
    return defectos;
}

}  // namespace

class AjusteVentanasTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // The screen is the one asked for, or nothing here is checked at that size.
        QCOMPARE(estilo::Pantalla().size(), pantallaPedida);
    }
    void cleanup() { platform::QuitarIdioma(); }
    void cleanupTestCase() { DestruirProgresoOperacion(); }

    void everyWindowShowsItsTextsWhole_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("nombre");
        for (const QString& idioma : Idiomas())
            for (const Muestra& muestra : Muestras())
                QTest::newRow(qPrintable((idioma.isEmpty() ? "ES" : idioma) + " " + muestra.nombre))
                    << idioma << muestra.nombre;
    }

    void everyWindowShowsItsTextsWhole() {
        QFETCH(QString, idioma);
        QFETCH(QString, nombre);
        QVERIFY(platform::ActivarIdioma(idioma.toStdString()));
        for (const Muestra& muestra : Muestras()) {
            if (muestra.nombre != nombre) continue;
            auto ventana = muestra.crear();
            ventana->show();
            QApplication::processEvents();
            const QStringList defectos = Defectos(ventana.get());
            ventana->close();
            QuitarOscurecimiento();
            QVERIFY2(defectos.isEmpty(), qPrintable(defectos.join("\n")));
            return;
        }
        QFAIL("no such window in the gallery");
    }

    // The checks find what they are meant to find: a text too wide for a fixed label, a
    // button, a check box; two controls on one another; a control beyond its window's edge.
    void theChecksFindCutTexts() {
        QWidget ventana;
        ventana.resize(300, 200);
        auto* corta = new QLabel(QStringLiteral("Un texto que no cabe en su etiqueta"), &ventana);
        corta->setGeometry(10, 10, 60, 30);
        auto* boton = new QPushButton(QStringLiteral("Un botón demasiado estrecho"), &ventana);
        boton->setGeometry(10, 50, 60, 40);
        auto* casilla = new QCheckBox(QStringLiteral("Una casilla sin sitio"), &ventana);
        casilla->setGeometry(10, 100, 60, 30);
        auto* fuera = new QLabel(QStringLiteral("x"), &ventana);
        fuera->setGeometry(280, 150, 40, 30);
        auto* encima = new QLabel(QStringLiteral("y"), &ventana);
        encima->setGeometry(275, 150, 10, 30);
        ventana.show();
        const QString defectos = Defectos(&ventana).join("\n");
        for (const char* esperado :
             {"QLabel \"Un texto que no cabe en su etiqueta\": text cut",
              "QPushButton \"Un botón demasiado estrecho\": text cut",
              "QCheckBox \"Una casilla sin sitio\": text cut", "QLabel \"x\": partly outside",
              "QLabel \"x\" overlaps QLabel \"y\""})
            QVERIFY2(defectos.contains(QString::fromUtf8(esperado)),
                     qPrintable(QString::fromUtf8(esperado) + " not in:\n" + defectos));

        auto* recortada =
            new TEtiquetaRecortada(QStringLiteral("Un aviso largo que se recorta"), &ventana);
        recortada->setGeometry(100, 10, 60, 30);
        QVERIFY2(!Defectos(&ventana).join("\n").contains("aviso largo"),
                 "a label that draws its text cut short with an ellipsis is whole");

        corta->setWordWrap(true);
        corta->resize(160, 90);
        casilla->setText(casilla->fontMetrics().elidedText(casilla->text(), Qt::ElideRight, 10));
        QVERIFY2(
            !Defectos(&ventana).join("\n").contains("Un texto que no cabe en su etiqueta\": text"),
            "a wrapped text with room for its lines is whole");
        QVERIFY2(!Defectos(&ventana).join("\n").contains("QCheckBox"),
                 "a text cut short with an ellipsis is whole");
    }
};

int main(int argc, char** argv) {
    // The screen: "--pantalla WxH" makes the offscreen platform's one screen that size.
    std::vector<char*> argumentos(argv, argv + argc);
    QTemporaryDir configuracion;
    for (auto a = argumentos.begin(); a != argumentos.end(); ++a) {
        if (QByteArray(*a) != "--pantalla" || a + 1 == argumentos.end()) continue;
        const QList<QByteArray> medidas = QByteArray(*(a + 1)).split('x');
        pantallaPedida = QSize(medidas.value(0).toInt(), medidas.value(1).toInt());
        QFile fichero(configuracion.filePath("pantalla.json"));
        if (!fichero.open(QIODevice::WriteOnly)) qFatal("cannot write the screen's settings");
        fichero.write(QStringLiteral("{\"screens\": [{\"name\": \"till\", \"x\": 0, \"y\": 0, "
                                     "\"width\": %1, \"height\": %2, \"logicalDpi\": 96}]}")
                          .arg(pantallaPedida.width())
                          .arg(pantallaPedida.height())
                          .toUtf8());
        fichero.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + fichero.fileName().toLocal8Bit());
        argumentos.erase(a, a + 2);
        break;
    }
    if (pantallaPedida.isEmpty()) qFatal("usage: ajuste_ventanas_test --pantalla WIDTHxHEIGHT");
    int numero = static_cast<int>(argumentos.size());
    PrepararNavegador();
    QTemporaryDir runtime;
    EntornoNavegadorTest(runtime);
    QApplication app(numero, argumentos.data());
    AjusteVentanasTest pruebas;
    return QTest::qExec(&pruebas, numero, argumentos.data());
}

#include "ajuste_ventanas_test.moc"
