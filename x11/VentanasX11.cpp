/*
 * Asks the window manager through the EWMH root-window properties on the application's own xcb
 * connection, for the active window, the managed windows, a window's process and whether it is
 * viewable, and asks it to activate a window with a client message. When the application is not on
 * X11, Conexion is null and each query returns 0, false or an empty list. Every xcb reply is
 * malloc'd and freed through Tomar. Activar needs a server timestamp, which HoraServidor gets over
 * a separate short-lived connection.
 */
#include "x11/VentanasX11.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

// clang-format off
// After Qt: Xlib's macros (Status, Bool) break Qt's headers.
#include <X11/Xlib.h>
// clang-format on

namespace x11 {
namespace {

// xcb replies are malloc'd for the caller to free; this frees them on every return path, and a
// null reply gives an empty pointer.
template <class T>
std::unique_ptr<T, decltype(&std::free)> Tomar(T* respuesta) {
    return {respuesta, &std::free};
}

QNativeInterface::QX11Application* Aplicacion() {
    auto* app = qGuiApp;
    // The native interface is null when the platform is not xcb, which is how every function here
    // tells it is off X11.
    return app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

xcb_connection_t* Conexion() {
    auto* x11 = Aplicacion();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t Raiz(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// With only_if_exists 0 the atom is created if missing; on an error the result is XCB_ATOM_NONE.
xcb_atom_t Atomo(xcb_connection_t* c, const char* nombre) {
    auto r = Tomar(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(nombre)), nombre), nullptr));
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of a window property of type WINDOW.
std::vector<IdVentana> Ventanas(xcb_connection_t* c, const char* propiedad) {
    // The length is counted in 32-bit units, so at most 4096 windows are read.
    auto r = Tomar(xcb_get_property_reply(
        c, xcb_get_property(c, 0, Raiz(c), Atomo(c, propiedad), XCB_ATOM_WINDOW, 0, 4096),
        nullptr));
    // Only 32-bit data may be read as window ids.
    if (!r || r->format != 32) return {};
    const auto* valores = static_cast<const IdVentana*>(xcb_get_property_value(r.get()));
    // The value length is in bytes: 12 bytes give 3 windows.
    const int cuantos = xcb_get_property_value_length(r.get()) / 4;
    return {valores, valores + cuantos};
}

}  // namespace

bool EnX11() {
    return Conexion() != nullptr;
}

IdVentana VentanaActiva() {
    xcb_connection_t* c = Conexion();
    if (!c) return 0;
    const std::vector<IdVentana> activa = Ventanas(c, "_NET_ACTIVE_WINDOW");
    // 0 when the window manager has not set an active window.
    return activa.empty() ? 0 : activa.front();
}

bool Activar(IdVentana ventana) {
    xcb_connection_t* c = Conexion();
    if (!c || ventana == 0) return false;
    xcb_client_message_event_t mensaje{};
    mensaje.response_type = XCB_CLIENT_MESSAGE;
    mensaje.format = 32;
    mensaje.window = ventana;
    mensaje.type = Atomo(c, "_NET_ACTIVE_WINDOW");
    mensaje.data.data32[0] = 2;  // source indication: a pager, acting for the user
    // HoraServidor opens a connection of its own, so each activation costs a round trip to the
    // server.
    mensaje.data.data32[1] = HoraServidor();
    // The currently active window is given as the requester's own.
    mensaje.data.data32[2] = VentanaActiva();
    // EWMH requires the message to go to the root with these masks so the window manager, which
    // redirects substructure, receives it.
    xcb_send_event(c, 0, Raiz(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&mensaje));
    xcb_flush(c);
    // True only means the request was sent, not that the window manager activated the window.
    return true;
}

std::vector<IdVentana> Apilamiento() {
    xcb_connection_t* c = Conexion();
    // In EWMH this list is ordered from bottom to top of the stack.
    return c ? Ventanas(c, "_NET_CLIENT_LIST_STACKING") : std::vector<IdVentana>{};
}

std::vector<IdVentana> Gestionadas() {
    xcb_connection_t* c = Conexion();
    return c ? Ventanas(c, "_NET_CLIENT_LIST") : std::vector<IdVentana>{};
}

uint32_t ProcesoDeVentana(IdVentana ventana) {
    xcb_connection_t* c = Conexion();
    if (!c || ventana == 0) return 0;
    auto r = Tomar(xcb_get_property_reply(
        c, xcb_get_property(c, 0, ventana, Atomo(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    // At least 4 bytes are needed before the single 32-bit pid is read.
    if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) < 4) return 0;
    return *static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
}

bool Visible(IdVentana ventana) {
    xcb_connection_t* c = Conexion();
    if (!c || ventana == 0) return false;
    auto r =
        Tomar(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, ventana), nullptr));
    // Viewable means the window is mapped and so are its ancestors.
    return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

uint32_t HoraServidor() {
    // A connection of its own: on the application's one, the toolkit would take the event.
    auto* x11 = Aplicacion();
    if (!x11) return XCB_CURRENT_TIME;
    // With no display name, xcb_connect uses the DISPLAY environment variable.
    const char* pantalla = x11->display() ? DisplayString(x11->display()) : nullptr;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c(xcb_connect(pantalla, nullptr),
                                                                   &xcb_disconnect);
    if (xcb_connection_has_error(c.get())) return XCB_CURRENT_TIME;
    // A 1x1 input-only window that only listens for property changes.
    const xcb_window_t testigo = xcb_generate_id(c.get());
    const uint32_t eventos = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c.get(), XCB_COPY_FROM_PARENT, testigo, Raiz(c.get()), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &eventos);
    // Appending zero bytes changes nothing, but the server still sends a PropertyNotify carrying
    // its current time.
    xcb_change_property(c.get(), XCB_PROP_MODE_APPEND, testigo, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                        8, 0, nullptr);
    xcb_flush(c.get());
    // Blocks until an event arrives; a null event after a connection error ends the loop, and the
    // disconnect frees the window.
    while (auto evento = Tomar(xcb_wait_for_event(c.get()))) {
        // Masking with 0x7f drops the bit that marks events sent through SendEvent.
        if ((evento->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
            return reinterpret_cast<xcb_property_notify_event_t*>(evento.get())->time;
    }
    return XCB_CURRENT_TIME;
}

bool ComposicionActiva() {
    auto* x11 = Aplicacion();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !x11->display()) return false;
    // A compositing manager owns the selection _NET_WM_CM_Sn of its screen n, so screen 0 gives
    // "_NET_WM_CM_S0".
    const std::string seleccion = "_NET_WM_CM_S" + std::to_string(DefaultScreen(x11->display()));
    auto r = Tomar(xcb_get_selection_owner_reply(
        c, xcb_get_selection_owner(c, Atomo(c, seleccion.c_str())), nullptr));
    return r && r->owner != XCB_NONE;
}

}  // namespace x11
