#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "util/json/JsonFields.h"

namespace Game::Models {

// One entry of the upgrade table: an upgrade bought with diamonds, level by level, from level 1.
struct UpgradeData {
    static constexpr int32_t NO_MAX_LEVEL = -1;
    static constexpr std::string_view NO_PRICES = "UpgradeData: no prices for upgrade ";
    static constexpr std::string_view LEVEL_BELOW_ONE = "UpgradeData: upgrade levels start at 1, got ";

    std::string id;
    std::string name;
    std::string description;
    int32_t maxLevel = NO_MAX_LEVEL; // highest level; NO_MAX_LEVEL for none
    std::vector<int32_t> cost;       // entry 0 buys level 1 → 2, entry 1 level 2 → 3, …; the last repeats

    // The price of the next level when the current level is `level`: cost[min(n, level) − 1]. A level below 1 is
    // reported (LEVEL_BELOW_ONE + the level + the id) and pays the first price; with no prices the answer is 0
    // after an error (NO_PRICES + the id). The table loader refuses entries without prices.
    int32_t GetCost(int32_t level) const;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("id", &UpgradeData::id), Field("name", &UpgradeData::name),
                          Field("desc", &UpgradeData::description), Field("maxLevel", &UpgradeData::maxLevel),
                          Field("costList", &UpgradeData::cost)};
    }
    bool operator==(const UpgradeData&) const = default;
};

} // namespace Game::Models
