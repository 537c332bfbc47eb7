#include "game/tables/AreaBuffStatContainer.h"

#include "engine/core/Log.h"
#include "util/ListExtensions.h"

namespace Game::Models {

AreaBuffStats AreaBuffStatContainer::GetAreaBuffStatByLevel(int32_t level, const std::vector<AreaBuffStats>& list) {
    if (level < 0 && !list.empty()) {
        Engine::Log::Warning(std::string(INDEX_BELOW_TABLE) + std::to_string(level));
        return list.front();
    }
    if (level >= 0 && static_cast<size_t>(level) < list.size()) {
        return list[static_cast<size_t>(level)];
    }
    return Utilities::ListExtensions::LastElement(list);
}

std::optional<std::string> AreaBuffStatContainer::FindFault() const {
    if (_areaBuffStatsDictionary.AreaBuffStatsList.empty()) {
        return "the table has no rows (_areaBuffStatsDictionary.AreaBuffStatsList is empty)";
    }
    return std::nullopt;
}

} // namespace Game::Models
