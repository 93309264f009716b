#pragma once
// Diagnostic log: errors that the system deliberately swallows are written here so that
// they can be investigated. Never pass a password or key to it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

// The longest diagnostic line: room for a system text with a path and an excerpt of what came
// from outside.
inline constexpr size_t kDiagnosticLineBytes = 1024;

using DiagnosticSink = std::function<void(std::string_view)>;

// Writes one line to the current sink (stderr until a sink is installed), made safe first
// (SafeLine, at most kDiagnosticLineBytes): a device's text or a file's name in it can neither
// start a line of its own nor show a password or a URL's query, whatever the caller passed.
// Thread-safe.
void Diagnostic(std::string_view line);

// Replaces the sink; an empty function restores stderr.
void SetDiagnosticSink(DiagnosticSink sink);

// A failure met again and again (at every cycle or try) is written when it starts and when it
// ends, with how many times it was met, not each time. For one thread.
class RepeatedDiagnostic {
  public:
    // The failure was met; `line` is written when it starts (the first time since Ended).
    void Happened(std::string_view line);
    // The failure is over: if it had been met, `line` is written followed by
    // " tras N intentos fallidos".
    void Ended(std::string_view line);
    // The failure is over, and its end is not worth a line.
    void Reset() { count_ = 0; }
    uint64_t Count() const { return count_; }

  private:
    uint64_t count_ = 0;
};

}  // namespace platform
