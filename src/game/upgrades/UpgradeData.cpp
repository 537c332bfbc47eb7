/*
 * Finds the price of an upgrade's next level in its cost list.
 */
#include "game/upgrades/UpgradeData.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Game::Models {

int32_t UpgradeData::GetCost(int32_t level) const {
    if (cost.empty()) {
        Engine::Log::Error(std::string(NO_PRICES) + "\"" + id + "\"");
        return 0;
    }
    if (level < 1) {
        Engine::Log::Warning(std::string(LEVEL_BELOW_ONE) + std::to_string(level) + " for upgrade \"" + id + "\"");
        level = 1;
    }
    // With three prices, level 2 reads row 1 and level 7 reads row 2.
    const size_t row = std::min(cost.size(), static_cast<size_t>(level)) - 1;
    return cost[row];
}

} // namespace Game::Models
