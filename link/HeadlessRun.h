#pragma once
// `Tavorix --headless`: the worker without any window, until SIGINT or SIGTERM.
// Ends at once with kExitAnotherInstance when another link program holds the lock (the
// systemd unit does not restart on it), with 1 when the lock cannot be made at all.
int RunHeadless(int argc, char** argv);

inline constexpr int kExitAnotherInstance = 3;
// A stop that could not wait for a thread (stuck in a device call or a file system) past the
// grace or after a second signal: the operation under way is left to recovery.
inline constexpr int kExitForcedStop = 4;
