#pragma once
// Local-time formatting: file names, log lines and reply dates are all in the till's local time.
#include <chrono>
#include <ctime>
#include <string>

namespace platform {

std::tm LocalTime(std::chrono::system_clock::time_point moment);

// strftime of the moment in local time (a result of up to 63 characters).
std::string FormatLocalTime(std::chrono::system_clock::time_point moment, const char* format);

}  // namespace platform
