#pragma once
// The windows program is a program of its own: it brings the browser and the widgets, which
// the headless link, `check` and `config` do without. `Tavorix` started for its windows
// replaces itself with it (same process, same arguments).
#include <filesystem>
#include <optional>

// Where the windows program is, seen from this program's own file: installed beside it
// (../libexec/tavorix/), or in the same folder in a build tree. Nullopt when it is in neither.
std::optional<std::filesystem::path> DesktopProgram(const std::filesystem::path& self);

// Runs the windows program in this process; returns only when it cannot, with the exit code
// to end with, having said why on standard error.
int HandOverToDesktop(char** argv);
