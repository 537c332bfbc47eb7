/*
 * Describes how the stones of a level are laid out in the saved JSON. A container holds an
 * optional state, the state holds a list, and each entry joins a stone's id, its stats and its
 * diamond flag; JsonFields ties the members to their JSON names.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "data/interfaces/IObservableModel.h"
#include "data/records/BreakableStats.h"
#include "util/json/JsonFields.h"

namespace Game::Scripts::Core::Models {

// One stone of the level in progress.
struct BreakableInfo {
    std::string stoneId;
    Game::Models::BreakableStats breakableStats;
    bool hasHardCurrency = false; // the stone carries diamonds

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        // Two JSON names differ from their members: breakableStats is stored as "stoneStat" and
        // hasHardCurrency as "stoneHasHardCurrency". Existing saves are read by these names, so
        // they must stay when a member is renamed.
        return std::tuple{Field("stoneId", &BreakableInfo::stoneId), Field("stoneStat", &BreakableInfo::breakableStats),
                          Field("stoneHasHardCurrency", &BreakableInfo::hasHardCurrency)};
    }
    bool operator==(const BreakableInfo&) const = default;
};

// An empty list is a saved state with no stones, which differs from a container without a state.
struct BreakableState {
    std::vector<BreakableInfo> breakableStates;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("breakableStates", &BreakableState::breakableStates)};
    }
    bool operator==(const BreakableState&) const = default;
};

// The stones of the level in progress; no state (null) means nothing saved.
struct BreakableStateContainer : PlayerDataSystem::Interfaces::IObservableModel {
    std::optional<Models::BreakableState> BreakableState;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("BreakableState", &BreakableStateContainer::BreakableState)};
    }
};

} // namespace Game::Scripts::Core::Models
