#pragma once

#include <string>
#include <tuple>

#include "util/json/JsonFields.h"

namespace LevelSystem {

// One named value of a placed object: "Transform", "LevelObjectAnimationPlayer" or the entry name of a data member
// the object's component declares. The value is JSON text kept as text; it is read as the member's type at load.
struct InstanceFieldData {
    std::string fieldName;
    std::string fieldJsonValue;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("fieldName", &InstanceFieldData::fieldName),
                          Field("fieldJsonValue", &InstanceFieldData::fieldJsonValue)};
    }
    bool operator==(const InstanceFieldData&) const = default;
};

} // namespace LevelSystem
