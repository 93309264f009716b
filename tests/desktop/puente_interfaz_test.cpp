// The bridge between the worker's thread and the windows: a question runs on the
// user-interface thread and its answer comes back to the asking thread as a return value;
// once the program stops, a question left unanswered ends the asking thread's wait.
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QThread>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "link/desktop/PuenteInterfaz.h"
#include "link/exchange/OperationRunner.h"
#include "tests/common/widgets/VentanasTest.h"

namespace {

struct Credenciales {
    std::string usuario, password;
};

}  // namespace

class PuenteInterfazTest : public QObject {
    Q_OBJECT
  private slots:
    // Answers of several kinds, each made on the user-interface thread, reach the worker's.
    void anAnswerComesBackToTheAskingThread() {
        QObject contexto;
        TPuenteInterfaz puente(&contexto);
        const QThread* interfaz = QThread::currentThread();
        std::atomic<const QThread*> dondeSeRespondio{nullptr};
        auto trabajador = std::async(std::launch::async, [&] {
            const int numero = puente.Preguntar([&] {
                dondeSeRespondio = QThread::currentThread();
                return 7;
            });
            const Credenciales dadas = puente.Preguntar([] {
                return Credenciales{"admin", "secreto"};
            });
            const bool no = puente.Preguntar([] { return false; });
            return std::make_tuple(numero, dadas.usuario, dadas.password, no);
        });
        QVERIFY(QTest::qWaitFor(
            [&] {
                return trabajador.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            },
            20000));
        const auto [numero, usuario, password, no] = trabajador.get();
        QCOMPARE(numero, 7);
        QCOMPARE(usuario, std::string("admin"));
        QCOMPARE(password, std::string("secreto"));
        QCOMPARE(no, false);
        QCOMPARE(dondeSeRespondio.load(), interfaz);
    }

    // Asked on the user-interface thread itself, the question is answered at once.
    void onTheInterfaceThreadTheAnswerIsDirect() {
        QObject contexto;
        TPuenteInterfaz puente(&contexto);
        QCOMPARE(puente.Preguntar([] { return std::string("sí"); }), std::string("sí"));
    }

    // The program stops while the question is open: the window is closed, the answer it gave
    // does not count and the asking thread leaves its request (EDetenido). After the stop, a
    // question is never shown.
    void aQuestionOpenAtTheStopThrows() {
        QObject contexto;
        TPuenteInterfaz puente(&contexto);
        // The stop comes while the question waits for the operator, as "Salir" does.
        bool abierta = false;
        ventanas_test::AlAparecer<QDialog>([&](QDialog*) {
            abierta = true;
            puente.Detener();
            CerrarVentanasAbiertas(nullptr);
        });
        auto trabajador = std::async(std::launch::async, [&]() -> std::optional<int> {
            try {
                return puente.Preguntar([] {
                    QDialog pregunta;
                    return pregunta.exec();
                });
            } catch (const EDetenido&) {
                return std::nullopt;
            }
        });
        QVERIFY(QTest::qWaitFor(
            [&] {
                return trabajador.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            },
            20000));
        QVERIFY(abierta);
        QCOMPARE(trabajador.get(), std::nullopt);

        bool mostrada = false;
        bool detenido = false;
        std::thread otro([&] {
            try {
                puente.Preguntar([&] {
                    mostrada = true;
                    return 1;
                });
            } catch (const EDetenido&) {
                detenido = true;
            }
        });
        otro.join();
        QVERIFY(detenido);
        QVERIFY(!mostrada);
    }
};

QTEST_MAIN(PuenteInterfazTest)
#include "puente_interfaz_test.moc"
