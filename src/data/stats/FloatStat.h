#pragma once

#include <limits>

#include "data/stats/ClampedStat.h"

namespace PlayerDataSystem::Models::Stats {

// A float within bounds (the finite range by default); notifies when the clamped value is not exactly the held one.
class FloatStat : public detail::ClampedStat<float> {
public:
    explicit FloatStat(float initial)
        : ClampedStat(initial, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max()) {}
    FloatStat(float initial, float min, float max) : ClampedStat(initial, min, max) {}
    FloatStat(float min, float max) : ClampedStat(0.0f, min, max) {}
};

} // namespace PlayerDataSystem::Models::Stats
