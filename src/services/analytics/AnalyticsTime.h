#pragma once

#include <chrono>
#include <string>

namespace AnalyticSystem {

// A time as the analytics records write it: local time "yyyy-MM-dd HH:mm:ss" in the process's time zone (TZ).
std::string FormatAnalyticsTime(std::chrono::system_clock::time_point time);
// The local time now in that form: the start and completion times of a level.
std::string AnalyticsTimeNow();

} // namespace AnalyticSystem
