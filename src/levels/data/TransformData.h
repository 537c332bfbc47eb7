#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "util/json/JsonFields.h"

namespace LevelSystem {

// The "Transform" entry of a placed object: world position and rotation, local scale. Members the text leaves out
// keep the defaults (origin, no rotation, unit scale).
struct TransformData {
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    Engine::Vector3 scale = Engine::Vector3::One();

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("position", &TransformData::position), Field("rotation", &TransformData::rotation),
                          Field("scale", &TransformData::scale)};
    }
    bool operator==(const TransformData&) const = default;

    // Why the placement cannot be used, or none: a member that is not a finite number (a null in the data reads as
    // NaN), "rotation.x nan is not a finite number", or a scale not above 0, "scale.y 0 is not above 0".
    std::optional<std::string> FindFault() const;
};

} // namespace LevelSystem
