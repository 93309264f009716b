// The state file and the metrics text made from the worker's board.
#include <gtest/gtest.h>

#include "link/app/LinkState.h"

namespace {

using Clock = std::chrono::system_clock;
using T = TTipoOperacionTavorix;
using R = TResultadoOperacion;

// A system-clock time point this many milliseconds after the epoch.
Clock::time_point At(long long ms) {
    return Clock::time_point(std::chrono::milliseconds(ms));
}

// Fills every field, so a round trip through the text can lose nothing unnoticed. Its header times
// are start 1765000000.000 and written 1765000100.250.
SavedState Sample() {
    SavedState s;
    s.header = {4242, "5.0", "abc1234", At(1'765'000'000'000), At(1'765'000'100'250)};
    auto& b = s.status;
    b.request = "V1.txt";
    b.device = LinkStatus::Device::Unreachable;
    b.deviceSince = At(1'765'000'050'000);
    b.unreachableSince = b.deviceSince;
    b.repliesWaiting = 2;
    b.importsWaiting = 3;
    b.busyMarkers = true;
    // answered counts requests by operation type and result.
    b.answered[size_t(T::toVenta)][size_t(R::roOK)] = 7;
    b.answered[size_t(T::toVenta)][size_t(R::roKO)] = 1;
    b.answered[size_t(T::toCierre)][size_t(R::roNoDefinido)] = 1;
    // Against the metrics buckets: 0.03 and 0.05 fall at or under 0.05, 0.7 falls under 1, and 400
    // counts only in +Inf.
    for (double seconds : {0.03, 0.05, 0.7, 400.0})
        b.replyTimes.Add(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(seconds)));
    b.lastError = LinkError::DeviceNoAnswer;
    b.lastErrorAt = At(1'765'000'050'000);
    return s;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST(LinkState, TheStateFileReadsBackAsItWasWritten) {
    const SavedState written = Sample();
    // The state text is written and then parsed back; an empty result means the text was refused.
    const auto read = ReadStateFile(StateFileText(written));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->header.pid, 4242);
    EXPECT_EQ(read->header.version, "5.0");
    EXPECT_EQ(read->header.commit, "abc1234");
    EXPECT_EQ(read->header.started, written.header.started);
    EXPECT_EQ(read->header.written, written.header.written);
    const auto& a = read->status;
    const auto& b = written.status;
    EXPECT_EQ(a.request, b.request);
    EXPECT_EQ(a.device, b.device);
    EXPECT_EQ(a.deviceSince, b.deviceSince);
    EXPECT_EQ(a.unreachableSince, b.unreachableSince);
    EXPECT_EQ(a.repliesWaiting, 2u);
    EXPECT_EQ(a.importsWaiting, 3u);
    EXPECT_TRUE(a.busyMarkers);
    EXPECT_EQ(a.answered, b.answered);
    EXPECT_EQ(a.replyTimes.inBucket, b.replyTimes.inBucket);
    EXPECT_EQ(a.replyTimes.count, 4u);
    EXPECT_DOUBLE_EQ(a.replyTimes.sumSeconds, b.replyTimes.sumSeconds);
    EXPECT_EQ(a.lastError, LinkError::DeviceNoAnswer);
    EXPECT_EQ(a.lastErrorAt, b.lastErrorAt);
}

// A request's name comes from the POS's folder: it stays one line and cannot add lines of its own.
TEST(LinkState, ARequestNameCannotWriteLinesOfItsOwn) {
    SavedState s = Sample();
    // A name holding newlines and lines shaped like state entries. After the round trip, the pid
    // and the last error stay those of Sample.
    s.status.request = "V1.txt\npid 1\nlast_error none\nend\n";
    const std::string text = StateFileText(s);
    const auto read = ReadStateFile(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->header.pid, 4242);
    EXPECT_EQ(read->status.lastError, LinkError::DeviceNoAnswer);
    EXPECT_EQ(read->status.request.find('\n'), std::string::npos) << read->status.request;
    EXPECT_FALSE(Has(MetricsText(s), "V1.txt")) << "a name from outside is no label";
}

// A file cut anywhere short of its end is not taken for the state.
TEST(LinkState, EveryFileCutShortIsRefused) {
    const std::string text = StateFileText(Sample());
    // Every prefix shorter than the full text, the empty one included, is refused.
    for (size_t size = 0; size < text.size(); ++size)
        EXPECT_FALSE(ReadStateFile(text.substr(0, size))) << size;
    // Replacing the first line with a different one makes the rest of an otherwise good file
    // unreadable.
    EXPECT_FALSE(ReadStateFile("tavorix-state 2\n" + text.substr(text.find('\n') + 1)));
    // A damaged value refuses the whole file.
    std::string damaged = text;
    // 17 is the length of "replies_waiting 2", so only the value changes.
    damaged.replace(damaged.find("replies_waiting 2"), 17, "replies_waiting x");
    EXPECT_FALSE(ReadStateFile(damaged));
}

TEST(LinkState, MetricsCountInFixedLabelsAndCumulativeBuckets) {
    // Buckets are cumulative: 2 at 0.05, still 2 at 0.5, 3 at 1 with 0.7, still 3 at 300, and 4 at
    // +Inf with 400. An unreachable device reads 0. A non-empty request and true busyMarkers each
    // read 1. The closing count that roNoDefinido is indexed under is labelled "recovery".
    const std::string m = MetricsText(Sample());
    // clang-format off
    for (const char* line : {
             "tavorix_build_info{version=\"5.0\",commit=\"abc1234\"} 1\n",
             "tavorix_device_reachable 0\n",
             "tavorix_device_state_since_seconds 1765000050.000\n",
             "tavorix_requests_total{kind=\"sale\",result=\"ok\"} 7\n",
             "tavorix_requests_total{kind=\"sale\",result=\"ko\"} 1\n",
             "tavorix_requests_total{kind=\"payment\",result=\"ok\"} 0\n",  // shown from the start
             "tavorix_requests_total{kind=\"closing\",result=\"recovery\"} 1\n",
             // an upper bound is inclusive: 0.05 s is in the 0.05 bucket
             "tavorix_reply_duration_seconds_bucket{le=\"0.05\"} 2\n",
             "tavorix_reply_duration_seconds_bucket{le=\"0.5\"} 2\n",
             "tavorix_reply_duration_seconds_bucket{le=\"1\"} 3\n",
             "tavorix_reply_duration_seconds_bucket{le=\"300\"} 3\n",
             "tavorix_reply_duration_seconds_bucket{le=\"+Inf\"} 4\n",
             "tavorix_reply_duration_seconds_count 4\n",
             "tavorix_spool_replies 2\n",
             "tavorix_imports_waiting 3\n",
             "tavorix_busy_markers 1\n",
             "tavorix_request_in_progress 1\n",
             "tavorix_last_error_info{cause=\"device_no_answer\"} 1\n",
             "tavorix_last_error_time_seconds 1765000050.000\n",
             "# TYPE tavorix_requests_total counter\n",
             "# TYPE tavorix_reply_duration_seconds histogram\n"}) {
        // clang-format on
        EXPECT_TRUE(Has(m, line)) << line << "in:\n" << m;
    }
    // Kinds no request asks for stay out until one is counted.
    EXPECT_FALSE(Has(m, "kind=\"deposit\""));
    // The written time ends the text, from the header's second time point.
    EXPECT_TRUE(m.ends_with("tavorix_state_written_time_seconds 1765000100.250\n"));
}
