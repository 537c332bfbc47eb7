#pragma once

#include <string>
#include <tuple>

#include "util/json/JsonFields.h"

namespace LevelSystem {

// What every level asset has: its identity, which the remote level order names.
struct BaseLevelData {
    std::string id;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("id", &BaseLevelData::id)};
    }
    bool operator==(const BaseLevelData&) const = default;
};

} // namespace LevelSystem
