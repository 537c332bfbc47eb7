#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/records/BreakableStats.h"
#include "util/json/JsonFields.h"

namespace Game::Models {

struct BreakableStatsDictionaryEntry {
    std::vector<BreakableStats> BreakableStatsList; // row i is the stone kind i: level1 … level6, then the end stone

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("BreakableStatsList", &BreakableStatsDictionaryEntry::BreakableStatsList)};
    }
};

// The stone table asset (Data/Tables/BreakableStats.json): starting stats by stone kind. Filled by designers and
// only read by the code; registered in the dependency container by the game scene.
class BreakableStatContainer {
public:
    static constexpr std::string_view INDEX_BELOW_TABLE = "BreakableStatContainer: stone kinds start at 0, got ";
    static constexpr size_t END_STONE_ROW = 6;     // the row of BreakableTypes::end
    static constexpr int32_t END_STONE_LEVEL = 10; // that row's Level: the end stone's bar runs to its own health

    BreakableStatContainer() = default;
    explicit BreakableStatContainer(std::vector<BreakableStats> rows) : _breakableStatDictionary{std::move(rows)} {}

    // Row `level` (0-based: the stone kind, or a state's Level) while the table has it, else the last row, so the
    // end stone's Level 10 reads the end row. Below 0 is reported (INDEX_BELOW_TABLE + the value) and reads row 0.
    // An empty list gives default stats after a warning.
    BreakableStats GetBreakableStats(int32_t level) const {
        return GetBreakableStatByLevel(level, _breakableStatDictionary.BreakableStatsList);
    }
    // The same for a stone kind given as an enumeration (its underlying value is the row).
    template <typename Kind>
    requires std::is_enum_v<Kind> BreakableStats GetBreakableStats(Kind kind)
    const { return GetBreakableStats(static_cast<int32_t>(kind)); }
    static BreakableStats GetBreakableStatByLevel(int32_t level, const std::vector<BreakableStats>& list);

    const std::vector<BreakableStats>& BreakableStatsList() const {
        return _breakableStatDictionary.BreakableStatsList;
    }
    // Why the asset cannot be used, or none: the lookups need a last row, so an empty list is a fault; every row
    // needs a health and default health above 0 and an economic value of 0 or more (RowFaults names the row and
    // member); and the end stone needs its row, END_STONE_ROW, with Level END_STONE_LEVEL.
    std::optional<std::string> FindFault() const;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("_breakableStatDictionary", &BreakableStatContainer::_breakableStatDictionary)};
    }

private:
    BreakableStatsDictionaryEntry _breakableStatDictionary;
};

} // namespace Game::Models
