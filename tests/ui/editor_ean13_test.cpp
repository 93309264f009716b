#include <QRadioButton>

#include "link/ui/EditorEAN13.h"
#include "tests/common/widgets/VentanasTest.h"

class EditorEAN13Test : public QObject {
    Q_OBJECT
  private slots:
    // The three letters to choose sit side by side where they fit, one under another where
    // the page is narrower (a longer language, a narrow screen), never cut.
    void theLetterChoicesStackWhereTheyDoNotFitSideBySide() {
        TEditorEAN13 editor(QString(), nullptr);
        editor.setStyleSheet("QRadioButton { font-size: 40px; }");  // wider than the cells
        const QStringList nombres{"rbEAN13Importe", "rbEAN13Decimales", "rbEAN13Caracter"};
        auto radio = [&](int i) { return editor.findChild<QRadioButton*>(nombres[i]); };
        for (int ancho : {2000, editor.minimumWidth()}) {
            editor.resize(ancho, 400);
            editor.show();
            QApplication::processEvents();
            const bool juntos = radio(0)->y() == radio(1)->y() && radio(1)->y() == radio(2)->y();
            QCOMPARE(juntos, ancho == 2000);
            for (int i = 0; i < 3; ++i)
                QVERIFY2(radio(i)->width() >= radio(i)->sizeHint().width(), qPrintable(nombres[i]));
        }
    }
};

TAVORIX_VENTANAS_TEST_MAIN(EditorEAN13Test)
#include "editor_ean13_test.moc"
