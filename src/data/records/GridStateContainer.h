#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "data/interfaces/IObservableModel.h"
#include "util/json/JsonFields.h"

namespace Game::Scripts::Core::Models {

// What stands on a grid slot: the grid item's id (characters report 0) and the character's level.
struct GridInfo {
    int32_t id = 0;
    int32_t level = 0;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("id", &GridInfo::id), Field("level", &GridInfo::level)};
    }
    bool operator==(const GridInfo&) const = default;
};

// One occupied grid slot.
struct SlotState {
    std::string slotId;
    GridInfo gridInfo;
    bool isLaneGrid = false; // the slot is a lane's own slot

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("id", &SlotState::slotId), Field("cInfo", &SlotState::gridInfo),
                          Field("isLaneGrid", &SlotState::isLaneGrid)};
    }
    bool operator==(const SlotState&) const = default;
};

struct GridState {
    std::vector<SlotState> slotStates;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("slotStates", &GridState::slotStates)};
    }
    bool operator==(const GridState&) const = default;
};

// The merge grid of the level in progress; no state (null) means nothing saved.
struct GridStateContainer : PlayerDataSystem::Interfaces::IObservableModel {
    std::optional<Models::GridState> GridState;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("GridState", &GridStateContainer::GridState)};
    }
};

} // namespace Game::Scripts::Core::Models
