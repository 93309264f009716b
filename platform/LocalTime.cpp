/*
 * Converts system-clock moments to broken-down local time and formats them with strftime.
 */
#include "platform/LocalTime.h"

namespace platform {

std::tm LocalTime(std::chrono::system_clock::time_point moment) {
    std::time_t t = std::chrono::system_clock::to_time_t(moment);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::string FormatLocalTime(std::chrono::system_clock::time_point moment, const char* format) {
    std::tm tm = LocalTime(moment);
    char buf[64];
    size_t n = std::strftime(buf, sizeof buf, format, &tm);
    // strftime returns 0 when the result does not fit, which gives an empty string.
    return std::string(buf, n);
}

}  // namespace platform
