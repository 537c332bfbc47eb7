/*
 * Ties a duration to the store-and-notify write, so writing the same duration again still raises
 * Changed, except during Load.
 */
#pragma once

#include <chrono>
#include <cstdint>

#include "data/DateTime.h"
#include "data/stats/BaseStat.h"

namespace PlayerDataSystem::Models::Stats {

// A duration; every write notifies.
class TimeSpanStat : public detail::ValueStat<TimeSpan> {
public:
    TimeSpanStat() : ValueStat(TimeSpan::zero()) {}
    explicit TimeSpanStat(TimeSpan initial) : ValueStat(initial) {}
    // Takes whole seconds: 90 is held as one and a half minutes.
    explicit TimeSpanStat(int64_t seconds) : ValueStat(std::chrono::seconds(seconds)) {}

protected:
    bool SetValue(std::type_index type, const void* value) override { return StoreAlways(type, value); }
};

} // namespace PlayerDataSystem::Models::Stats
