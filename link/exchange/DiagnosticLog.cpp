#include "link/exchange/DiagnosticLog.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/Diagnostics.h"
#include "platform/SystemInfo.h"

std::filesystem::path CarpetaDiagnosticoPorDefecto() {
    return platform::DocumentsFolder() / "TavorixLink" / "Diagnostico";
}

void InstalarLogDiagnostico(const std::filesystem::path& carpeta, bool tambienStderr) {
    std::vector<spdlog::sink_ptr> sinks;
    try {
        std::filesystem::create_directories(carpeta);
        // Each entry is reported once, so lines are few: ten files of 4 MB keep weeks.
        sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            (carpeta / "tavorix.log").string(), kBytesPorFichero, kFicherosGuardados));
    } catch (const std::exception& e) {
        platform::Diagnostic(std::string("No se pudo abrir el log de diagnóstico: ") + e.what());
    }
    if (tambienStderr) sinks.push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
    auto logger = std::make_shared<spdlog::logger>("tavorix", sinks.begin(), sinks.end());
    logger->flush_on(spdlog::level::warn);
    platform::SetDiagnosticSink([logger](std::string_view linea) { logger->warn("{}", linea); });
}
