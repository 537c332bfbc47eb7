#pragma once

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
};

} // namespace LevelSystem
