#include "game/tables/BreakableStatContainer.h"

#include "engine/core/Log.h"
#include "util/ListExtensions.h"

namespace Game::Models {

BreakableStats BreakableStatContainer::GetBreakableStatByLevel(int32_t level, const std::vector<BreakableStats>& list) {
    if (level < 0 && !list.empty()) {
        Engine::Log::Warning(std::string(INDEX_BELOW_TABLE) + std::to_string(level));
        return list.front();
    }
    if (level >= 0 && static_cast<size_t>(level) < list.size()) {
        return list[static_cast<size_t>(level)];
    }
    return Utilities::ListExtensions::LastElement(list);
}

std::optional<std::string> BreakableStatContainer::FindFault() const {
    if (_breakableStatDictionary.BreakableStatsList.empty()) {
        return "the table has no rows (_breakableStatDictionary.BreakableStatsList is empty)";
    }
    return std::nullopt;
}

} // namespace Game::Models
