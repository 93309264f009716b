/*
 * Turns a running link's state into a text file of "key value" lines and back, and renders a read
 * state as a metrics exposition and as a status text for a person. StateFileText writes a format
 * line first and an "end" line last; ReadStateFile takes only text that starts with that format
 * line, reaches "end" and names a positive pid, and passes over keys it does not know. Version,
 * commit and request text are filtered both on writing and on reading, so a file edited by hand
 * cannot put stray characters into a metrics label or a status line. MetricsText and StatusText
 * only read the SavedState they are given.
 */
#include "link/app/LinkState.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>
#include <sstream>

#include "platform/LocalTime.h"
#include "platform/SafeText.h"

namespace {

using Clock = std::chrono::system_clock;
using TR = TResultadoOperacion;

// The format's name and version; ReadStateFile refuses text that does not start with it.
constexpr std::string_view kFirstLine = "tavorix-state 1";
// Without it a file is not whole.
constexpr std::string_view kLastLine = "end";

// The results' labels, by their ordinals.
constexpr std::array<std::string_view, kRequestResults> kResultLabels{"recovery", "ok", "ko"};

// A default time point gives 0, the value Seconds and the readers treat as never set.
long long Millis(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// The inverse of Millis, cast to the system clock's own duration.
Clock::time_point FromMillis(long long ms) {
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(ms)));
}

// Seconds since the epoch; 0 for a time never set.
std::string Seconds(Clock::time_point t) {
    // Unset times print as "0", so a gauge reads 0 for "not yet known".
    if (t == Clock::time_point{}) return "0";
    const long long ms = Millis(t);
    std::string text = std::to_string(ms / 1000) + ".";
    // Adding 1000 and dropping the leading digit pads the fraction to three places: 1234567 ms
    // gives "1234." and "1567" cut to "567", so "1234.567"; 5 ms gives "0.005".
    const std::string part = std::to_string(1000 + ms % 1000);
    return text + part.substr(1);
}

std::string Number(double value) {
    std::array<char, 32> buffer{};
    // Writes the shortest form that reads back to the same double, e.g. 0.25 as "0.25"; "0" if the
    // conversion fails.
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc() ? std::string(buffer.data(), end) : "0";
}

// Unknown, and any value outside the three, prints as "unknown".
std::string_view DeviceLabel(LinkStatus::Device device) {
    switch (device) {
        case LinkStatus::Device::Reachable:
            return "reachable";
        case LinkStatus::Device::Unreachable:
            return "unreachable";
        case LinkStatus::Device::Unknown:
            break;
    }
    return "unknown";
}

// Versions and commits are the build's; anything else is dropped from a label.
std::string LabelSafe(std::string_view text) {
    // At most the first 40 characters are looked at, and only letters, digits and . - _ + ~ are
    // kept: "1.2.3 beta\n" becomes "1.2.3beta", so no quote, space or newline can break a label or
    // a line.
    std::string out;
    for (char c : text.substr(0, 40))
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' ||
            c == '+' || c == '~')
            out += c;
    return out;
}

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// A kind's ordinal is its row in LinkStatus::answered.
std::optional<size_t> KindByName(std::string_view name) {
    for (const auto& info : TablaTipos())
        if (info.Nombre == name) return static_cast<size_t>(info.Tipo);
    return std::nullopt;
}

// The ordinal follows kResultLabels: recovery 0, ok 1, ko 2.
std::optional<size_t> ResultByLabel(std::string_view label) {
    for (size_t i = 0; i < kResultLabels.size(); ++i)
        if (kResultLabels[i] == label) return i;
    return std::nullopt;
}

// Back from a written label to its cause; an unknown label gives nothing.
std::optional<LinkError> ErrorByLabel(std::string_view label) {
    for (const auto& info : kLinkErrorTable)
        if (info.label == label) return info.cause;
    return std::nullopt;
}

// The kinds a request can ask for (and "unknown"): their counters are shown even at zero.
bool Requested(const TInfoTipoOperacion& info) {
    return !info.LetrasPeticion.empty() || info.Tipo == TTipoOperacionTavorix::toNoDefinida;
}

}  // namespace

// Times are written as milliseconds since the epoch; counters appear only when above zero, so a
// reader starts from zeroed counts and lines absent mean zero. The "end" line goes last so a file
// written only in part is refused.
std::string StateFileText(const SavedState& state) {
    const auto& h = state.header;
    const auto& s = state.status;
    std::ostringstream out;
    out << kFirstLine << '\n'
        << "pid " << h.pid << '\n'
        << "version " << LabelSafe(h.version) << '\n'
        << "commit " << LabelSafe(h.commit) << '\n'
        << "started_ms " << Millis(h.started) << '\n'
        << "written_ms " << Millis(h.written) << '\n'
        << "device " << DeviceLabel(s.device) << '\n'
        << "device_since_ms " << Millis(s.deviceSince) << '\n'
        << "unreachable_since_ms " << Millis(s.unreachableSince) << '\n'
        << "request " << platform::SafeLine(s.request) << '\n'
        << "replies_waiting " << s.repliesWaiting << '\n'
        << "imports_waiting " << s.importsWaiting << '\n'
        << "busy_markers " << (s.busyMarkers ? 1 : 0) << '\n'
        << "last_error " << InfoError(s.lastError).label << '\n'
        << "last_error_ms " << Millis(s.lastErrorAt) << '\n';
    for (const auto& info : TablaTipos())
        for (size_t r = 0; r < kRequestResults; ++r)
            if (const auto n = s.answered[static_cast<size_t>(info.Tipo)][r]; n > 0)
                out << "answered " << info.Nombre << ' ' << kResultLabels[r] << ' ' << n << '\n';
    for (size_t i = 0; i < s.replyTimes.inBucket.size(); ++i)
        if (s.replyTimes.inBucket[i] > 0)
            out << "reply_bucket " << i << ' ' << s.replyTimes.inBucket[i] << '\n';
    out << "reply_count " << s.replyTimes.count << '\n'
        << "reply_sum " << Number(s.replyTimes.sumSeconds) << '\n'
        << kLastLine << '\n';
    return out.str();
}

namespace {

// A line of counts ("answered KIND RESULT N", "reply_bucket I N") onto `s`; false when it is
// not one. An unknown kind or result is passed over.
bool ReadCount(std::string_view key, std::string_view value, LinkStatus& s) {
    // Fields are taken with a stream, so extra fields after the expected ones are passed over.
    std::istringstream fields{std::string(value)};
    uint64_t n = 0;
    if (key == "answered") {
        std::string kind, result;
        if (!(fields >> kind >> result >> n)) return false;
        auto k = KindByName(kind);
        auto r = ResultByLabel(result);
        // An unknown kind or result still counts as a good line, so a file from a later version
        // with new kinds is not refused.
        if (k && r) s.answered[*k][*r] = n;
        return true;
    }
    size_t i = 0;
    if (!(fields >> i >> n)) return false;
    // A bucket index past this build's buckets is dropped rather than refused.
    if (i < s.replyTimes.inBucket.size()) s.replyTimes.inBucket[i] = n;
    return true;
}

// One line of the state file onto `state`; false when a known key has a bad value.
bool ReadLine(std::string_view key, std::string_view value, SavedState& state) {
    auto& h = state.header;
    auto& s = state.status;
    // Reads a millisecond count into `t`; any text that is not wholly a number refuses the file.
    auto time = [&](Clock::time_point& t) {
        long long ms = 0;
        if (!ParseNumber(value, ms)) return false;
        t = FromMillis(ms);
        return true;
    };
    // Always succeeds; the callers hand it text already filtered.
    auto text = [](std::string& field, std::string read) {
        field = std::move(read);
        return true;
    };
    if (key == "pid") return ParseNumber(value, h.pid);
    // Filtered again on reading, since the file may have been edited by hand.
    if (key == "version") return text(h.version, LabelSafe(value));
    if (key == "commit") return text(h.commit, LabelSafe(value));
    if (key == "request") return text(s.request, platform::SafeLine(value));
    if (key == "started_ms") return time(h.started);
    if (key == "written_ms") return time(h.written);
    if (key == "device_since_ms") return time(s.deviceSince);
    if (key == "unreachable_since_ms") return time(s.unreachableSince);
    if (key == "last_error_ms") return time(s.lastErrorAt);
    if (key == "replies_waiting") return ParseNumber(value, s.repliesWaiting);
    if (key == "imports_waiting") return ParseNumber(value, s.importsWaiting);
    if (key == "reply_count") return ParseNumber(value, s.replyTimes.count);
    if (key == "reply_sum") return ParseNumber(value, s.replyTimes.sumSeconds);
    // Only "0" and "1" are good; anything else leaves false and refuses the whole file.
    if (key == "busy_markers") {
        s.busyMarkers = value == "1";
        return value == "0" || value == "1";
    }
    // An unknown device label becomes Unknown without refusing the file.
    if (key == "device") {
        s.device = value == "reachable"     ? LinkStatus::Device::Reachable
                   : value == "unreachable" ? LinkStatus::Device::Unreachable
                                            : LinkStatus::Device::Unknown;
        return true;
    }
    if (key == "last_error") {
        // An unknown error label reads as no error.
        s.lastError = ErrorByLabel(value).value_or(LinkError::None);
        return true;
    }
    if (key == "answered" || key == "reply_bucket") return ReadCount(key, value, s);
    // Unknown keys are accepted so an older reader can read a newer file.
    return true;  // a line of a later version
}

}  // namespace

std::optional<SavedState> ReadStateFile(std::string_view text) {
    if (!text.starts_with(kFirstLine)) return std::nullopt;
    SavedState state;
    size_t from = 0;
    bool whole = false;
    // The loop stops after the "end" line, so anything written after it is never read.
    while (from < text.size() && !whole) {
        size_t end = text.find('\n', from);
        // A last line without its newline means the file was cut while being written.
        if (end == std::string_view::npos) return std::nullopt;  // cut short
        const std::string_view line = text.substr(from, end - from);
        from = end + 1;
        whole = line == kLastLine;
        const size_t space = line.find(' ');
        // Lines without a space, such as "end", carry no value; the format line "tavorix-state 1"
        // does have one and falls through as an unknown key.
        if (space == std::string_view::npos) continue;
        if (!ReadLine(line.substr(0, space), line.substr(space + 1), state)) return std::nullopt;
    }
    // A missing "end" or a pid that is not positive refuses the file, so RunStatusCommand reports
    // the link as not running.
    if (!whole || state.header.pid <= 0) return std::nullopt;
    return state;
}

namespace {

// Builds the Prometheus text exposition: a HELP and a TYPE line per family, then its samples.
class Exposition {
  public:
    void Family(std::string_view name, std::string_view type, std::string_view help) {
        out_ << "# HELP " << name << ' ' << help << "\n# TYPE " << name << ' ' << type << '\n';
    }
    void Sample(std::string_view name, std::string_view labels, const std::string& value) {
        out_ << name;
        // Labels come already formatted as name="value" pairs; none means no braces.
        if (!labels.empty()) out_ << '{' << labels << '}';
        out_ << ' ' << value << '\n';
    }
    void Gauge(std::string_view name, std::string_view help, const std::string& value) {
        Family(name, "gauge", help);
        Sample(name, {}, value);
    }
    std::string Text() const { return out_.str(); }

  private:
    std::ostringstream out_;
};

// Kinds a request can ask for, and "unknown", get all three result series even at zero, so the
// series exist from the start; other kinds show only once counted.
void Requests(Exposition& e, const LinkStatus& s) {
    e.Family("tavorix_requests_total", "counter",
             "Requests taken by this run, by kind and result (recovery: left to the recovery "
             "of the answer).");
    for (const auto& info : TablaTipos()) {
        const auto& counts = s.answered[static_cast<size_t>(info.Tipo)];
        const bool any = counts[0] + counts[1] + counts[2] > 0;
        if (!Requested(info) && !any) continue;
        for (size_t r = 0; r < kRequestResults; ++r)
            e.Sample("tavorix_requests_total",
                     "kind=\"" + std::string(info.Nombre) + "\",result=\"" +
                         std::string(kResultLabels[r]) + "\"",
                     std::to_string(counts[r]));
    }
}

// inBucket holds each bucket's own count; the running sum turns it into the cumulative "le" counts
// the histogram needs. With inBucket {2, 3, 1} and bounds {0.5, 1}: le 0.5 is 2, le 1 is 5, +Inf
// is 6. Any entry past the bounds is labelled +Inf.
void ReplyDurations(Exposition& e, const ReplyTimes& t) {
    const std::string name = "tavorix_reply_duration_seconds";
    e.Family(name, "histogram",
             "From a request seen in the requests folder to its first reply put in place.");
    uint64_t below = 0;
    for (size_t i = 0; i < t.inBucket.size(); ++i) {
        below += t.inBucket[i];
        const std::string le = i < kReplyBuckets.size() ? Number(kReplyBuckets[i]) : "+Inf";
        e.Sample(name + "_bucket", "le=\"" + le + "\"", std::to_string(below));
    }
    e.Sample(name + "_sum", {}, Number(t.sumSeconds));
    e.Sample(name + "_count", {}, std::to_string(t.count));
}

}  // namespace

// The build info is always one sample of value 1, with version and commit as labels, filtered
// again here.
std::string MetricsText(const SavedState& state) {
    const auto& h = state.header;
    const auto& s = state.status;
    Exposition e;
    e.Family("tavorix_build_info", "gauge", "The link's version and the commit it was built from.");
    e.Sample("tavorix_build_info",
             "version=\"" + LabelSafe(h.version) + "\",commit=\"" + LabelSafe(h.commit) + "\"",
             "1");
    e.Gauge("tavorix_start_time_seconds", "When the link started, in seconds since the epoch.",
            Seconds(h.started));
    e.Gauge("tavorix_device_reachable",
            "Whether the device answered the link's last call (1) or not (0).",
            s.device == LinkStatus::Device::Reachable ? "1" : "0");
    e.Gauge("tavorix_device_state_since_seconds",
            "When the device became reachable or unreachable, in seconds since the epoch (0: not "
            "yet known).",
            Seconds(s.deviceSince));
    Requests(e, s);
    ReplyDurations(e, s.replyTimes);
    // Derived from the request text: any request name means one is being handled.
    e.Gauge("tavorix_request_in_progress", "Whether a request is being handled (1) or not (0).",
            s.request.empty() ? "0" : "1");
    e.Gauge("tavorix_spool_replies",
            "Replies waiting in the spool for the responses folder to come back.",
            std::to_string(s.repliesWaiting));
    e.Gauge("tavorix_imports_waiting",
            "Device operations answered whose marking as imported on the device is still owed.",
            std::to_string(s.importsWaiting));
    e.Gauge("tavorix_busy_markers",
            "Whether a busy marker of the link is, or may still be, in the responses folder.",
            s.busyMarkers ? "1" : "0");
    e.Family("tavorix_last_error_info", "gauge",
             "The cause of the link's last error (none: there was none since it started).");
    // Always one sample with value 1; the cause is in the label, "none" included.
    e.Sample("tavorix_last_error_info",
             "cause=\"" + std::string(InfoError(s.lastError).label) + "\"", "1");
    e.Gauge("tavorix_last_error_time_seconds",
            "When the last error happened, in seconds since the epoch (0: none).",
            Seconds(s.lastErrorAt));
    e.Gauge("tavorix_state_written_time_seconds",
            "When the link wrote this state, in seconds since the epoch.", Seconds(h.written));
    return e.Text();
}

namespace {

// Called only when count is above zero (StatusText checks it), so there is no division by zero: a
// sum of 3.5 over 2 replies gives "1.75".
std::string Average(const ReplyTimes& t) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.2f", t.sumSeconds / static_cast<double>(t.count));
    return text.data();
}

// Shown in the local time zone, unlike the state file's epoch milliseconds.
std::string When(Clock::time_point t) {
    return platform::FormatLocalTime(t, "%Y-%m-%d %H:%M:%S");
}

// The same nonzero counts the state file writes, joined with commas, e.g. "KIND ok 3, KIND ko 1";
// "none" when nothing was answered.
std::string AnsweredLine(const LinkStatus& s) {
    std::string line;
    for (const auto& info : TablaTipos())
        for (size_t r = 0; r < kRequestResults; ++r)
            if (const auto n = s.answered[static_cast<size_t>(info.Tipo)][r]; n > 0)
                line += (line.empty() ? "" : ", ") + std::string(info.Nombre) + " " +
                        std::string(kResultLabels[r]) + " " + std::to_string(n);
    return line.empty() ? "none" : line;
}

}  // namespace

std::string StatusText(const SavedState& state) {
    const auto& h = state.header;
    const auto& s = state.status;
    std::ostringstream out;
    out << "Tavorix is running: process " << h.pid << ", version " << h.version;
    // No commit is shown when the build gave none.
    if (!h.commit.empty()) out << " (commit " << h.commit << ")";
    out << ", started " << When(h.started) << '\n';
    out << "device:             " << DeviceLabel(s.device);
    // A default time means the device's state is not yet known, so "since" is left out.
    if (s.deviceSince != Clock::time_point{}) out << " since " << When(s.deviceSince);
    out << '\n';
    out << "request under way:  " << (s.request.empty() ? "none" : s.request) << '\n';
    out << "requests answered:  " << AnsweredLine(s) << '\n';
    out << "replies:            " << s.replyTimes.count;
    if (s.replyTimes.count > 0)
        out << ", " << Average(s.replyTimes) << " s on average from the request seen to its reply";
    out << '\n';
    out << "replies in spool:   " << s.repliesWaiting << '\n';
    out << "imports to mark:    " << s.importsWaiting << '\n';
    out << "busy markers:       " << (s.busyMarkers ? "yes" : "no") << '\n';
    out << "last error:         " << InfoError(s.lastError).text;
    // The error's time is shown only when there was an error.
    if (s.lastError != LinkError::None) out << " (" << When(s.lastErrorAt) << ")";
    out << '\n';
    out << "state written:      " << When(h.written) << '\n';
    return out.str();
}
