#pragma once
// `Tavorix check`: checks the settings and the world once (device, TLS, credentials,
// permissions, device parameters, folders, signing key, printer) and prints a table of what
// is wrong and what to do.
#include <ostream>

#include "link/config/Class_RegWinTavorix5.h"

// Returns the process exit code: 0 when nothing failed (warnings allowed), 1 otherwise.
int RunCheckCommand(TRegWinTavorix5& config, std::ostream& out);
