#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "util/json/JsonFields.h"

namespace Game::Models {

// The level bought of one upgrade, kept across levels.
struct UpgradeState {
    std::string id;
    int32_t level = 0;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("id", &UpgradeState::id), Field("l", &UpgradeState::level)};
    }
    bool operator==(const UpgradeState&) const = default;
};

} // namespace Game::Models
