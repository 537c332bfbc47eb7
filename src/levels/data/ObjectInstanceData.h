#pragma once

#include <string>
#include <tuple>

#include "levels/data/InstanceFieldDataContainer.h"
#include "util/json/JsonFields.h"

namespace LevelSystem {

// One object a level places: the pool it comes from, its id within the level (32 lower-case hex digits, written by
// the level editor) and its named values.
struct ObjectInstanceData {
    std::string templateId;
    std::string uniqueId;
    LevelSystem::InstanceFieldDataContainer InstanceFieldDataContainer;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("templateId", &ObjectInstanceData::templateId),
                          Field("uniqueId", &ObjectInstanceData::uniqueId),
                          Field("InstanceFieldDataContainer", &ObjectInstanceData::InstanceFieldDataContainer)};
    }
    bool operator==(const ObjectInstanceData&) const = default;
};

} // namespace LevelSystem
