#pragma once
// Starting the link program when it is not running.
#include <QString>

inline constexpr const char* kEjecutableTavorix = "Tavorix";

// Whether the link program runs for this user: its single-instance lock is held.
bool ProgramaEnEjecucion();

// Starts `carpeta`/Tavorix with "-m" (minimised), detached, unless the folder is empty or
// missing, the program is not there, or it already runs. True when it was started.
bool ArrancarTavorix(const QString& carpeta);
