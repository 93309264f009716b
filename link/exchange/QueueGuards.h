#pragma once
// What keeps one bad entry of the requests folder from holding up the others: a bounded wait
// for a request its writer still withholds, and a memory of the entries already reported.
#include <chrono>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/Diagnostics.h"

// Requests whose writer still withholds them (an exclusive lock held, not readable yet), each
// with the time it was first seen so. While within the bound it waits and the worker takes the
// next request; past the bound it is read as it is, and answered as unreadable.
class WithheldRequests {
  public:
    using Clock = std::chrono::steady_clock;
    explicit WithheldRequests(std::chrono::milliseconds bound) : bound_(bound) {}

    // True while `name`, withheld now, has been so for less than the bound.
    bool StillWaiting(const std::string& name, Clock::time_point now = Clock::now());
    void Forget(const std::string& name) { firstSeen_.erase(name); }
    // Forgets every name that is no longer in the folder.
    void KeepOnly(const std::set<std::string>& present);
    size_t Size() const { return firstSeen_.size(); }

  private:
    std::chrono::milliseconds bound_;
    std::map<std::string, Clock::time_point> firstSeen_;
};

// Entries reported once in the diagnostic log and then left alone. Every reported name is
// remembered while it is still present, so a folder full of bad entries writes one line each,
// not one every cycle. The memory is bounded: past `capacity` names one line says that more
// are not reported, until names go away.
class ReportedOnce {
  public:
    explicit ReportedOnce(size_t capacity = 4096) : capacity_(capacity) {}

    // Writes `line` to the diagnostic log unless `name` was reported already. True when written.
    bool Report(const std::string& name, std::string_view line);
    void Forget(const std::string& name) { names_.erase(name); }
    // Forgets every name that is no longer present.
    void KeepOnly(const std::set<std::string>& present);
    size_t Size() const { return names_.size(); }

  private:
    size_t capacity_;
    std::set<std::string> names_;
    platform::RepeatedDiagnostic overflow_;
};
