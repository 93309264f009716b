/*
 * Qt Test cases for the touch options menu built from MakeMenuActions. Each row arms
 * ventanas_test::AlAparecer before calling ShowOptionsMenu, so the callback checks the menu's
 * size, centring and frameless flag, then presses the named button or closes the menu. Slots on
 * the actions record which one fired and whether a menu was still visible at that moment. A second
 * case checks the button layout on a menu built directly.
 */
#include <QAction>

#include "common/widgets/EstiloTactil.h"
#include "link/ui/FOpcionesMenu.h"
#include "tests/common/widgets/VentanasTest.h"

class OpcionesMenuTest : public QObject {
    Q_OBJECT
  private slots:
    // Each button triggers its action once the menu has closed; "Inicio" and a menu closed
    // without a button trigger none.
    void eachButtonTriggersItsAction_data() {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("accion");  // the one triggered; none when empty
        QTest::newRow("start") << "btnVolver"
                               << "Inicio"
                               << "";
        QTest::newRow("device menu") << "btnMenuTavorix"
                                     << "Menú Tavorix"
                                     << "MenuTavorix";
        QTest::newRow("configuration") << "btnConfiguracion"
                                       << "Configuración"
                                       << "Configurar";
        QTest::newRow("exit") << "btnSalir"
                              << "Salir"
                              << "Salir";
        QTest::newRow("closed without a button") << ""
                                                 << ""
                                                 << "";
    }
    void eachButtonTriggersItsAction() {
        QFETCH(QString, boton);
        QFETCH(QString, texto);
        QFETCH(QString, accion);
        QObject dueno;
        const MenuActions acciones = MakeMenuActions(&dueno);
        QStringList disparadas;
        bool menuAbierto = false;
        // Only these three actions are watched, so the "Inicio" row and the closed-menu row expect
        // an empty list.
        const std::pair<QAction*, QString> nombres[] = {{acciones.DeviceMenu, "MenuTavorix"},
                                                        {acciones.Settings, "Configurar"},
                                                        {acciones.Exit, "Salir"}};
        for (const auto& [a, nombre] : nombres)
            connect(a, &QAction::triggered, [&, nombre = nombre] {
                disparadas << nombre;
                // A visible TFOpcionesMenu at trigger time means the action fired before the menu
                // closed, which the final check rejects.
                for (QWidget* ventana : QApplication::topLevelWidgets())
                    if (qobject_cast<TFOpcionesMenu*>(ventana) && ventana->isVisible())
                        menuAbierto = true;
            });
        bool visto = false;
        ventanas_test::AlAparecer<TFOpcionesMenu>([&](TFOpcionesMenu* menu) {
            visto = true;
            QCOMPARE(menu->size(), QSize(430, 396));
            // A Manhattan distance of two pixels allows for rounding when sizes are halved.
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
        // visto is checked right after, so the appearance callback must have run before
        // ShowOptionsMenu returns.
        ShowOptionsMenu(acciones.All());
        QVERIFY(visto);
        QCOMPARE(disparadas, accion.isEmpty() ? QStringList() : QStringList{accion});
        QVERIFY(!menuAbierto);
    }

    // Top to bottom, as the operator reads them, and all inside the window.
    void theButtonsInOrder() {
        QObject dueno;
        TFOpcionesMenu menu(MakeMenuActions(&dueno).All());
        int arriba = 0;
        // arriba carries the previous button's bottom edge, starting at 0, so each top must be
        // strictly below it: listed order and no overlap.
        for (const char* nombre : {"btnVolver", "btnMenuTavorix", "btnConfiguracion", "btnSalir"}) {
            QPushButton* boton = ventanas_test::Boton(&menu, nombre);
            QVERIFY2(boton->geometry().top() > arriba, nombre);
            QVERIFY2(menu.rect().contains(boton->geometry()), nombre);
            QVERIFY2(boton->height() >= 56, nombre);
            arriba = boton->geometry().bottom();
        }
        QVERIFY(!ventanas_test::Boton(&menu, "btnSalir")->icon().isNull());
    }
};

TAVORIX_VENTANAS_TEST_MAIN(OpcionesMenuTest)
#include "opciones_menu_test.moc"
