#pragma once
// Photographs of the private X server's screen (xwd, ImageMagick) and what a window over
// other windows must look like on them.
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <filesystem>

namespace testx11 {

// The whole screen as the X server shows it, saved as a PNG; null when it could not be taken.
inline QImage Captura(const std::filesystem::path& png) {
    QProcess::execute("sh", {"-c", QStringLiteral("xwd -root -silent | /usr/bin/convert xwd:- "
                                                  "png:'%1'")
                                       .arg(QString::fromStdString(png.string()))});
    return QImage(QString::fromStdString(png.string()));
}

// What is wrong with a screen showing a window at `ventana` (root coordinates), empty when
// nothing: the window's area shows its texts (dark and light pixels, not one colour), and the
// screen around it is not one black sheet.
inline QString FalloPantalla(const QImage& pantalla, const QRect& ventana) {
    if (pantalla.isNull()) return QStringLiteral("no capture");
    const QRect area = ventana & pantalla.rect();
    if (area.isEmpty()) return QStringLiteral("the window is off the screen");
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
