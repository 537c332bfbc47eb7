/*
 * Looks up area buff rows by zero-based index and checks the loaded table for faults.
 */
#include "game/tables/AreaBuffStatContainer.h"

#include "game/tables/TableRows.h"

namespace Game::Models {

// With three rows, level 1 reads row 1 and level 7 falls back to the last, row 2.
AreaBuffStats AreaBuffStatContainer::GetAreaBuffStatByLevel(int32_t level, const std::vector<AreaBuffStats>& list) {
    return ZeroBasedRow(level, list, INDEX_BELOW_TABLE);
}

std::optional<std::string> AreaBuffStatContainer::FindFault() const {
    if (_areaBuffStatsDictionary.AreaBuffStatsList.empty()) {
        return "the table has no rows (_areaBuffStatsDictionary.AreaBuffStatsList is empty)";
    }
    return FindRowFault(
        "_areaBuffStatsDictionary.AreaBuffStatsList", _areaBuffStatsDictionary.AreaBuffStatsList,
        [](RowFaults& faults, const AreaBuffStats& row) { faults.NotNegative("IncreaseAmount", row.IncreaseAmount); });
}

} // namespace Game::Models
