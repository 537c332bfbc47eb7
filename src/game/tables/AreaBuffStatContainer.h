#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "data/records/AreaBuffStats.h"
#include "util/json/JsonFields.h"

namespace Game::Models {

struct AreaBuffStatsDictionaryEntry {
    std::vector<AreaBuffStats> AreaBuffStatsList; // one row per effect type

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("AreaBuffStatsList", &AreaBuffStatsDictionaryEntry::AreaBuffStatsList)};
    }
};

// The area buff table asset (Data/Tables/AreaBuffStats.json). Nothing in play reads it: area buffs take their kind
// and amount from the level. Kept so the asset has a reader and the same lookup as the stone table.
class AreaBuffStatContainer {
public:
    static constexpr std::string_view INDEX_BELOW_TABLE = "AreaBuffStatContainer: rows start at 0, got ";

    AreaBuffStatContainer() = default;
    explicit AreaBuffStatContainer(std::vector<AreaBuffStats> rows) : _areaBuffStatsDictionary{std::move(rows)} {}

    // Row `level` (0-based) while the table has it, else the last row. Below 0 is reported (INDEX_BELOW_TABLE +
    // the value) and reads row 0. An empty list gives default stats after a warning.
    AreaBuffStats GetAreaBuffStats(int32_t level) const {
        return GetAreaBuffStatByLevel(level, _areaBuffStatsDictionary.AreaBuffStatsList);
    }
    static AreaBuffStats GetAreaBuffStatByLevel(int32_t level, const std::vector<AreaBuffStats>& list);

    const std::vector<AreaBuffStats>& AreaBuffStatsList() const { return _areaBuffStatsDictionary.AreaBuffStatsList; }
    // Why the asset cannot be used, or none: the lookups need a last row, so an empty list is a fault, and no
    // bonus may be negative (RowFaults names the row and member).
    std::optional<std::string> FindFault() const;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("_areaBuffStatsDictionary", &AreaBuffStatContainer::_areaBuffStatsDictionary)};
    }

private:
    AreaBuffStatsDictionaryEntry _areaBuffStatsDictionary;
};

} // namespace Game::Models
