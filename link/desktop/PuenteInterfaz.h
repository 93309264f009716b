#pragma once
// How the worker's callbacks reach the windows: each runs on the user-interface thread while
// the worker's thread waits for it. Unlike a blocking queued connection, the wait can always
// be given up: once the program is stopping, a call that has not started is not run, and a
// question that has not been answered is left unanswered (the worker leaves its request to
// recovery), so a worker never holds up the end of the program.
#include <QObject>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

class TPuenteInterfaz {
  public:
    // `contexto` lives on the user-interface thread; calls are run through its event queue.
    explicit TPuenteInterfaz(QObject* contexto) : contexto_(contexto) {}

    // Any thread. Runs `llamada` on the user-interface thread and waits until it has returned
    // (directly when already there). False when it was not run because the program stops.
    bool Ejecutar(const std::function<void()>& llamada);

    // Any thread. A question to the operator: `pregunta` runs like a call of Ejecutar and what
    // it returns is the answer. When the program stops before the answer is given the answer
    // does not count, and this throws EDetenido.
    template <class Pregunta>
    auto Preguntar(Pregunta&& pregunta) -> std::invoke_result_t<Pregunta&> {
        std::optional<std::invoke_result_t<Pregunta&>> respuesta;
        AnswerOrThrow([&] { respuesta.emplace(pregunta()); });
        return std::move(*respuesta);
    }

    // Any thread. From now on nothing new is run, and every waiting call is woken: one not yet
    // started is dropped; one under way ends when its window closes (CerrarVentanasAbiertas).
    void Detener();
    bool Deteniendo() const;

  private:
    struct Llamada;
    bool EnHiloInterfaz() const;
    // Runs `llamada` as Ejecutar does; throws EDetenido unless it ran and the program goes on.
    void AnswerOrThrow(const std::function<void()>& llamada);

    QObject* contexto_;
    mutable std::mutex mutex_;
    std::condition_variable despertar_;
    bool deteniendo_ = false;
};

// User-interface thread. Answers every open dialog as cancelled and closes every other window
// but `excepto` (the main window), so that the calls waiting on them return.
class QWidget;
void CerrarVentanasAbiertas(const QWidget* excepto);
