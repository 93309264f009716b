#pragma once
// What the window manager of an X server is asked or told through EWMH: which window is
// active, activating one, and the stacking order. Every call does nothing (or answers 0 or an
// empty list) when the program is not on an X server.
#include <cstdint>
#include <vector>

namespace x11 {

using IdVentana = uint32_t;

// True when the application runs on the xcb platform.
bool EnX11();

// The window the window manager says is active (_NET_ACTIVE_WINDOW), 0 when none or unknown.
IdVentana VentanaActiva();

// Asks the window manager to activate and raise `ventana`: a _NET_ACTIVE_WINDOW message
// with source indication 2 and the server's current time, which focus-stealing prevention
// accepts (a zero time only flashes the taskbar).
bool Activar(IdVentana ventana);

// The managed windows from bottom to top (_NET_CLIENT_LIST_STACKING).
std::vector<IdVentana> Apilamiento();

// The managed windows in the order they were mapped (_NET_CLIENT_LIST).
std::vector<IdVentana> Gestionadas();

// The process a window says it belongs to (_NET_WM_PID), 0 when it does not say.
uint32_t ProcesoDeVentana(IdVentana ventana);

// True when the window is mapped and shown (not withdrawn or minimised).
bool Visible(IdVentana ventana);

// True when a compositing manager runs on the application's screen (the selection
// _NET_WM_CM_Sn has an owner). Only then is a translucent window shown translucent: without
// one, X paints it opaque. False off X11.
bool ComposicionActiva();

// The server's current time, read from a property change made for the purpose.
uint32_t HoraServidor();

}  // namespace x11
