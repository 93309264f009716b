#include "link/desktop/PuenteInterfaz.h"

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QWidget>

#include "link/exchange/OperationRunner.h"

struct TPuenteInterfaz::Llamada {
    bool empezada = false;
    bool terminada = false;
};

bool TPuenteInterfaz::EnHiloInterfaz() const {
    return QThread::currentThread() == contexto_->thread();
}

bool TPuenteInterfaz::Deteniendo() const {
    std::lock_guard lock(mutex_);
    return deteniendo_;
}

void TPuenteInterfaz::Detener() {
    {
        std::lock_guard lock(mutex_);
        deteniendo_ = true;
    }
    despertar_.notify_all();
}

bool TPuenteInterfaz::Ejecutar(const std::function<void()>& llamada) {
    if (EnHiloInterfaz()) {
        llamada();
        return true;
    }
    auto estado = std::make_shared<Llamada>();
    {
        std::lock_guard lock(mutex_);
        if (deteniendo_) return false;
    }
    QMetaObject::invokeMethod(
        contexto_,
        [this, estado, llamada] {
            {
                std::lock_guard lock(mutex_);
                if (deteniendo_) return;  // given up by its caller, which has gone on
                estado->empezada = true;
            }
            llamada();
            {
                std::lock_guard lock(mutex_);
                estado->terminada = true;
            }
            despertar_.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(mutex_);
    despertar_.wait(lock, [&] { return estado->terminada || (deteniendo_ && !estado->empezada); });
    return estado->terminada;
}

void TPuenteInterfaz::AnswerOrThrow(const std::function<void()>& llamada) {
    if (!Ejecutar(llamada) || Deteniendo()) throw EDetenido{};
}

void CerrarVentanasAbiertas(const QWidget* excepto) {
    // A dialog's answer returns once the dialogs opened above it have returned: every one is
    // answered now, and each nested wait ends in turn as control comes back to it.
    for (QWidget* ventana : QApplication::topLevelWidgets()) {
        if (ventana == excepto || !ventana->isVisible()) continue;
        if (auto* dialogo = qobject_cast<QDialog*>(ventana))
            dialogo->reject();
        else
            ventana->close();
    }
}
