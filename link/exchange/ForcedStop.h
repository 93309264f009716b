#pragma once
// How a program ends when its worker does not leave in time.
#include <chrono>

// The exit status of a program that ended without waiting any longer for its worker (a thread
// stuck in a file system, or in a device call, past the grace or after a second stop): the
// operation under way is left to recovery at the next start.
inline constexpr int kExitForcedStop = 4;
// How long a program still waits for its worker once told to leave at once (PararYa).
inline constexpr std::chrono::seconds kEsperaFinalParada{3};
