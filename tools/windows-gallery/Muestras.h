#pragma once
// Every operator window filled with sample values: what the gallery shows and saves, and what
// the tests of the whole set of windows walk.
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

struct Muestra {
    QString nombre;
    // Builds the window filled with sample values, not yet shown.
    std::function<std::unique_ptr<QWidget>()> crear;
    // Runs the window's own entry operation, as the programs do.
    std::function<void()> abrir;
};

// The sample windows in the gallery's order. Texts of the programs are shown in the language
// active when a window is built; the sample data (a device's message, a page) stay as given.
std::vector<Muestra> Muestras();
