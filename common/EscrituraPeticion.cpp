#include "common/EscrituraPeticion.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/Files.h"

namespace {

bool EsNombreSimple(const std::string& nombre) {
    return !nombre.empty() && nombre.front() != '.' && nombre.find('/') == std::string::npos &&
           nombre.find('\0') == std::string::npos;
}

std::string SufijoAleatorio() {
    static constexpr char kLetras[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device azar;
    std::uniform_int_distribution<std::size_t> letra(0, sizeof(kLetras) - 2);
    std::string sufijo(12, ' ');
    for (char& c : sufijo) c = kLetras[letra(azar)];
    return sufijo;
}

bool EscribirTodo(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Opens a new temporary file beside the request; -1 when none could be created.
int CrearTemporal(const std::filesystem::path& carpeta, const std::string& nombre,
                  std::filesystem::path& temporal) {
    for (int intento = 0; intento < 4; ++intento) {
        temporal = carpeta / ("." + nombre + "." + SufijoAleatorio());
        int fd =
            ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool EscribirFicheroPeticion(const std::filesystem::path& carpeta, const std::string& nombre,
                             std::string_view contenido) {
    if (!EsNombreSimple(nombre)) return false;
    std::filesystem::path temporal;
    int fd = CrearTemporal(carpeta, nombre, temporal);
    if (fd < 0) return false;
    bool escrito = EscribirTodo(fd, contenido) && ::fsync(fd) == 0;
    escrito = ::close(fd) == 0 && escrito;
    if (!escrito || ::rename(temporal.c_str(), (carpeta / nombre).c_str()) != 0) {
        ::unlink(temporal.c_str());
        return false;
    }
    platform::SyncFolder(carpeta);
    return true;
}
