#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "util/json/JsonFields.h"

namespace Game::Models {

// One row of the economy table: what the level-end screen pays for one game level.
struct Earning {
    int32_t winEarningAmount = 0;
    int32_t loseEarningAmount = 0;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("winEarningAmount", &Earning::winEarningAmount),
                          Field("loseEarningAmount", &Earning::loseEarningAmount)};
    }
    bool operator==(const Earning&) const = default;
};

// The economy table asset (Data/Tables/Economy.json): level-end amounts by game level, row 0 is level 1.
// Filled by designers and only read by the code; registered in the dependency container by the game scene.
class EconomyContainer {
public:
    static constexpr std::string_view LEVEL_BELOW_TABLE = "EconomyContainer: game levels start at 1, got ";

    EconomyContainer() = default;
    explicit EconomyContainer(std::vector<Earning> rows) : _earnings(std::move(rows)) {}

    // (win amount, lose amount) of row min(level − 1, n − 1). A level below 1 is reported (LEVEL_BELOW_TABLE + the
    // level) and reads row 0. An empty list gives (0, 0) after a warning.
    std::pair<int32_t, int32_t> GetEarning(int32_t level) const { return GetEarningByLevel(level, _earnings); }
    static std::pair<int32_t, int32_t> GetEarningByLevel(int32_t level, const std::vector<Earning>& list);

    const std::vector<Earning>& Earnings() const { return _earnings; }
    // Why the asset cannot be used, or none: the lookups need a last row, so an empty list is a fault, and no
    // amount may be negative (RowFaults names the row and member).
    std::optional<std::string> FindFault() const;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("_earnings", &EconomyContainer::_earnings)};
    }

private:
    std::vector<Earning> _earnings;
};

} // namespace Game::Models
