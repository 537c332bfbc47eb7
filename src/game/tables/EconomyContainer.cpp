/*
 * Turns a game level into its win and lose amounts and checks the loaded table for negative ones.
 */
#include "game/tables/EconomyContainer.h"

#include "engine/core/Log.h"
#include "game/tables/TableRows.h"
#include "util/ListExtensions.h"

namespace Game::Models {

std::pair<int32_t, int32_t> EconomyContainer::GetEarningByLevel(int32_t level, const std::vector<Earning>& list) {
    if (level < 1 && !list.empty()) {
        Engine::Log::Warning(std::string(LEVEL_BELOW_TABLE) + std::to_string(level));
        level = 1;
    }
    // With three rows, level 3 reads row 2 and level 8 also gets row 2 through LastElement. An
    // empty list fails the size test for a level of 1 or more, and the first test stops a lower
    // one before the cast to unsigned.
    const Earning earning = level >= 1 && static_cast<size_t>(level) <= list.size()
                                ? list[static_cast<size_t>(level) - 1]
                                : Utilities::ListExtensions::LastElement(list);
    return {earning.winEarningAmount, earning.loseEarningAmount};
}

std::optional<std::string> EconomyContainer::FindFault() const {
    if (_earnings.empty()) {
        return "the table has no rows (_earnings is empty)";
    }
    return FindRowFault("_earnings", _earnings, [](RowFaults& faults, const Earning& row) {
        faults.NotNegative("winEarningAmount", row.winEarningAmount)
            .NotNegative("loseEarningAmount", row.loseEarningAmount);
    });
}

} // namespace Game::Models
