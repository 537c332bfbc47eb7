#pragma once

#include <cstdint>
#include <limits>

#include "data/stats/BaseStat.h"

namespace PlayerDataSystem::Models::Stats {

// A 64-bit integer within bounds, compared in single precision: the value, the bounds and the held value are turned
// into floats, clamped and compared there, and the clamped float is stored back truncated toward zero. So two values
// that share a float (2^24 and 2^24 + 1) count as equal, and a stored value keeps only a float's 24 bits.
class LongStat : public detail::ValueStat<int64_t> {
public:
    explicit LongStat(int64_t initial)
        : LongStat(initial, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()) {}
    LongStat(int64_t initial, int64_t min, int64_t max) : ValueStat(initial), _min(min), _max(max) {}
    LongStat(int64_t min, int64_t max) : LongStat(0, min, max) {}

    int64_t Min() const { return _min; }
    int64_t Max() const { return _max; }

protected:
    bool SetValue(std::type_index type, const void* value) override;

    int64_t _min;
    int64_t _max;
};

} // namespace PlayerDataSystem::Models::Stats
