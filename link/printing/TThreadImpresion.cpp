/*
 * Runs the report-printing task on a periodic thread. Iniciar makes the printer when the thread
 * starts; each pass then fetches the reports pending on the device and prints them one by one. The
 * printer is dropped when the thread ends. The device client checks the thread's stop flag, so a
 * stop cuts a fetch short and the pass returns without logging. SetConfig must come before
 * Iniciar: without a configuration, or without a printer name in it, every pass returns at once.
 */
#include "link/printing/TThreadImpresion.h"

#include "platform/CodePage.h"
#include "platform/Diagnostics.h"
#include "platform/SettingsStore.h"

// Joins the thread before any member is destroyed, because its callbacks use impresora_,
// FWebService and config_.
TThreadImpresion::~TThreadImpresion() {
    hilo_.StopAndJoin();
}

void TThreadImpresion::SetConfig(TRegWinTavorix5& config) {
    config_ = &config;
    FWebService.SetConfig(config);
}

void TThreadImpresion::Iniciar() {
    // atStart runs once on the thread for each start, so the language is read once per start. The
    // code page falls back to the platform default when no settings were given.
    hilo_.Start(intervalo_, {.atStart =
                                 [this] {
                                     impresora_ = std::make_unique<TImpresora>(
                                         LeerIdioma(), config_ ? config_->CodePage()
                                                               : platform::kDefaultCodePage);
                                 },
                             .pass = [this] { Pasada(*impresora_); },
                             .atEnd = [this] { impresora_.reset(); }});
}

void TThreadImpresion::Detener() {
    hilo_.RequestStop();
}

// A missing key is written empty so the shared file holds it from then on. A key that exists but
// cannot be read also yields an empty language.
std::string TThreadImpresion::LeerIdioma() {
    platform::SettingsStore compartido(platform::SettingsStore::ConfigRoot() / "VXR" /
                                       "Compartido.ini");
    if (compartido.Exists("CODIDIOMA")) return compartido.Read("CODIDIOMA").value_or("");
    compartido.Write("CODIDIOMA", "");
    return {};
}

void TThreadImpresion::Pasada(TImpresora& impresora) {
    // The name is read on every pass, so a changed printer setting takes effect on the next pass.
    if (!config_ || config_->NombreImpresora().empty()) return;
    try {
        impresora.SetNombreImpresora(config_->NombreImpresora());
        auto informes = FWebService.GetImpresionesFromTavorix();
        if (!informes) {
            if (hilo_.StopRequested()) return;  // the stop cut the call short: nothing to say
            // Asked again every pass: a device that stays away is written down once.
            sinInformes_.Happened("Informes pendientes de impresión: " + informes.Error().Texto);
            return;
        }
        sinInformes_.Ended("Informes pendientes de impresión: el dispositivo responde de nuevo");
        for (const auto& informe : *informes) {
            if (hilo_.StopRequested()) return;
            // One report that fails in an unexpected way does not stop the others.
            try {
                ImprimirReport(informe, impresora);
            } catch (const std::exception& e) {
                platform::Diagnostic("Impresión del informe " + std::to_string(informe.ReportId) +
                                     ": " + e.what());
                // A report that threw is still marked printed, so it is not fetched and tried
                // again on every pass.
                MarcarImpreso(informe.ReportId);
            }
        }
    } catch (const std::exception& e) {
        platform::Diagnostic(std::string("Tarea de impresión: ") + e.what());
    }
}

void TThreadImpresion::ImprimirReport(const TReportTavorix& report, TImpresora& impresora) {
    // On the ESC/POS path the whole report goes in as a single text line, translated with a fixed
    // euro sequence. The QR block and the closing bytes are added untranslated.
    if (config_->EsImpresoraEscPos()) {
        // Only report types 35 and 1000 ask the device for the missing load; when that request
        // fails, qr stays empty and the report is still printed.
        std::string qr =
            report.ReportType == 35 || report.ReportType == 1000 ? GenerarQRCargaFaltante() : "";
        impresora.Clear();
        TSecsFormato formato;
        formato.sSecEuro = "##27#116#19#213###";
        impresora.ActualizarFormatosImpresora(formato);
        impresora.Add("\x1B@" + report.Contents);
        // The QR command and its data reach the printer unchanged: its length bytes must not
        // be translated like text.
        impresora.AddBruto(qr + "\x1D\x56\x41\x0A");
        // Lines are sent only when the queue was found. An error from either step is logged
        // afterwards.
        if (impresora.IniciarImpresion(true)) {
            impresora.EnviarLineasImpresora();
            impresora.FinalizarImpresion(true);
        }
        if (!impresora.MsgError().empty())
            platform::Diagnostic("Impresión: " + impresora.MsgError());
    } else {
        impresora.Clear();
        // On the picture path each newline-ended piece of the contents becomes one line, with the
        // newline removed.
        size_t inicio = 0;
        for (size_t fin = report.Contents.find('\n'); fin != std::string::npos;
             fin = report.Contents.find('\n', inicio)) {
            impresora.Add(report.Contents.substr(inicio, fin - inicio));
            inicio = fin + 1;
        }
        std::string error;
        if (!impresora.Print(error)) platform::Diagnostic("Impresión: " + error);
    }
    MarcarImpreso(report.ReportId);
}

void TThreadImpresion::MarcarImpreso(int32_t id) {
    if (auto marcado = FWebService.MarkReportAsPrinted(id); !marcado)
        platform::Diagnostic("No se pudo marcar impreso el informe " + std::to_string(id) + ": " +
                             marcado.Error().Texto);
}

std::string TThreadImpresion::GenerarQRCargaFaltante() {
    auto faltante = FWebService.GetJSONPiezasCargaFaltante();
    if (!faltante) {
        platform::Diagnostic("Carga faltante para el código QR: " + faltante.Error().Texto);
        return {};
    }
    return BloqueQR(*faltante);
}

// k counts the json plus the three bytes "1P0" that follow the length, and it is sent as a low
// byte then a high byte. Example: a 300-byte json gives k = 303, sent as 47 and 1.
std::string TThreadImpresion::BloqueQR(const std::string& json) {
    // Empty data gives no block at all, so no empty symbol is printed.
    if (json.empty()) return {};
    size_t k = json.size() + 3;
    std::string bloque =
        "\n\n\x1B"
        "a1";
    // The explicit length of 8 keeps the zero byte inside the string; a plain literal would stop
    // at it.
    bloque += std::string(
        "\x1D(k\x03\x00"
        "1C\x05",
        8);
    bloque += "\x1D(k";
    bloque += static_cast<char>(k % 256);
    bloque += static_cast<char>((k / 256) % 256);
    bloque += "1P0" + json;
    bloque += std::string(
        "\x1D(k\x03\x00"
        "1Q0",
        8);
    return bloque + "\n\n";
}
