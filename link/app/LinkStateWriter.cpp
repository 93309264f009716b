/*
 * Keeps the link's state files current from a periodic thread. Start stamps the start time and
 * gives the thread Write as its pass and RemoveFiles as its end, so both run on that thread and
 * metricsWritten_ needs no lock. Each pass builds one SavedState from the process id, the build's
 * version and commit and a fresh copy of the status. It writes the state file from that copy, then
 * the metrics file from the same copy. Stop, which the destructor also runs, joins the thread, and
 * its end hook removes what was written.
 */
#include "link/app/LinkStateWriter.h"

#include <unistd.h>

#include "BuildVersion.h"
#include "platform/Files.h"

LinkStateWriter::LinkStateWriter(std::filesystem::path stateFolder, Sources sources,
                                 std::chrono::milliseconds interval)
    : stateFolder_(std::move(stateFolder)), sources_(std::move(sources)), interval_(interval) {}

LinkStateWriter::~LinkStateWriter() {
    // Stopping here means the hooks, which capture this, cannot run after the members are gone.
    Stop();
}

void LinkStateWriter::Start() {
    started_ = std::chrono::system_clock::now();
    platform::PeriodicThread::Hooks hooks;
    hooks.pass = [this] { Write(); };
    hooks.atEnd = [this] { RemoveFiles(); };
    thread_.Start(interval_, std::move(hooks));
}

void LinkStateWriter::Stop() {
    thread_.StopAndJoin();
}

void LinkStateWriter::Write() {
    SavedState state{
        {::getpid(), kTavorixVersion, kTavorixCommit, started_, std::chrono::system_clock::now()},
        sources_.status()};
    // Only in a real folder of this user: the fallback under /tmp could be another's.
    if (!stateFolder_.empty()) {
        // The folder is checked at each pass, not once. A refused folder and a failed write are
        // both reported as a failure.
        if (platform::IsOwnRealFolder(stateFolder_) &&
            platform::WriteWhole(stateFolder_ / kStateFileName, StateFileText(state)))
            stateFailures_.Ended("Fichero de estado escrito de nuevo");
        else
            stateFailures_.Happened("No se pudo escribir el fichero de estado en " +
                                    stateFolder_.string());
    }
    WriteMetrics(state);
}

void LinkStateWriter::WriteMetrics(const SavedState& state) {
    const std::filesystem::path file = sources_.metricsFile();
    std::error_code ec;
    // A file named before the settings changed goes: nobody reads it any more.
    if (!metricsWritten_.empty() && metricsWritten_ != file) {
        // Example: METRICSFILE changed from /a.prom to /b.prom removes /a.prom here, and /b.prom
        // is written below; emptied, the old file goes and nothing is written.
        std::filesystem::remove(metricsWritten_, ec);
        metricsWritten_.clear();
    }
    if (file.empty()) return;
    // `config set` takes only an absolute path; one written into the file by hand may not be.
    if (file.is_relative()) {
        metricsFailures_.Happened("METRICSFILE no es una ruta absoluta; no se escriben métricas");
        return;
    }
    if (platform::WriteWhole(file, MetricsText(state))) {
        // Only a file actually written is remembered, so a stop or a change of name removes only
        // files this writer made.
        metricsWritten_ = file;
        metricsFailures_.Ended("Fichero de métricas escrito de nuevo");
    } else {
        metricsFailures_.Happened("No se pudo escribir el fichero de métricas " + file.string());
    }
}

void LinkStateWriter::RemoveFiles() {
    std::error_code ec;
    if (!stateFolder_.empty() && platform::IsOwnRealFolder(stateFolder_))
        std::filesystem::remove(stateFolder_ / kStateFileName, ec);
    if (!metricsWritten_.empty()) std::filesystem::remove(metricsWritten_, ec);
}
