/*
 * Keeps per-name state for the requests folder: when each withheld request was first seen, which
 * bounds its wait, and which names were already logged, bounded in number. KeepOnly prunes both
 * against the names now present.
 */
#include "link/exchange/QueueGuards.h"

#include "platform/Diagnostics.h"

bool WithheldRequests::StillWaiting(const std::string& name, Clock::time_point now) {
    // emplace leaves an existing entry untouched, so the wait counts from the first call.
    auto [it, added] = firstSeen_.emplace(name, now);
    return now - it->second < bound_;
}

void WithheldRequests::KeepOnly(const std::set<std::string>& present) {
    std::erase_if(firstSeen_, [&](const auto& entry) { return !present.count(entry.first); });
}

bool ReportedOnce::Report(const std::string& name, std::string_view line) {
    if (names_.count(name)) return false;
    if (names_.size() >= capacity_) {
        overflow_.Happened(
            "Demasiadas entradas con problemas en la carpeta; no se informa de las siguientes");
        return false;
    }
    names_.insert(name);
    platform::Diagnostic(line);
    return true;
}

void ReportedOnce::KeepOnly(const std::set<std::string>& present) {
    std::erase_if(names_, [&](const std::string& name) { return !present.count(name); });
    if (names_.size() < capacity_) overflow_.Reset();
}
