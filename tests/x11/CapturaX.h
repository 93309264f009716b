#pragma once
// Photographs of the private X server's screen (xwd, ImageMagick) and what a window over
// other windows must look like on them.
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <cstdlib>
#include <filesystem>

namespace testx11 {

// The whole screen as the X server shows it, saved as a PNG; null when it could not be taken.
// It is read from the server's own screen memory: asking the server for the root window's
// picture (`xwd -root`) gives black where openbox's frame holds a dialog of the link, although
// the screen and the dialog's own window show it painted.
inline QImage Captura(const std::filesystem::path& png) {
    const char* pantalla = std::getenv("XVFB_PANTALLA");
    if (!pantalla) return {};
    QProcess::execute("/usr/bin/convert", {QStringLiteral("xwd:%1").arg(pantalla),
                                           QStringLiteral("png:%1").arg(png.c_str())});
    return QImage(QString::fromStdString(png.string()));
}

// The share of the pixels of `area` that differ between two screens.
inline double Cambio(const QImage& antes, const QImage& despues, const QRect& area) {
    if (antes.size() != despues.size() || area.isEmpty()) return 1.0;
    long distintos = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            distintos += antes.pixel(x, y) != despues.pixel(x, y);
    return double(distintos) / (double(area.width()) * area.height());
}

// What is wrong with a screen showing a window at `ventana` (root coordinates), empty when
// nothing: the window's area shows its texts (dark and light pixels, not one colour) and, when
// the screen from before the window came is given, mostly something new; the screen around it
// is not one black sheet.
inline QString FalloPantalla(const QImage& pantalla, const QRect& ventana,
                             const QImage& antes = {}) {
    if (pantalla.isNull()) return QStringLiteral("no capture");
    const QRect area = ventana & pantalla.rect();
    if (area.isEmpty()) return QStringLiteral("the window is off the screen");
    if (!antes.isNull() && Cambio(antes, pantalla, area) < 0.25)
        return QStringLiteral("the window's area still shows what was there before it");
    bool oscuro = false, claro = false;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int luz = qGray(pantalla.pixel(x, y));
            oscuro = oscuro || luz < 96;
            claro = claro || luz > 160;
        }
    if (!oscuro || !claro) return QStringLiteral("the window's area is not showing its texts");
    for (int y = 0; y < pantalla.height(); y += 4)
        for (int x = 0; x < pantalla.width(); x += 4) {
            if (area.contains(x, y)) continue;
            const QColor c = pantalla.pixelColor(x, y);
            if (std::max({c.red(), c.green(), c.blue()}) > 16) return {};
        }
    return QStringLiteral("the screen around the window is black");
}

}  // namespace testx11
