/*
 * Sends diagnostic lines to one process-wide sink, or to stderr, under a mutex. RepeatedDiagnostic
 * counts repeats of one failure.
 */
#include "platform/Diagnostics.h"

#include <iostream>
#include <mutex>
#include <string>

#include "platform/SafeText.h"

namespace platform {
namespace {
std::mutex gMutex;
DiagnosticSink gSink;
}  // namespace

void Diagnostic(std::string_view line) {
    // Made safe before locking, so the lock covers only the write.
    const std::string safe = SafeLine(line, kDiagnosticLineBytes);
    std::lock_guard lock(gMutex);
    if (gSink) {
        gSink(safe);
    } else {
        std::cerr << safe + '\n';
    }
}

void SetDiagnosticSink(DiagnosticSink sink) {
    std::lock_guard lock(gMutex);
    gSink = std::move(sink);
}

void RepeatedDiagnostic::Happened(std::string_view line) {
    // Only the first call since construction, Ended or Reset writes. For example, three calls and
    // then Ended write "… tras 3 intentos fallidos".
    if (count_++ == 0) Diagnostic(line);
}

void RepeatedDiagnostic::Ended(std::string_view line) {
    if (count_ == 0) return;
    Diagnostic(std::string(line) + " tras " + std::to_string(count_) + " intentos fallidos");
    count_ = 0;
}

}  // namespace platform
