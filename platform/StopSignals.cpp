/*
 * Turns SIGINT and SIGTERM into the Qt `Stop` signal through a self-pipe. `OnSignal` writes the
 * signal number as one byte to the write end. A QSocketNotifier on the read end calls `Read` on
 * the event loop, and `Read` emits `Stop` for each byte. The pipe ends live at file scope and the
 * destructor closes them.
 */
#include "platform/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace platform {

namespace {

// The self-pipe: the handler may only write a byte; the event loop reads it.
int gPipe[2] = {-1, -1};

void OnSignal(int signalNumber) {
    // errno is saved and restored, so the interrupted code never sees a value changed by `write`.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] auto written = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
    // If the pipe cannot be made, no notifier or handler is installed and both signals keep their
    // default action.
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::Read);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGINT, SIGTERM}) ::sigaction(signalNumber, &action, nullptr);
}

StopSignals::~StopSignals() {
    for (int signalNumber : {SIGINT, SIGTERM}) std::signal(signalNumber, SIG_DFL);
    delete notifier_;
    for (int& end : gPipe) {
        if (end >= 0) ::close(end);
        end = -1;
    }
}

void StopSignals::Read() {
    // The read end is non-blocking, so the loop drains every pending byte and stops once `read`
    // finds nothing left.
    unsigned char byte = 0;
    while (::read(gPipe[0], &byte, 1) == 1) emit Stop(byte);
}

}  // namespace platform
