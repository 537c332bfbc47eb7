#pragma once

#include "data/stats/Vector2Stat.h"

namespace PlayerDataSystem::Models::Stats {

// A three-component vector; notifies when the new vector is not within the equality distance of the held one.
class Vector3Stat : public detail::ValueStat<Engine::Vector3> {
public:
    explicit Vector3Stat(Engine::Vector3 initial) : ValueStat(initial) {}

protected:
    bool SetValue(std::type_index type, const void* value) override {
        ValidateType(type);
        const Engine::Vector3 given = *static_cast<const Engine::Vector3*>(value);
        if ((given - _currentValue).SqrMagnitude() < VECTOR_EQUALITY_SQR_DISTANCE) {
            return false;
        }
        _currentValue = given;
        return BaseStat::SetValue(type, value);
    }
};

} // namespace PlayerDataSystem::Models::Stats
