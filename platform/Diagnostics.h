#pragma once
// Diagnostic log: errors that the system deliberately swallows are written here so that
// they can be investigated. Never pass a password or key to it.
#include <functional>
#include <string_view>

namespace platform {

using DiagnosticSink = std::function<void(std::string_view)>;

// Writes one line to the current sink (stderr until a sink is installed). Thread-safe.
void Diagnostic(std::string_view line);

// Replaces the sink; an empty function restores stderr.
void SetDiagnosticSink(DiagnosticSink sink);

}  // namespace platform
