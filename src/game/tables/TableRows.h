#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "util/ListExtensions.h"

namespace Game::Models {

// The lookup rule of the 0-based tables (stone kinds, area-buff kinds): row `index` while the table has it, else the
// last row. An index below 0 is reported (belowTableMessage + the value) and reads row 0.
template <typename Row>
Row ZeroBasedRow(int32_t index, const std::vector<Row>& rows, std::string_view belowTableMessage) {
    if (index < 0 && !rows.empty()) {
        Engine::Log::Warning(std::string(belowTableMessage) + std::to_string(index));
        return rows.front();
    }
    if (index >= 0 && static_cast<size_t>(index) < rows.size()) {
        return rows[static_cast<size_t>(index)];
    }
    return Utilities::ListExtensions::LastElement(rows);
}

// The first value of a table row that the game cannot use, named by its place as the JSON reader names places
// ("_earnings[4].winEarningAmount"): a float that is not a finite number (a null in the file reads as NaN) or breaks
// the rule, an integer that breaks the rule. The checks are chained; the first fault found is kept.
//   "_characterStatDictionary.characterStatsList[3].Damage is 0; it must be a finite number above 0"
//   "_earnings[4].loseEarningAmount is -1; it must be 0 or more"
class RowFaults {
public:
    explicit RowFaults(std::string row) : _row(std::move(row)) {}

    RowFaults& Positive(std::string_view member, float value);
    RowFaults& Positive(std::string_view member, int32_t value);
    RowFaults& NotNegative(std::string_view member, float value);
    RowFaults& NotNegative(std::string_view member, int32_t value);

    std::optional<std::string> Fault() && { return std::move(_fault); }

private:
    void Fail(std::string_view member, const std::string& value, std::string_view rule);

    std::string _row;
    std::optional<std::string> _fault;
};

// The first fault among rows, each checked by check(RowFaults&, row); place names the list ("_earnings").
template <typename Row, typename Check>
std::optional<std::string> FindRowFault(std::string_view place, const std::vector<Row>& rows, Check check) {
    for (size_t i = 0; i < rows.size(); ++i) {
        RowFaults faults(std::string(place) + "[" + std::to_string(i) + "]");
        check(faults, rows[i]);
        if (std::optional<std::string> fault = std::move(faults).Fault()) {
            return fault;
        }
    }
    return std::nullopt;
}

} // namespace Game::Models
