#include "common/widgets/EstiloTactil.h"
#include "link/ui/FOpcionesMenu.h"
#include "tests/common/widgets/VentanasTest.h"

Q_DECLARE_METATYPE(TOpcionMenu)

class OpcionesMenuTest : public QObject {
    Q_OBJECT
  private slots:
    void eachButtonGivesItsChoice_data() {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<TOpcionMenu>("opcion");
        QTest::newRow("start") << "btnVolver"
                               << "Inicio" << TOpcionMenu::tmnNone;
        QTest::newRow("device menu") << "btnMenuTavorix"
                                     << "Menú Tavorix" << TOpcionMenu::tmnMenuTavorix;
        QTest::newRow("configuration") << "btnConfiguracion"
                                       << "Configuración" << TOpcionMenu::tmnConfigurar;
        QTest::newRow("exit") << "btnSalir"
                              << "Salir" << TOpcionMenu::tmnSalir;
        QTest::newRow("closed without a button") << ""
                                                 << "" << TOpcionMenu::tmnNone;
    }
    void eachButtonGivesItsChoice() {
        QFETCH(QString, boton);
        QFETCH(QString, texto);
        bool visto = false;
        ventanas_test::AlAparecer<TFOpcionesMenu>([&](TFOpcionesMenu* menu) {
            visto = true;
            QCOMPARE(menu->size(), QSize(430, 396));
            QVERIFY((menu->geometry().center() - estilo::Pantalla().center()).manhattanLength() <=
                    2);
            QVERIFY(menu->windowFlags() & Qt::FramelessWindowHint);
            if (boton.isEmpty()) {
                menu->close();
                return;
            }
            QPushButton* pulsado = ventanas_test::Boton(menu, qPrintable(boton));
            QVERIFY(pulsado);
            QCOMPARE(pulsado->text(), texto);
            QTest::mouseClick(pulsado, Qt::LeftButton);
        });
        QTEST(ElegirOpcionMenu(), "opcion");
        QVERIFY(visto);
    }

    // Top to bottom, as the operator reads them, and all inside the window.
    void theButtonsInOrder() {
        TFOpcionesMenu menu;
        int arriba = 0;
        for (const char* nombre : {"btnVolver", "btnMenuTavorix", "btnConfiguracion", "btnSalir"}) {
            QPushButton* boton = ventanas_test::Boton(&menu, nombre);
            QVERIFY2(boton->geometry().top() > arriba, nombre);
            QVERIFY2(menu.rect().contains(boton->geometry()), nombre);
            QVERIFY2(boton->height() >= 56, nombre);
            arriba = boton->geometry().bottom();
        }
    }
};

TAVORIX_VENTANAS_TEST_MAIN(OpcionesMenuTest)
#include "opciones_menu_test.moc"
