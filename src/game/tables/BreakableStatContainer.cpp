/*
 * Looks up stone stats by zero-based row and checks the loaded table. FindFault reports the first
 * fault it meets: an empty table, then bad values in a row, then a missing or wrong end stone row.
 */
#include "game/tables/BreakableStatContainer.h"

#include "game/stones/BreakableTypes.h"
#include "game/tables/TableRows.h"

namespace Game::Models {

// The header repeats the enumeration's value as a plain number; this stops the build if the two
// drift apart.
static_assert(BreakableStatContainer::END_STONE_ROW == static_cast<size_t>(Game::Entities::BreakableTypes::end));

BreakableStats BreakableStatContainer::GetBreakableStatByLevel(int32_t level, const std::vector<BreakableStats>& list) {
    return ZeroBasedRow(level, list, INDEX_BELOW_TABLE);
}

std::optional<std::string> BreakableStatContainer::FindFault() const {
    const std::vector<BreakableStats>& rows = _breakableStatDictionary.BreakableStatsList;
    if (rows.empty()) {
        return "the table has no rows (_breakableStatDictionary.BreakableStatsList is empty)";
    }
    constexpr std::string_view LIST = "_breakableStatDictionary.BreakableStatsList";
    if (std::optional<std::string> fault = FindRowFault(LIST, rows, [](RowFaults& faults, const BreakableStats& row) {
            faults.Positive("Health", row.Health)
                .NotNegative("EconomicValue", row.EconomicValue)
                .Positive("DefaultHealth", row.DefaultHealth);
        })) {
        return fault;
    }
    const std::string endRow = std::string(LIST) + "[" + std::to_string(END_STONE_ROW) + "]";
    // Row 6 exists from seven rows on. This check must precede the Level check below, which
    // indexes that row.
    if (rows.size() <= END_STONE_ROW) {
        return std::string(LIST) + " has " + std::to_string(rows.size()) + " rows; the end stone's row, " + endRow +
               ", is missing";
    }
    if (rows[END_STONE_ROW].Level != END_STONE_LEVEL) {
        return endRow + ".Level is " + std::to_string(rows[END_STONE_ROW].Level) +
               "; the end stone's row must have Level " + std::to_string(END_STONE_LEVEL);
    }
    return std::nullopt;
}

} // namespace Game::Models
