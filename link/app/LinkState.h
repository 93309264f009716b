#pragma once
// The link's state as files for whoever watches the till: a small state file in the user's
// runtime folder (read back by `Tavorix status`) and, when the operator names one, the same
// state in Prometheus' text exposition format (for the node exporter's textfile collector).
// Both are made from a copy of the worker's board; every label comes from a fixed list.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "link/exchange/LinkStatus.h"

// Who wrote the state, and when.
struct StateHeader {
    long long pid = 0;
    std::string version;  // the program's, as the build wrote it
    std::string commit;
    std::chrono::system_clock::time_point started{};
    std::chrono::system_clock::time_point written{};
};

struct SavedState {
    StateHeader header;
    LinkStatus status;
};

// The state file's name in the runtime folder.
inline constexpr const char* kStateFileName = "Tavorix.state";

// The state file: one "key value" line each; the request's name goes through SafeLine.
std::string StateFileText(const SavedState& state);
// What StateFileText wrote; nothing when the text is not a state file. Unknown lines and
// labels are passed over.
std::optional<SavedState> ReadStateFile(std::string_view text);

// The Prometheus text exposition format (version 0.0.4).
std::string MetricsText(const SavedState& state);

// What `Tavorix status` prints for a person about a running link.
std::string StatusText(const SavedState& state);
