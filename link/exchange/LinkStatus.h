#pragma once
// What the link is doing, for the person at the till and for whoever watches the till: the
// worker writes it as things happen, readers take a copy from any thread without waiting for
// the worker's cycle.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "common/ctConstantesTavorix.h"

// Why something last went wrong, from a fixed list: never a text from outside.
enum class LinkError : uint8_t {
    None,
    DeviceNoAnswer,          // a device call got no answer at all
    DeviceRefusedLink,       // the device refused the link's user or was not ready
    PermissionRefused,       // the device user may not run the operation asked for
    RequestUnreadable,       // a request file could not be read as a request
    RequestNotTaken,         // a request could not be taken out of the requests folder
    ReplyNotDelivered,       // an answer could not be put in place; its record keeps it
    ResponsesFolderAway,     // replies wait in the spool for the responses folder
    InProgressFolderNotOwn,  // the in-progress folder is not a real folder of the link's user
    ImportMarkRefused,       // the device refused to mark an answered operation imported
    WorkerCycleFailed,       // the worker's cycle ended on an error (see the diagnostic log)
};
inline constexpr size_t kLinkErrors = 11;

struct LinkErrorInfo {
    LinkError cause;
    std::string_view label;  // lower case with underscores, for metrics and the state file
    std::string_view text;   // short English, for a person
};

// clang-format off
inline constexpr std::array<LinkErrorInfo, kLinkErrors> kLinkErrorTable{{
    {LinkError::None,                   "none",                       "none"},
    {LinkError::DeviceNoAnswer,         "device_no_answer",           "the device does not answer"},
    {LinkError::DeviceRefusedLink,      "device_refused_link",        "the device refused the link's user or is not ready"},
    {LinkError::PermissionRefused,      "permission_refused",         "the device user may not run an operation asked for"},
    {LinkError::RequestUnreadable,      "request_unreadable",         "a request file could not be read"},
    {LinkError::RequestNotTaken,        "request_not_taken",          "a request could not be taken out of the requests folder"},
    {LinkError::ReplyNotDelivered,      "reply_not_delivered",        "an answer could not be delivered; it is kept until it can be"},
    {LinkError::ResponsesFolderAway,    "responses_folder_away",      "the responses folder is out of reach; replies wait in the spool"},
    {LinkError::InProgressFolderNotOwn, "in_progress_folder_not_own", "the in-progress folder is not the link's own; no request is taken"},
    {LinkError::ImportMarkRefused,      "import_mark_refused",        "the device refused to mark an answered operation imported"},
    {LinkError::WorkerCycleFailed,      "worker_cycle_failed",        "the worker's cycle failed (see the diagnostic log)"},
}};
// clang-format on

constexpr bool ErrorOrdinalsMatch() {
    for (size_t i = 0; i < kLinkErrorTable.size(); ++i)
        if (static_cast<size_t>(kLinkErrorTable[i].cause) != i) return false;
    return true;
}
static_assert(ErrorOrdinalsMatch(), "the causes' table must be in ordinal order");

inline const LinkErrorInfo& InfoError(LinkError cause) {
    const auto i = static_cast<size_t>(cause);
    return i < kLinkErrorTable.size() ? kLinkErrorTable[i] : kLinkErrorTable[0];
}

// How a request taken by this run ended: the results the link answers with (roNoDefinido: left
// to recovery, by a stop or an answer that could not be delivered yet).
inline constexpr size_t kRequestResults = 3;

// Reply times (the request seen in its folder to its reply put in place), counted in fixed
// buckets by their upper bound in seconds; a sale waits for the customer, hence the long ones.
inline constexpr std::array<double, 12> kReplyBuckets{0.05, 0.1, 0.25, 0.5, 1,   2.5,
                                                      5,    10,  30,   60,  120, 300};

struct ReplyTimes {
    std::array<uint64_t, kReplyBuckets.size() + 1> inBucket{};  // the last: longer than all
    uint64_t count = 0;
    double sumSeconds = 0;

    void Add(std::chrono::steady_clock::duration took) {
        const double seconds = std::chrono::duration<double>(took).count();
        size_t i = 0;
        while (i < kReplyBuckets.size() && seconds > kReplyBuckets[i]) ++i;
        ++inBucket[i];
        ++count;
        sumSeconds += seconds;
    }
};

struct LinkStatus {
    enum class Device { Unknown, Reachable, Unreachable };

    std::string request;  // the request being handled, empty when none is
    Device device = Device::Unknown;
    std::chrono::system_clock::time_point unreachableSince{};
    // When the device's present state (reachable or not) began.
    std::chrono::system_clock::time_point deviceSince{};
    std::size_t repliesWaiting = 0;  // replies in the spool, their folder out of reach
    // Device operations answered whose marking as imported is still owed.
    std::size_t importsWaiting = 0;
    // A busy marker of this link is (or may still be) in the responses folder.
    bool busyMarkers = false;
    // Requests taken by this run, by kind and result (indexed by their ordinals).
    std::array<std::array<uint64_t, kRequestResults>, kNumTiposOperacion> answered{};
    ReplyTimes replyTimes;
    LinkError lastError = LinkError::None;
    std::chrono::system_clock::time_point lastErrorAt{};
};

class LinkStatusBoard {
  public:
    LinkStatus Read() const {
        std::lock_guard lock(mutex_);
        return status_;
    }
    void Update(const std::function<void(LinkStatus&)>& change) {
        std::lock_guard lock(mutex_);
        change(status_);
    }
    // The device answered or not; an outage keeps the time it began, and is the last error.
    void DeviceAnswered(bool answered, std::chrono::system_clock::time_point now) {
        const auto state =
            answered ? LinkStatus::Device::Reachable : LinkStatus::Device::Unreachable;
        Update([&](LinkStatus& s) {
            if (s.device == state) return;
            s.deviceSince = now;
            if (!answered) {
                s.unreachableSince = now;
                s.lastError = LinkError::DeviceNoAnswer;
                s.lastErrorAt = now;
            }
            s.device = state;
        });
    }
    void Failed(LinkError cause, std::chrono::system_clock::time_point now) {
        Update([&](LinkStatus& s) {
            s.lastError = cause;
            s.lastErrorAt = now;
        });
    }
    // A request taken by this run has ended.
    void Ended(TTipoOperacionTavorix kind, TResultadoOperacion result) {
        const auto k = static_cast<size_t>(kind), r = static_cast<size_t>(result);
        if (k >= kNumTiposOperacion || r >= kRequestResults) return;
        Update([&](LinkStatus& s) { ++s.answered[k][r]; });
    }
    void ReplyPlaced(std::chrono::steady_clock::duration took) {
        Update([&](LinkStatus& s) { s.replyTimes.Add(took); });
    }

  private:
    mutable std::mutex mutex_;
    LinkStatus status_;
};
