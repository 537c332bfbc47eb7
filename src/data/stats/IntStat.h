#pragma once

#include <cstdint>
#include <limits>

#include "data/stats/ClampedStat.h"

namespace PlayerDataSystem::Models::Stats {

// A 32-bit integer within bounds (unbounded by default); notifies when the clamped value changes.
class IntStat : public detail::ClampedStat<int32_t> {
public:
    explicit IntStat(int32_t initial)
        : ClampedStat(initial, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()) {}
    IntStat(int32_t initial, int32_t min, int32_t max) : ClampedStat(initial, min, max) {}
    // Holds 0, whatever the bounds.
    IntStat(int32_t min, int32_t max) : ClampedStat(0, min, max) {}
};

} // namespace PlayerDataSystem::Models::Stats
