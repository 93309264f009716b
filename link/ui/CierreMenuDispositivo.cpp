#include "link/ui/CierreMenuDispositivo.h"

#include <string>

#include "link/device/IDeviceClient.h"
#include "platform/Diagnostics.h"

namespace {

void Anotar(const std::string& que, const TErrorDispositivo& error) {
    platform::Diagnostic("Cierre del menú del dispositivo: " + que + " (código " +
                         std::to_string(error.Codigo) + ": " + error.Texto + ")");
}

// Finishes the running operation when this terminal started it; false when the device did
// not answer.
bool TerminarOperacionPropia(IDeviceClient& cliente) {
    const auto enCurso = cliente.AskOperationExecuting();
    if (!enCurso) {
        Anotar("no se pudo preguntar qué operación está en curso", enCurso.Error());
        return !enCurso.SinRespuesta();
    }
    if (*enCurso <= 0) return true;
    const std::string id = std::to_string(*enCurso);
    const auto info = cliente.GetInfoOperation(*enCurso);
    if (!info) {
        Anotar("no se pudo leer la operación en curso " + id, info.Error());
        return !info.SinRespuesta();
    }
    if (info->PosId != cliente.NombreTerminal()) return true;  // another till's: left running
    const auto fin = cliente.FinishOperation(*enCurso);
    if (!fin) Anotar("no se pudo terminar la operación " + id, fin.Error());
    return !fin.SinRespuesta();
}

}  // namespace

void TerminarPendientesDelMenu(IDeviceClient& cliente) {
    if (!TerminarOperacionPropia(cliente)) return;
    // The device refuses this call when no batch runs, which is the usual case: only a call
    // left unanswered is worth a line.
    const auto lote = cliente.FinishRunningBatch();
    if (lote.SinRespuesta()) Anotar("no se pudo terminar el cierre en curso", lote.Error());
}
