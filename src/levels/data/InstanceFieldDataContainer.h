#pragma once

#include <string_view>
#include <tuple>
#include <vector>

#include "levels/data/InstanceFieldData.h"
#include "util/json/JsonFields.h"

namespace LevelSystem {

// The named values of one placed object, in the order the level editor wrote them.
struct InstanceFieldDataContainer {
    std::vector<InstanceFieldData> InstanceFieldDataList;

    // The first entry whose name equals fieldName exactly (case-sensitive); false, and data none, when there is none.
    // data points into this container.
    bool TryGetInstanceFieldData(std::string_view fieldName, const InstanceFieldData*& data) const;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("InstanceFieldDataList", &InstanceFieldDataContainer::InstanceFieldDataList)};
    }
    bool operator==(const InstanceFieldDataContainer&) const = default;
};

} // namespace LevelSystem
