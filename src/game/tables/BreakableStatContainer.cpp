#include "game/tables/BreakableStatContainer.h"

#include "game/tables/TableRows.h"

namespace Game::Models {

BreakableStats BreakableStatContainer::GetBreakableStatByLevel(int32_t level, const std::vector<BreakableStats>& list) {
    return ZeroBasedRow(level, list, INDEX_BELOW_TABLE);
}

std::optional<std::string> BreakableStatContainer::FindFault() const {
    if (_breakableStatDictionary.BreakableStatsList.empty()) {
        return "the table has no rows (_breakableStatDictionary.BreakableStatsList is empty)";
    }
    return std::nullopt;
}

} // namespace Game::Models
