#include "link/exchange/DiagnosticLog.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>

#include "platform/Diagnostics.h"
#include "platform/Files.h"
#include "platform/SystemInfo.h"

std::filesystem::path CarpetaDiagnosticoPorDefecto() {
    return platform::DocumentsFolder() / "TavorixLink" / "Diagnostico";
}

void InstalarLogDiagnostico(const std::filesystem::path& carpeta, bool tambienStderr) {
    std::vector<spdlog::sink_ptr> sinks;
    try {
        if (!platform::EnsurePrivateFolder(carpeta))
            platform::Diagnostic("La carpeta del log de diagnóstico " + carpeta.string() +
                                 " no es solo de este usuario");
        // Each file is made the user's alone as it is opened, the new one of a rotation too.
        spdlog::file_event_handlers privado;
        privado.after_open = [](const spdlog::filename_t&, std::FILE* f) {
            // Within the folder made private above; this log cannot report on itself.
            (void)platform::MakePrivateFile(fileno(f));
        };
        // Each entry is reported once, so lines are few: ten files of 4 MB keep weeks.
        sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            (carpeta / "tavorix.log").string(), kBytesPorFichero, kFicherosGuardados, false,
            privado));
    } catch (const std::exception& e) {
        platform::Diagnostic(std::string("No se pudo abrir el log de diagnóstico: ") + e.what());
    }
    if (tambienStderr) sinks.push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
    auto logger = std::make_shared<spdlog::logger>("tavorix", sinks.begin(), sinks.end());
    logger->flush_on(spdlog::level::warn);
    platform::SetDiagnosticSink([logger](std::string_view linea) { logger->warn("{}", linea); });
}
