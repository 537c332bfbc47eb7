#pragma once

#include <cstdint>
#include <tuple>

#include "util/json/JsonFields.h"

namespace Game::Models {

// A stone's stats: its look index (the level shown is Level + 1), health now and at the start, and the money one
// unit of damage earns. Also the row of the breakable table.
struct BreakableStats {
    int32_t Level = 0;
    float Health = 0;
    float EconomicValue = 0;
    float DefaultHealth = 0;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("Level", &BreakableStats::Level), Field("Health", &BreakableStats::Health),
                          Field("EconomicValue", &BreakableStats::EconomicValue),
                          Field("DefaultHealth", &BreakableStats::DefaultHealth)};
    }
    bool operator==(const BreakableStats&) const = default;
};

} // namespace Game::Models
