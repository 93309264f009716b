/*
 * Runs one device call at a time on a worker thread, handing its answer back through a queued call
 * to End on the object's thread.
 */
#include "link/ui/DeviceJob.h"

#include "link/device/BL_HttpClientTavorix.h"

DeviceJob::DeviceJob(QObject* parent) : QObject(parent) {}

DeviceJob::~DeviceJob() {
    Cancel();
}

bool DeviceJob::Start(TRegWinTavorix5& config, Work work) {
    if (Running()) return false;
    stop_ = false;
    const unsigned job = ++job_;
    thread_ = std::thread([this, &config, job, work = std::move(work)] {
        // The client polls stop_, so Cancel cuts its device call short.
        TBLHttpClientTavorix client([this] { return stop_.load(); });
        client.SetConfig(config);
        const DeviceJobAnswer answer = work(client);
        // Dropped with this object when it has gone meanwhile (its destructor waits for this
        // thread first).
        QMetaObject::invokeMethod(
            this, [this, job, answer] { End(job, answer); }, Qt::QueuedConnection);
    });
    return true;
}

void DeviceJob::End(unsigned job, const DeviceJobAnswer& answer) {
    // A stale number means Cancel already joined that thread, or a newer Start replaced it.
    if (job != job_ || !thread_.joinable()) return;
    thread_.join();
    emit Finished(answer);
}

void DeviceJob::Cancel() {
    if (!thread_.joinable()) return;
    stop_ = true;
    thread_.join();
}
