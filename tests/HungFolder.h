#pragma once
// A requests folder that stops answering, for the tests of a stop: a FUSE view (bindfs) of a
// real folder, whose server the test pauses.
#include <signal.h>
#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testutil {

inline bool HungContains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A FUSE view (bindfs) of a real folder; once its server is paused, every access to the view
// waits until the server goes on. The server goes on and the view is unmounted at the end.
class CarpetaColgada {
  public:
    CarpetaColgada(const std::filesystem::path& fondo, const std::filesystem::path& vista)
        : vista_(vista) {
        std::filesystem::create_directories(fondo);
        std::string orden = "bindfs '" + fondo.string() + "' '" + vista.string() + "' 2>&1";
        montada_ = std::system(orden.c_str()) == 0;
        if (montada_) servidor_ = Servidor(fondo);
    }
    ~CarpetaColgada() {
        if (servidor_ > 0) ::kill(servidor_, SIGCONT);
        // A view that will not unmount is left to the system: nothing better to do here.
        if (montada_) {
            const int estado = std::system(("fusermount -u '" + vista_.string() + "'").c_str());
            static_cast<void>(estado);
        }
    }
    bool Lista() const { return montada_ && servidor_ > 0; }
    void Colgar() const { ::kill(servidor_, SIGSTOP); }

  private:
    // The bindfs process serving `fondo` (its command line names it).
    static pid_t Servidor(const std::filesystem::path& fondo) {
        std::error_code ec;
        for (const auto& p : std::filesystem::directory_iterator("/proc", ec)) {
            std::ifstream comm(p.path() / "comm"), linea(p.path() / "cmdline");
            std::string nombre, argumentos;
            std::getline(comm, nombre);
            std::getline(linea, argumentos);
            if (nombre == "bindfs" && HungContains(argumentos, fondo.string()))
                return std::stoi(p.path().filename().string());
        }
        return 0;
    }

    std::filesystem::path vista_;
    bool montada_ = false;
    pid_t servidor_ = 0;
};

// Whether a thread of the process waits on the FUSE server.
inline bool HiloEnFuse(pid_t pid) {
    std::error_code ec;
    for (const auto& t :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream wchan(t.path() / "wchan");
        std::string donde;
        std::getline(wchan, donde);
        if (HungContains(donde, "fuse") || HungContains(donde, "request_wait_answer")) return true;
    }
    return false;
}

}  // namespace testutil
