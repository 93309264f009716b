#pragma once
// One line under the main window's title band telling the person at the till what the link is
// doing: ready, handling a request, the device not answering (since when), replies waiting for
// their folder. It reads the worker's status on a timer; reading never waits for the worker.
#include <QDateTime>
#include <QLabel>
#include <QTimer>
#include <functional>

#include "link/exchange/LinkStatus.h"

class StatusLine : public QLabel {
    Q_OBJECT
  public:
    explicit StatusLine(QWidget* parent = nullptr);

    // Starts showing what `read` gives, now and every half second.
    void Follow(std::function<LinkStatus()> read);
    // The line for a status, the time of day given for the outage's start.
    static QString Text(const LinkStatus& status, const QDateTime& now);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Refresh();
    void ShowElided();
    void Colour(bool alarm);

    std::function<LinkStatus()> read_;
    QTimer timer_;
    QString full_;
    bool alarm_ = false;
};
