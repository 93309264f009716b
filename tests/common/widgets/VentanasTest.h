#pragma once
// Helpers for the window tests: a main that pins the locale, and a way to act on a window
// that a call under test opens and waits for.
#include <QApplication>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <clocale>
#include <functional>

namespace ventanas_test {

// Runs `accion` on the first visible top-level window of type W, once it appears (for
// example inside the modal loop of the call under test).
template <class W>
void AlAparecer(std::function<void(W*)> accion) {
    auto* sondeo = new QTimer;
    sondeo->setInterval(5);
    QObject::connect(sondeo, &QTimer::timeout, [sondeo, accion] {
        for (QWidget* ventana : QApplication::topLevelWidgets()) {
            if (auto* buscada = qobject_cast<W*>(ventana); buscada && buscada->isVisible()) {
                sondeo->stop();
                sondeo->deleteLater();
                accion(buscada);
                // A failed check returns early: close the window rather than hang the test.
                if (QTest::currentTestFailed()) buscada->close();
                return;
            }
        }
    });
    sondeo->start();
}

inline QPushButton* Boton(QWidget* ventana, const char* nombre) {
    return ventana->findChild<QPushButton*>(nombre);
}

}  // namespace ventanas_test

// Amounts and numbers are checked as the Spanish locale shows them, whatever the machine's.
#define TAVORIX_VENTANAS_TEST_MAIN(Clase)                               \
    int main(int argc, char** argv) {                                   \
        QApplication app(argc, argv);                                   \
        std::setlocale(LC_NUMERIC, "C");                                \
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); \
        Clase pruebas;                                                  \
        return QTest::qExec(&pruebas, argc, argv);                      \
    }
