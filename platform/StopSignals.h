#pragma once
// SIGINT and SIGTERM delivered to an event loop: the program ends as its operator would end
// it, instead of being killed in the middle of a sale (a logout, `systemctl stop`, Ctrl-C).
#include <QObject>

class QSocketNotifier;

namespace platform {

class StopSignals : public QObject {
    Q_OBJECT
  public:
    // One per process, made on the thread of the event loop that is to receive the signals.
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

  signals:
    void Stop(int signalNumber);

  private:
    void Read();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace platform
