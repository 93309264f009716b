#pragma once
#include "link/exchange/ForcedStop.h"
#include "platform/SettingsStore.h"

// `Tavorix --headless`: the worker without any window, until SIGINT or SIGTERM.
// Ends at once with kExitAnotherInstance when another link program holds the lock (the
// systemd unit does not restart on it), with 1 when the lock cannot be made at all.
int RunHeadless(int argc, char** argv);

inline constexpr int kExitAnotherInstance = 3;
// Ends at once with kExitSettingsNotOwn when the settings file or its folder belongs to another
// user than this one or root, or others may write it: anyone could point the link at another
// device or folder. A restart would not mend it.
// (the same for the windows program and the agent).
inline constexpr int kExitSettingsNotOwn = platform::kExitSettingsNotOwn;
