/*
 * Checks UsarX11EnWayland against a table of cases. For each case it sets or clears
 * WAYLAND_DISPLAY and QT_QPA_PLATFORM, builds an argv from a program name plus the case's
 * arguments, and captures diagnostic lines through a sink. The function must report that it chose
 * X11, set QT_QPA_PLATFORM to xcb and log one line naming XWayland only when Wayland runs and no
 * platform was chosen. In every other case the variable keeps its earlier value and nothing is
 * logged.
 */
#include "x11/Arranque.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <string>
#include <vector>

#include "platform/Diagnostics.h"

namespace {

struct Caso {
    const char* que;
    const char* wayland;     // WAYLAND_DISPLAY, or none
    const char* plataforma;  // QT_QPA_PLATFORM, or none
    std::vector<std::string> argumentos;
    const char* esperada;  // QT_QPA_PLATFORM afterwards, or none
};

void Poner(const char* nombre, const char* valor) {
    if (valor)
        qputenv(nombre, valor);
    else
        qunsetenv(nombre);
}

}  // namespace

TEST(Arranque, X11InAWaylandSessionUnlessAPlatformWasChosen) {
    const Caso casos[] = {
        {"wayland, nothing chosen", "wayland-0", nullptr, {}, "xcb"},
        {"wayland, other arguments", "wayland-0", nullptr, {"-m"}, "xcb"},
        {"X11 session", nullptr, nullptr, {}, nullptr},
        {"platform chosen in the environment", "wayland-0", "wayland", {}, "wayland"},
        {"platform chosen on the command line",
         "wayland-0",
         nullptr,
         {"-platform", "wayland"},
         nullptr},
        {"platform chosen with two dashes",
         "wayland-0",
         nullptr,
         {"--platform", "wayland"},
         nullptr},
    };
    for (const Caso& c : casos) {
        Poner("WAYLAND_DISPLAY", c.wayland);
        Poner("QT_QPA_PLATFORM", c.plataforma);
        std::vector<std::string> lineas;
        platform::SetDiagnosticSink([&](std::string_view linea) { lineas.emplace_back(linea); });
        std::vector<std::string> argumentos{"Tavorix"};
        argumentos.insert(argumentos.end(), c.argumentos.begin(), c.argumentos.end());
        std::vector<char*> argv;
        // The char pointers point into argumentos, so that vector must outlive the call below.
        for (auto& a : argumentos) argv.push_back(a.data());

        const bool elegida = UsarX11EnWayland(static_cast<int>(argv.size()), argv.data());
        platform::SetDiagnosticSink({});
        // Only the first two cases expect X11: they expect "xcb" and had no platform set
        // beforehand. The environment case expects "wayland", so esX11 is false there.
        const bool esX11 = c.esperada && std::string(c.esperada) == "xcb" && !c.plataforma;
        EXPECT_EQ(elegida, esX11) << c.que;
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.esperada)) << c.que;
        ASSERT_EQ(lineas.size(), esX11 ? 1u : 0u) << c.que;
        if (esX11) {
            EXPECT_NE(lineas.front().find("XWayland"), std::string::npos);
        }
    }
    // Cleared so that later tests in the same binary see neither variable.
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
}
