/*
 * Runs a QR payment for the operator. A device client bound to `detener` first checks the user's
 * permission for toPago. The optional callback runs once that holds, and an OperationRunner on the
 * same client pays the pieces by denomination. The result's state then picks the text shown.
 */
#include "link/app/PagoQR.h"

#include <QCoreApplication>

#include "link/device/BL_HttpClientTavorix.h"
#include "link/exchange/OperationRunner.h"

TResultadoPagoQR EjecutarPagoQR(TRegWinTavorix5& config, const std::string& usuario,
                                const std::string& password, const std::string& piezas,
                                const std::atomic<bool>& detener,
                                const std::function<void()>& alAutorizar) {
    using Estado = TResultadoPagoQR::Estado;
    auto parar = [&detener] { return detener.load(); };
    TBLHttpClientTavorix cliente(parar);
    cliente.SetConfig(config);
    bool existe = false;
    // On a refusal, `existe` tells a missing user from one without the permission.
    if (!cliente.UsuarioTienePermiso(usuario, password, TTipoOperacionTavorix::toPago, false,
                                     existe))
        return {existe ? Estado::SinPermiso : Estado::UsuarioNoExiste, {}};
    if (alAutorizar) alAutorizar();
    OperationRunner ejecutor(cliente, config, {}, {}, parar);
    std::string error;
    try {
        // A false return leaves the device's reason in `error`, which Rechazado carries to the
        // operator.
        if (ejecutor.SendOperacionPagoPorDenominacion(piezas, error)) return {Estado::Pagado, {}};
    } catch (const EDetenido&) {
        // The program is closing: the device ends or keeps the payment on its own screen.
        return {Estado::Detenido, {}};
    }
    return {Estado::Rechazado, error};
}

QString TextoResultadoPagoQR(const TResultadoPagoQR& resultado) {
    using Estado = TResultadoPagoQR::Estado;
    switch (resultado.estado) {
        case Estado::SinPermiso:
            return QCoreApplication::translate("TfrmMain",
                                               "No tiene permiso para ejecutar esta operación");
        case Estado::UsuarioNoExiste:
            return QCoreApplication::translate("TfrmMain", "El usuario no existe");
        case Estado::Rechazado:
            // The device's text is shown as it came, untranslated.
            return QString::fromStdString(resultado.error);
        case Estado::Pagado:
        case Estado::Detenido:
            break;
    }
    return {};
}
