#pragma once

#include "data/stats/BaseStat.h"
#include "engine/math/Vector.h"

namespace PlayerDataSystem::Models::Stats {

// Vectors closer than this (squared distance) count as the same value.
inline constexpr float VECTOR_EQUALITY_SQR_DISTANCE = 9.9999994e-11f;

// A two-component vector; notifies when the new vector is not within the equality distance of the held one.
class Vector2Stat : public detail::ValueStat<Engine::Vector2> {
public:
    explicit Vector2Stat(Engine::Vector2 initial) : ValueStat(initial) {}

protected:
    bool SetValue(std::type_index type, const void* value) override {
        ValidateType(type);
        const Engine::Vector2 given = *static_cast<const Engine::Vector2*>(value);
        if ((given - _currentValue).SqrMagnitude() < VECTOR_EQUALITY_SQR_DISTANCE) {
            return false;
        }
        _currentValue = given;
        return BaseStat::SetValue(type, value);
    }
};

} // namespace PlayerDataSystem::Models::Stats
