/*
 * Describes how the area buffs of a level are laid out in the saved JSON. A container holds an
 * optional state, the state holds a list, and each entry pairs an id with its stats; every level
 * names its JSON fields through JsonFields.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "data/interfaces/IObservableModel.h"
#include "data/records/AreaBuffStats.h"
#include "util/json/JsonFields.h"

namespace Game::Scripts::Core::Models {

// One area buff of the level in progress.
struct AreaBuffInfo {
    std::string areaBuffID;
    Game::Models::AreaBuffStats areaBuffStats;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        // The JSON name is "areaBuffStat", without the final s of the member; existing saves are
        // read by it, so renaming the member must not change it.
        return std::tuple{Field("areaBuffID", &AreaBuffInfo::areaBuffID),
                          Field("areaBuffStat", &AreaBuffInfo::areaBuffStats)};
    }
    bool operator==(const AreaBuffInfo&) const = default;
};

// An empty list here is a saved state with no buffs, which differs from a container without a
// state.
struct AreaBuffState {
    std::vector<AreaBuffInfo> areaBuffStates;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("areaBuffStates", &AreaBuffState::areaBuffStates)};
    }
    bool operator==(const AreaBuffState&) const = default;
};

// The area buffs of the level in progress; no state (null) means nothing saved.
struct AreaBuffStateContainer : PlayerDataSystem::Interfaces::IObservableModel {
    std::optional<Models::AreaBuffState> AreaBuffState;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("AreaBuffState", &AreaBuffStateContainer::AreaBuffState)};
    }
};

} // namespace Game::Scripts::Core::Models
