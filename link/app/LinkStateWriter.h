#pragma once
// Writes the link's state every few seconds, on a thread of its own, off the worker's: the
// state file in the runtime folder and, when the METRICSFILE setting names one, the metrics
// file. Each is replaced whole (a new file with an unguessable name beside it, then renamed
// over it), so a reader never sees one half written; no flush, as neither is data that must
// survive a power cut. A stop removes both: a link that is not running has none.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "link/app/LinkState.h"
#include "platform/Diagnostics.h"
#include "platform/PeriodicThread.h"

class LinkStateWriter {
  public:
    struct Sources {
        std::function<LinkStatus()> status;        // a copy of the worker's board
        std::function<std::string()> metricsFile;  // read at each write; empty: none
    };

    // `stateFolder` empty: no state file (the metrics file is still written when named).
    LinkStateWriter(std::filesystem::path stateFolder, Sources sources,
                    std::chrono::milliseconds interval);
    ~LinkStateWriter();
    LinkStateWriter(const LinkStateWriter&) = delete;
    LinkStateWriter& operator=(const LinkStateWriter&) = delete;

    // Writes at once, then every interval.
    void Start();
    // Joins the thread and removes the files it wrote.
    void Stop();

  private:
    void Write();
    void WriteMetrics(const SavedState& state);
    void RemoveFiles();

    const std::filesystem::path stateFolder_;
    const Sources sources_;
    const std::chrono::milliseconds interval_;
    std::chrono::system_clock::time_point started_{};
    // The thread's own.
    std::filesystem::path metricsWritten_;  // the metrics file last written
    platform::RepeatedDiagnostic stateFailures_, metricsFailures_;
    platform::PeriodicThread thread_;
};
