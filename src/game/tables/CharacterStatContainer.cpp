/*
 * Looks up character stats by one-based level and checks the loaded table for rows with unusable
 * values.
 */
#include "game/tables/CharacterStatContainer.h"

#include "engine/core/Log.h"
#include "game/tables/TableRows.h"
#include "util/ListExtensions.h"

namespace Game::Models {

CharacterStats CharacterStatContainer::GetCharacterStatByLevel(int32_t level, const std::vector<CharacterStats>& list) {
    // An empty list skips this branch, since it has no front row, and ends at LastElement instead.
    if (level < 1 && !list.empty()) {
        Engine::Log::Warning(std::string(LEVEL_BELOW_TABLE) + std::to_string(level));
        return list.front();
    }
    // The row of level n, unless the table ends before it.
    if (static_cast<size_t>(level) < list.size()) {
        return list[static_cast<size_t>(level) - 1];
    }
    // Reached by the top level as well as those beyond it: with five rows, level 4 reads row 3
    // above, while levels 5 and 9 both get row 4 here.
    return Utilities::ListExtensions::LastElement(list);
}

std::optional<std::string> CharacterStatContainer::FindFault() const {
    if (_characterStatDictionary.characterStatsList.empty()) {
        return "the table has no rows (_characterStatDictionary.characterStatsList is empty)";
    }
    return FindRowFault("_characterStatDictionary.characterStatsList", _characterStatDictionary.characterStatsList,
                        [](RowFaults& faults, const CharacterStats& row) {
                            faults.Positive("MovementSpeed", row.MovementSpeed)
                                .Positive("DiggingSpeed", row.DiggingSpeed)
                                .Positive("Damage", row.Damage)
                                .Positive("Capacity", row.Capacity);
                        });
}

} // namespace Game::Models
