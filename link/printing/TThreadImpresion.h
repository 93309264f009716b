#pragma once
// The printing task: every 2000 ms it fetches the reports the device queued for this till,
// prints each one and marks it printed, with a device client of its own.
#include <chrono>

#include "link/config/Class_RegWinTavorix5.h"
#include "link/device/BL_HttpClientTavorix.h"
#include "link/printing/ITareaImpresion.h"
#include "link/printing/VXRImpresora.h"
#include "platform/Diagnostics.h"
#include "platform/PeriodicThread.h"

class TThreadImpresion : public ITareaImpresion {
  public:
    explicit TThreadImpresion(std::chrono::milliseconds intervalo = std::chrono::seconds(2))
        : intervalo_(intervalo) {}
    ~TThreadImpresion() override;
    void SetConfig(TRegWinTavorix5& config);
    void Iniciar() override;
    void Detener() override;  // does not wait; the destructor does

    // One report, on the path the settings choose; the report is marked printed whatever
    // happened.
    void ImprimirReport(const TReportTavorix& report, TImpresora& impresora);
    // The ESC/POS block that prints the missing load as a QR code, or empty.
    std::string GenerarQRCargaFaltante();
    // ESC/POS: centre, module size 5, store `json` in the QR symbol and print it.
    static std::string BloqueQR(const std::string& json);
    // The language code of the shared settings, read once (created empty when missing).
    static std::string LeerIdioma();

  private:
    void Pasada(TImpresora& impresora);
    void MarcarImpreso(int32_t id);

    const std::chrono::milliseconds intervalo_;
    TRegWinTavorix5* config_ = nullptr;
    // A stop ends a call under way at once.
    TBLHttpClientTavorix FWebService{[this] { return hilo_.StopRequested(); }};
    std::unique_ptr<TImpresora> impresora_;     // lives while the task runs
    platform::RepeatedDiagnostic sinInformes_;  // fetches that failed in a row
    platform::PeriodicThread hilo_;
};
