/*
 * Implements the bounded write of the 64-bit stat, with a guarded way back from float to integer.
 */
#include "data/stats/LongStat.h"

namespace PlayerDataSystem::Models::Stats {
namespace {

// Truncates toward zero; floats at or beyond 2^63 have no 64-bit form and saturate.
int64_t TruncateToInt64(float value) {
    constexpr float TWO_TO_63 = 9223372036854775808.0f;
    // The default maximum, 2^63 - 1, rounds up to 2^63 as a float, and casting that to int64_t
    // would be undefined.
    if (value >= TWO_TO_63) {
        return std::numeric_limits<int64_t>::max();
    }
    if (value < -TWO_TO_63) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

} // namespace

bool LongStat::SetValue(std::type_index type, const void* value) {
    ValidateType(type);
    const float given = static_cast<float>(*static_cast<const int64_t*>(value));
    const float min = static_cast<float>(_min);
    const float max = static_cast<float>(_max);
    const float clamped = given < min ? min : (given > max ? max : given);
    // With 16777216 held, writing 16777217 gives the same float, so the write is dropped.
    if (clamped == static_cast<float>(_currentValue)) {
        return false;
    }
    _currentValue = TruncateToInt64(clamped);
    return BaseStat::SetValue(type, value);
}

} // namespace PlayerDataSystem::Models::Stats
