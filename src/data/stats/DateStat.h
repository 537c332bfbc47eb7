/*
 * Ties a date-time to the store-and-notify write, so writing the value already held raises Changed
 * again, except during Load.
 */
#pragma once

#include "data/DateTime.h"
#include "data/stats/BaseStat.h"

namespace PlayerDataSystem::Models::Stats {

// A date-time; every write notifies.
class DateStat : public detail::ValueStat<DateTime> {
public:
    explicit DateStat(DateTime initial) : ValueStat(initial) {}

protected:
    bool SetValue(std::type_index type, const void* value) override { return StoreAlways(type, value); }
};

} // namespace PlayerDataSystem::Models::Stats
