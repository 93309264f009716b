#pragma once
// A device call a window makes, run off the user-interface thread: the window stays drawn and
// shows it is busy while the device answers (or a call that gets no answer reaches its
// time-out), and is told the outcome by a signal on its own thread.
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <thread>

class IDeviceClient;
class TRegWinTavorix5;

// What a job found: whether the device gave what was asked, and a text (the value asked for,
// or why it was not given).
struct DeviceJobAnswer {
    bool Ok = false;
    QString Text;
};

class DeviceJob : public QObject {
    Q_OBJECT
  public:
    using Work = std::function<DeviceJobAnswer(IDeviceClient& client)>;

    explicit DeviceJob(QObject* parent = nullptr);
    // Cancels a job under way (see Cancel).
    ~DeviceJob() override;

    // User-interface thread. Runs `work` on a thread of its own with a device client of its
    // own on `config`, which must outlive the job (the settings object may be read from any
    // thread). False, and nothing started, while a job runs.
    bool Start(TRegWinTavorix5& config, Work work);
    // From Start until Finished is emitted (or Cancel).
    bool Running() const { return thread_.joinable(); }
    // Ends the job under way: its device call ends at once ("Proceso detenido"), the job is
    // waited for, and Finished is not emitted.
    void Cancel();

  signals:
    // On the user-interface thread, once the job's thread has ended.
    void Finished(const DeviceJobAnswer& answer);

  private:
    void End(unsigned job, const DeviceJobAnswer& answer);

    std::thread thread_;
    std::atomic<bool> stop_{false};
    unsigned job_ = 0;  // which Start an answer belongs to: one a Cancel left behind is dropped
};
