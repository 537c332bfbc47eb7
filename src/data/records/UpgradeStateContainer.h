#pragma once

#include <span>
#include <string_view>
#include <tuple>

#include "data/interfaces/IObservableModel.h"
#include "data/records/UpgradeState.h"
#include "util/OrderedDictionary.h"
#include "util/json/JsonFields.h"

namespace Game::Scripts::Core::Models {

// The upgrade levels, kept across levels: upgrade id to state, written as a JSON object keyed by the id in the
// order the entries were added.
struct UpgradeStateContainer : PlayerDataSystem::Interfaces::IObservableModel {
    Nobbin::Utilities::OrderedDictionary<Game::Models::UpgradeState> UpgradeStateDictionary;

    // The entry under the id, or none; valid until the dictionary changes.
    Game::Models::UpgradeState* GetUpgradeState(std::string_view id) { return UpgradeStateDictionary.Find(id); }
    const Game::Models::UpgradeState* GetUpgradeState(std::string_view id) const {
        return UpgradeStateDictionary.Find(id);
    }
    // Adds a state at level 1 for each id that has none, in the order given; existing entries keep their level.
    // True when anything was added.
    bool AddMissing(std::span<const std::string_view> ids);

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("UpgradeStateDictionary", &UpgradeStateContainer::UpgradeStateDictionary)};
    }
};

} // namespace Game::Scripts::Core::Models
