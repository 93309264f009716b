#include "link/exchange/BL_LogOperaciones.h"

#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/CodePage.h"
#include "platform/Diagnostics.h"
#include "platform/SystemInfo.h"

namespace {

std::tm Local(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return tm;
}

std::string Formato(const std::tm& tm, const char* formato) {
    char buf[32];
    std::strftime(buf, sizeof buf, formato, &tm);
    return buf;
}

}  // namespace

std::filesystem::path TLogOperaciones::CarpetaPorDefecto() {
    return platform::DocumentsFolder() / "TavorixLink" / "Logs";
}

std::filesystem::path TLogOperaciones::FicheroDe(
    std::chrono::system_clock::time_point momento) const {
    return carpeta_ / (Formato(Local(momento), "%Y%m%d") + ".txt");
}

bool TLogOperaciones::Escribir(const std::string& texto, const std::string& codePage) const {
    auto ahora = std::chrono::system_clock::now();
    std::string linea = platform::ToCodePage(
        Formato(Local(ahora), "%H:%M:%S") + " --> " + texto + "\r\n", codePage);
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
