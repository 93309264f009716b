#include "platform/Diagnostics.h"

#include <iostream>
#include <mutex>

namespace platform {
namespace {
std::mutex gMutex;
DiagnosticSink gSink;
}  // namespace

void Diagnostic(std::string_view line) {
    std::lock_guard lock(gMutex);
    if (gSink) {
        gSink(line);
    } else {
        std::cerr << line << '\n';
    }
}

void SetDiagnosticSink(DiagnosticSink sink) {
    std::lock_guard lock(gMutex);
    gSink = std::move(sink);
}

}  // namespace platform
