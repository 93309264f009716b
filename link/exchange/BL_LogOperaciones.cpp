/*
 * Writes the daily operation log and deletes old log files, both within the folder given at
 * construction. Escribir stamps each line with the local time, converts it to the code page and
 * appends it to the file for the current local day. Purgar removes aged regular files there.
 */
#include "link/exchange/BL_LogOperaciones.h"

#include <system_error>

#include "platform/CodePage.h"
#include "platform/Diagnostics.h"
#include "platform/Files.h"
#include "platform/LocalTime.h"
#include "platform/SafeText.h"
#include "platform/SystemInfo.h"

std::filesystem::path TLogOperaciones::CarpetaPorDefecto() {
    return platform::DocumentsFolder() / "TavorixLink" / "Logs";
}

std::filesystem::path TLogOperaciones::FicheroDe(
    std::chrono::system_clock::time_point momento) const {
    // The file name is the local date as year, month and day digits, so lines written after local
    // midnight go to the next day's file.
    return carpeta_ / (platform::FormatLocalTime(momento, "%Y%m%d") + ".txt");
}

bool TLogOperaciones::Escribir(const std::string& texto, const std::string& codePage) const {
    auto ahora = std::chrono::system_clock::now();
    // Names come from the requests folder: one of them must not make a line of its own.
    const std::string seguro = platform::SafeLine(texto);
    std::string linea = platform::ToCodePage(
        platform::FormatLocalTime(ahora, "%H:%M:%S") + " --> " + seguro + "\r\n", codePage);
    auto fichero = FicheroDe(ahora);
    // The folder is ensured on every write, so one removed while running is made again; if that
    // fails, nothing is appended.
    bool ok = platform::EnsurePrivateFolder(carpeta_) && platform::AppendPrivate(fichero, linea);
    if (!ok)
        platform::Diagnostic("No se pudo escribir en el log de operaciones " + fichero.string() +
                             ": " + seguro);
    return ok;
}

void TLogOperaciones::Purgar(int dias) const {
    // The age limit counts whole days of 24 hours: with dias = 7, files last written more than 168
    // hours ago are deleted.
    auto limite = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24) * dias;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(carpeta_, ec), fin; !ec && it != fin;
         it.increment(ec)) {
        std::error_code e;
        if (!it->is_regular_file(e) || it->path().filename().string().front() == '.') continue;
        // An entry whose write time cannot be read is kept, and a failed removal is ignored.
        if (it->last_write_time(e) < limite && !e) std::filesystem::remove(it->path(), e);
    }
}
