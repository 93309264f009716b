#pragma once
// A private X server (Xvfb) with a real window manager (openbox), as on a till, and a window
// of another program on it, for the tests of activation and stacking.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "x11/VentanasX11.h"

extern char** environ;

namespace testx11 {

// Starts a program with its output thrown away; -1 when it cannot be started.
inline pid_t Lanzar(std::vector<std::string> argumentos) {
    std::vector<char*> argv;
    for (auto& a : argumentos) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &acciones, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&acciones);
    return pid;
}

inline void Terminar(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int estado = 0;
    ::waitpid(pid, &estado, 0);
}

// A private X server with a window manager on it; DISPLAY points at it once it is ready.
// The server keeps its screen in a file (XVFB_PANTALLA names it): what a monitor would show.
class EscritorioX {
  public:
    EscritorioX() {
        char carpeta[] = "/tmp/xvfb-pantalla-XXXXXX";
        if (!::mkdtemp(carpeta)) return;
        carpeta_ = carpeta;
        ::setenv("XVFB_PANTALLA", (carpeta_ + "/Xvfb_screen0").c_str(), 1);
        int tubo[2];
        if (::pipe(tubo) != 0) return;
        xvfb_ = Lanzar({"Xvfb", "-displayfd", std::to_string(tubo[1]), "-screen", "0",
                        "1024x768x24", "-nolisten", "tcp", "-fbdir", carpeta_});
        ::close(tubo[1]);
        char numero[16] = {};
        const ssize_t leido = xvfb_ > 0 ? ::read(tubo[0], numero, sizeof numero - 1) : -1;
        ::close(tubo[0]);
        if (leido <= 0) return;
        pantalla_ = ":" + std::string(numero, std::strcspn(numero, "\n"));
        ::setenv("DISPLAY", pantalla_.c_str(), 1);
        openbox_ = Lanzar({"openbox"});
        listo_ = openbox_ > 0 && EsperarGestor();
    }
    ~EscritorioX() {
        Terminar(openbox_);
        Terminar(xvfb_);
        if (!carpeta_.empty()) std::filesystem::remove_all(carpeta_);
    }
    bool Listo() const { return listo_; }

  private:
    // The window manager is ready when it manages a window: it announces itself
    // (_NET_SUPPORTING_WM_CHECK) before it has finished starting.
    bool EsperarGestor() {
        xcb_connection_t* c = xcb_connect(pantalla_.c_str(), nullptr);
        bool gestionada = false;
        if (!xcb_connection_has_error(c)) {
            const xcb_screen_t* raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
            const xcb_window_t sonda = xcb_generate_id(c);
            xcb_create_window(c, XCB_COPY_FROM_PARENT, sonda, raiz->root, 0, 0, 10, 10, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, raiz->root_visual, 0, nullptr);
            xcb_map_window(c, sonda);
            xcb_flush(c);
            for (int intento = 0; intento < 1200 && !gestionada; ++intento) {
                gestionada = Gestionada(c, raiz->root, sonda);
                if (!gestionada) ::usleep(25000);
            }
            xcb_destroy_window(c, sonda);
        }
        xcb_disconnect(c);
        return gestionada;
    }

    static bool Gestionada(xcb_connection_t* c, xcb_window_t raiz, xcb_window_t ventana) {
        const char* nombre = "_NET_CLIENT_LIST";
        auto* atomo = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(nombre)), nombre), nullptr);
        auto* lista = xcb_get_property_reply(
            c, xcb_get_property(c, 0, raiz, atomo->atom, XCB_ATOM_WINDOW, 0, 4096), nullptr);
        bool esta = false;
        if (lista && lista->format == 32) {
            const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(lista));
            const int cuantos = xcb_get_property_value_length(lista) / 4;
            esta = std::find(ids, ids + cuantos, ventana) != ids + cuantos;
        }
        std::free(lista);
        std::free(atomo);
        return esta;
    }

    pid_t xvfb_ = -1, openbox_ = -1;
    std::string carpeta_, pantalla_;
    bool listo_ = false;
};

// A window of another program: another client of the X server.
class VentanaAjena {
  public:
    // The window says it belongs to process `pid` when one is given (_NET_WM_PID).
    // It is white, at (x, y), `ancho` by `alto`.
    explicit VentanaAjena(uint32_t pid = 0, int16_t x = 100, int16_t y = 100, uint16_t ancho = 300,
                          uint16_t alto = 200)
        : c_(xcb_connect(nullptr, nullptr)) {
        const xcb_screen_t* pantalla = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        id_ = xcb_generate_id(c_);
        const uint32_t fondo = pantalla->white_pixel;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, id_, pantalla->root, x, y, ancho, alto, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, pantalla->root_visual, XCB_CW_BACK_PIXEL,
                          &fondo);
        const char* titulo = "TPV";
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(std::strlen(titulo)), titulo);
        if (pid != 0) {
            auto* atomo =
                xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, 11, "_NET_WM_PID"), nullptr);
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id_, atomo->atom, XCB_ATOM_CARDINAL, 32,
                                1, &pid);
            std::free(atomo);
        }
        xcb_map_window(c_, id_);
        xcb_flush(c_);
    }
    ~VentanaAjena() { xcb_disconnect(c_); }
    x11::IdVentana Id() const { return id_; }

  private:
    xcb_connection_t* c_;
    xcb_window_t id_ = 0;
};

// A compositing manager (xcompmgr) on the private X server while the object lives; Listo()
// once it owns the selection _NET_WM_CM_S0, as programs look for it.
class Compositor {
  public:
    Compositor() {
        if (std::system("command -v xcompmgr >/dev/null") != 0) return;
        pid_ = Lanzar({"xcompmgr"});
        listo_ = pid_ > 0 && EsperarDueno(true);
    }
    ~Compositor() {
        Terminar(pid_);
        if (listo_) EsperarDueno(false);
    }
    bool Listo() const { return listo_; }

  private:
    static bool EsperarDueno(bool conDueno) {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        bool llegado = false;
        if (!xcb_connection_has_error(c)) {
            auto* atomo =
                xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 13, "_NET_WM_CM_S0"), nullptr);
            for (int intento = 0; atomo && intento < 1200 && !llegado; ++intento) {
                auto* dueno = xcb_get_selection_owner_reply(
                    c, xcb_get_selection_owner(c, atomo->atom), nullptr);
                llegado = dueno && (dueno->owner != XCB_NONE) == conDueno;
                std::free(dueno);
                if (!llegado) ::usleep(25000);
            }
            std::free(atomo);
        }
        xcb_disconnect(c);
        return llegado;
    }

    pid_t pid_ = -1;
    bool listo_ = false;
};

// Position in the stacking order, bottom 0; -1 when the window manager does not manage it.
inline int Altura(x11::IdVentana ventana) {
    const std::vector<x11::IdVentana> orden = x11::Apilamiento();
    auto it = std::find(orden.begin(), orden.end(), ventana);
    return it == orden.end() ? -1 : static_cast<int>(it - orden.begin());
}

// Makes `window` the active one and waits until the window manager has settled: on a loaded
// machine a window shown or closed just before can still take the focus for a moment after the
// request, and is then asked again. `pause` lets the caller's own windows run meanwhile.
inline bool ActivateAndSettle(x11::IdVentana window, std::chrono::milliseconds limit,
                              const std::function<void()>& pause) {
    const auto end = std::chrono::steady_clock::now() + limit;
    const auto waiting = [&] { return std::chrono::steady_clock::now() < end; };
    while (Altura(window) < 0 && waiting()) pause();
    if (Altura(window) < 0 || !x11::Activar(window)) return false;
    for (int inARow = 0; waiting(); pause()) {
        if (x11::VentanaActiva() == window) {
            if (++inARow == 5) return true;
            continue;
        }
        inARow = 0;
        x11::Activar(window);
    }
    return false;
}

}  // namespace testx11
