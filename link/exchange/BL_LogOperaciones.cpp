#include "link/exchange/BL_LogOperaciones.h"

#include <cstdio>
#include <system_error>

#include "platform/CodePage.h"
#include "platform/Diagnostics.h"
#include "platform/LocalTime.h"
#include "platform/SystemInfo.h"

std::filesystem::path TLogOperaciones::CarpetaPorDefecto() {
    return platform::DocumentsFolder() / "TavorixLink" / "Logs";
}

std::filesystem::path TLogOperaciones::FicheroDe(
    std::chrono::system_clock::time_point momento) const {
    return carpeta_ / (platform::FormatLocalTime(momento, "%Y%m%d") + ".txt");
}

bool TLogOperaciones::Escribir(const std::string& texto, const std::string& codePage) const {
    auto ahora = std::chrono::system_clock::now();
    std::string linea = platform::ToCodePage(
        platform::FormatLocalTime(ahora, "%H:%M:%S") + " --> " + texto + "\r\n", codePage);
    std::error_code ec;
    std::filesystem::create_directories(carpeta_, ec);
    auto fichero = FicheroDe(ahora);
    FILE* f = std::fopen(fichero.c_str(), "ab");
    bool ok = f && std::fwrite(linea.data(), 1, linea.size(), f) == linea.size();
    if (f) ok = (std::fclose(f) == 0) && ok;
    if (!ok)
        platform::Diagnostic("No se pudo escribir en el log de operaciones " + fichero.string() +
                             ": " + texto);
    return ok;
}

void TLogOperaciones::Purgar(int dias) const {
    auto limite = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24) * dias;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(carpeta_, ec), fin; !ec && it != fin;
         it.increment(ec)) {
        std::error_code e;
        if (!it->is_regular_file(e) || it->path().filename().string().front() == '.') continue;
        if (it->last_write_time(e) < limite && !e) std::filesystem::remove(it->path(), e);
    }
}
