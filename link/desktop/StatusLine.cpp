/*
 * Shows the link's state as one line of plain text, read from a caller-given function every half
 * second. Refresh builds the text with Text, changes the colour only when the alarm state flips,
 * and redraws only when the text has changed. ShowElided fits the kept full text to the current
 * width, and resizeEvent reruns it so the cut follows the window's size.
 */
#include "link/desktop/StatusLine.h"

#include <QResizeEvent>

namespace {
constexpr int kHeight = 30;

// An outage that began today says the time; an older one the day as well.
QString Since(std::chrono::system_clock::time_point since, const QDateTime& now) {
    // fromSecsSinceEpoch gives local time, so "today" means the local date. An outage that began
    // at 23:50 yesterday shows as "dd/MM/yyyy 23:50".
    const QDateTime when = QDateTime::fromSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::seconds>(since.time_since_epoch()).count());
    return when.date() == now.date() ? when.toString(QStringLiteral("HH:mm:ss"))
                                     : when.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}
}  // namespace

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
    setObjectName("lblEstado");
    setTextFormat(Qt::PlainText);  // request names come from a shared folder
    setFixedHeight(kHeight);
    setContentsMargins(16, 0, 16, 0);
    setAttribute(Qt::WA_StyledBackground);
    Colour(false);
    timer_.setInterval(500);
    connect(&timer_, &QTimer::timeout, this, &StatusLine::Refresh);
}

void StatusLine::Follow(std::function<LinkStatus()> read) {
    read_ = std::move(read);
    // The first refresh runs at once, so the line is filled without waiting half a second for the
    // timer.
    Refresh();
    timer_.start();
}

// For request "V7", the device unreachable since 10:05:03 today and 2 replies waiting, the line
// reads "Atendiendo la petición V7  ·  El dispositivo no responde desde 10:05:03  ·  Respuestas
// pendientes de entregar: 2". While a request is shown, "Preparado" and "Conectando..." are left
// out.
QString StatusLine::Text(const LinkStatus& status, const QDateTime& now) {
    QStringList parts;
    if (!status.request.empty())
        parts << tr("Atendiendo la petición %1").arg(QString::fromStdString(status.request));
    switch (status.device) {
        case LinkStatus::Device::Unknown:
            if (status.request.empty()) parts << tr("Conectando con el dispositivo...");
            break;
        case LinkStatus::Device::Reachable:
            if (status.request.empty()) parts << tr("Preparado");
            break;
        case LinkStatus::Device::Unreachable:
            parts << tr("El dispositivo no responde desde %1")
                         .arg(Since(status.unreachableSince, now));
            break;
    }
    if (status.repliesWaiting > 0)
        parts << tr("Respuestas pendientes de entregar: %1").arg(status.repliesWaiting);
    return parts.join(QStringLiteral("  ·  "));
}

void StatusLine::Refresh() {
    if (!read_) return;
    const LinkStatus status = read_();
    const QString text = Text(status, QDateTime::currentDateTime());
    const bool alarm =
        status.device == LinkStatus::Device::Unreachable || status.repliesWaiting > 0;
    // setStyleSheet runs only when the alarm state changes, so the usual tick restyles nothing.
    if (alarm != alarm_) Colour(alarm);
    // Unchanged text skips elision entirely. A width change is handled by resizeEvent instead.
    if (text == full_) return;
    full_ = text;
    ShowElided();
}

// Amber while something keeps the link from answering as usual.
void StatusLine::Colour(bool alarm) {
    alarm_ = alarm;
    setStyleSheet(QStringLiteral("QLabel#lblEstado { background: rgb(48, 48, 48); color: %1; "
                                 "font-size: 15px; }")
                      .arg(alarm ? "rgb(255, 190, 60)" : "rgb(230, 230, 230)"));
}

void StatusLine::ShowElided() {
    const int room = contentsRect().width();
    const QString shown = fontMetrics().elidedText(full_, Qt::ElideMiddle, room);
    setText(shown);
    // The tooltip carries the whole line only when the shown text was cut.
    setToolTip(shown == full_ ? QString() : full_);
}

void StatusLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    ShowElided();
}
