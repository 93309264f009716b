#pragma once
// `Tavorix config list | get NAME | set NAME VALUE|-`: the per-user settings by value name.
// "-" reads the value from `in` (one line); a secret is taken only so, never from the
// command line, which every user of the machine can read while the command runs.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"

// Runs the command whose arguments follow "config"; returns the process exit code.
int RunConfigCommand(const std::vector<std::string>& args, platform::SettingsStore store,
                     std::istream& in, std::ostream& out, std::ostream& err);
