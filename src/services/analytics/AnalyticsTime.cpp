/*
 * Converts a time point to local calendar time and then to text, with one formatter serving both
 * given times and the current time.
 */
#include "services/analytics/AnalyticsTime.h"

#include <ctime>

namespace AnalyticSystem {

std::string FormatAnalyticsTime(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    // strftime returns the length without the terminator, or 0 if the text did not fit; a
    // four-digit year needs 19 characters.
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, length);
}

std::string AnalyticsTimeNow() {
    return FormatAnalyticsTime(std::chrono::system_clock::now());
}

} // namespace AnalyticSystem
