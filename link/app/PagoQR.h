#pragma once
// The payment of a QR code's pieces, made by the operator from the main window: the typed
// user must exist and hold the payment permission, then the device pays the pieces. No reply
// file is written: the payment does not come from a request.
#include <QString>
#include <atomic>
#include <functional>
#include <string>

class TRegWinTavorix5;

struct [[nodiscard]] TResultadoPagoQR {
    enum class Estado { Pagado, SinPermiso, UsuarioNoExiste, Rechazado, Detenido };
    Estado estado = Estado::Pagado;
    std::string error;  // the device's reason, when it refused the payment
};

// Runs the payment on the calling thread with a device client of its own; `detener` ends its
// waits (the program is closing). `piezas` is the pieces text as PiezasPagoQR rebuilt it.
// `alAutorizar` runs on the calling thread once the user's permission is checked, before
// anything is paid.
TResultadoPagoQR EjecutarPagoQR(TRegWinTavorix5& config, const std::string& usuario,
                                const std::string& password, const std::string& piezas,
                                const std::atomic<bool>& detener,
                                const std::function<void()>& alAutorizar = {});

// What the operator is told afterwards; empty when the payment was made or stopped.
QString TextoResultadoPagoQR(const TResultadoPagoQR& resultado);
