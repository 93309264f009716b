#pragma once
// `Tavorix config list | get NAME | set NAME VALUE`: the per-user settings by value name.
#include <ostream>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"

// Runs the command whose arguments follow "config"; returns the process exit code.
int RunConfigCommand(const std::vector<std::string>& args, platform::SettingsStore store,
                     std::ostream& out, std::ostream& err);
