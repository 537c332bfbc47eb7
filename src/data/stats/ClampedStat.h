#pragma once

#include "data/stats/BaseStat.h"

namespace PlayerDataSystem::Models::Stats::detail {

// A number kept within [Min, Max]: a write is clamped first and notifies only when the clamped value differs from
// the held one.
template <typename T>
class ClampedStat : public ValueStat<T> {
public:
    T Min() const { return _min; }
    T Max() const { return _max; }

protected:
    ClampedStat(T initial, T min, T max) : ValueStat<T>(initial), _min(min), _max(max) {}

    bool SetValue(std::type_index type, const void* value) override {
        this->ValidateType(type);
        const T given = *static_cast<const T*>(value);
        const T clamped = given < _min ? _min : (given > _max ? _max : given);
        if (clamped == this->_currentValue) {
            return false;
        }
        this->_currentValue = clamped;
        return BaseStat::SetValue(type, value);
    }

    T _min;
    T _max;
};

} // namespace PlayerDataSystem::Models::Stats::detail
