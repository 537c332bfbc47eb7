#pragma once

#include <cstdint>
#include <tuple>

#include "util/json/JsonFields.h"

namespace Game::Models {

// An area buff's kind (its effect type), its bonus in percent, and whether it has switched on.
struct AreaBuffStats {
    int32_t Type = 0;
    float IncreaseAmount = 0;
    bool IsActive = false;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("Type", &AreaBuffStats::Type), Field("IncreaseAmount", &AreaBuffStats::IncreaseAmount),
                          Field("IsActive", &AreaBuffStats::IsActive)};
    }
    bool operator==(const AreaBuffStats&) const = default;
};

} // namespace Game::Models
