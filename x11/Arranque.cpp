/*
 * Runs the program on X11 through XWayland in a Wayland session where the user chose no platform,
 * by setting QT_QPA_PLATFORM before QApplication reads it, and logs that once; otherwise returns
 * false and leaves the environment alone.
 */
#include "x11/Arranque.h"

#include <QByteArray>
#include <QtGlobal>

#include "platform/Diagnostics.h"

bool UsarX11EnWayland(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
    for (int i = 1; i < argc; ++i) {
        QByteArray argumento(argv[i]);
        // So "--platform" is compared as "-platform".
        if (argumento.startsWith("--")) argumento.remove(0, 1);  // Qt takes both forms
        if (argumento == "-platform") return false;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    platform::Diagnostic(
        "Ventanas: sesión Wayland; se usa X11 (XWayland), porque Wayland no deja a un programa "
        "colocar sus ventanas, mantenerlas encima ni tomar el foco");
    return true;
}
