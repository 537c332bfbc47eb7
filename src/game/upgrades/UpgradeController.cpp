/*
 * Sells upgrade levels for diamonds and characters for coin, with the lasting data held in the
 * player data rather than here. Initialize stores the links and runs EnsureStates, which mends
 * damaged stored levels and adds missing states; the queries and purchases need that call first,
 * because the accessors they go through throw without it. Both purchases finish their checks
 * before the first write, then take the payment, store the new level or count, and fire OnUpgraded
 * last, so that listeners read finished data.
 */
#include "game/upgrades/UpgradeController.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/events/Events.h"
#include "data/player/PrefKeys.h"
#include "data/records/UpgradeTypes.h"
#include "engine/core/Log.h"
#include "game/grid/DamagedStateReport.h"

namespace Game::Controllers {

namespace {
using Models::UpgradeData;
using Models::UpgradeState;

constexpr int32_t INT32_LIMIT = std::numeric_limits<int32_t>::max();

bool IsAtMaxLevel(const UpgradeData& data, const UpgradeState& state) {
    // A level at the int32 limit counts as the maximum even for an entry without one, because
    // Upgrade adds 1 and that would overflow.
    if (state.level == INT32_LIMIT) {
        return true;
    }
    return data.maxLevel != UpgradeData::NO_MAX_LEVEL && state.level >= data.maxLevel;
}

// Why a stored level cannot be the id's, or none. data: the id's table entry, if any.
std::optional<std::string> LevelFault(std::string_view id, int32_t level, const UpgradeData* data) {
    int32_t highest = INT32_LIMIT;
    if (data && data->maxLevel != UpgradeData::NO_MAX_LEVEL) {
        // The first-run level has to lie inside the range, since EnsureStates resets damaged
        // levels to it; otherwise a mended level would be reported again on the next run.
        highest = std::max(data->maxLevel, UpgradeController::FirstRunLevel(id));
    }
    if (level >= 0 && level <= highest) {
        return std::nullopt;
    }
    const std::string range = highest == INT32_LIMIT ? "of 0 or more" : "from 0 to " + std::to_string(highest);
    return "an upgrade level " + range + " for upgrade \"" + std::string(id) + "\", got " + std::to_string(level);
}
} // namespace

void UpgradeController::Initialize(Scripts::Core::Interfaces::IPlayerData& playerData, EventSystem::EventBus& eventBus,
                                   const Models::UpgradeDataContainer& upgradeDataContainer) {
    _playerData = &playerData;
    _eventBus = &eventBus;
    _upgradeDataContainer = &upgradeDataContainer;
    EnsureStates(playerData, upgradeDataContainer);
}

void UpgradeController::EnsureStates(Scripts::Core::Interfaces::IPlayerData& playerData,
                                     const Models::UpgradeDataContainer& upgradeDataContainer) {
    // The ids are views into the table's own strings, so the table must stay unchanged until
    // AddMissing has used them.
    std::vector<std::string_view> ids;
    for (const UpgradeData& entry : upgradeDataContainer.UpgradeDataDictionary()) {
        ids.push_back(entry.id);
    }
    // Repairs and additions are made on this local container and reach the player data in one
    // store at the end.
    Scripts::Core::Models::UpgradeStateContainer container = playerData.UpgradeStateContainer();
    DamagedStateReport damage(Scripts::Core::Models::PrefKeys::UpgradeStateContainer);
    for (auto& [id, state] : container.UpgradeStateDictionary) {
        if (const std::optional<std::string> fault =
                LevelFault(id, state.level, upgradeDataContainer.GetUpgradeData(id))) {
            damage.Report(*fault);
            state.level = FirstRunLevel(id);
        }
    }
    container.AddMissing(ids);
    playerData.SetUpgradeStateContainer(container);
}

int32_t UpgradeController::FirstRunLevel(std::string_view id) {
    using Models::UpgradeTypes;
    const bool firstRunEntry =
        id == UpgradeTypes::MovementSpeed || id == UpgradeTypes::DigSpeed || id == UpgradeTypes::Income;
    return firstRunEntry ? 0 : 1;
}

Scripts::Core::Interfaces::IPlayerData& UpgradeController::PlayerData() const {
    if (!_playerData) {
        throw std::logic_error(std::string(NOT_INITIALIZED));
    }
    return *_playerData;
}

const Models::UpgradeDataContainer& UpgradeController::Table() const {
    if (!_upgradeDataContainer) {
        throw std::logic_error(std::string(NOT_INITIALIZED));
    }
    return *_upgradeDataContainer;
}

std::optional<UpgradeState> UpgradeController::GetUpgradeState(std::string_view id) const {
    return PlayerData().FindUpgradeState(id);
}

bool UpgradeController::IsMaxLevel(std::string_view id) const {
    const std::optional<UpgradeState> state = GetUpgradeState(id);
    const UpgradeData* data = Table().GetUpgradeData(id);
    return state && data && IsAtMaxLevel(*data, *state);
}

bool UpgradeController::IsAffordable(std::string_view id) const {
    const std::optional<UpgradeState> state = GetUpgradeState(id);
    const UpgradeData* data = Table().GetUpgradeData(id);
    // The empty price list is tested before GetCost is reached, since GetCost would log an error
    // for what is a plain query here.
    if (!state || !data || data->cost.empty() || IsAtMaxLevel(*data, *state)) {
        return false;
    }
    return PlayerData().Diamond() >= data->GetCost(state->level);
}

void UpgradeController::Upgrade(std::string_view id) {
    std::optional<UpgradeState> state = GetUpgradeState(id);
    const UpgradeData* data = Table().GetUpgradeData(id);
    if (!data) {
        Engine::Log::Warning(std::string(UNKNOWN_UPGRADE) + "\"" + std::string(id) + "\"");
        return;
    }
    if (!state) {
        Engine::Log::Warning(std::string(NO_UPGRADE_STATE) + "\"" + std::string(id) + "\"");
        return;
    }
    // Too few diamonds or a level at its maximum is an ordinary refusal, so unlike the two cases
    // above it is not logged.
    if (!IsAffordable(id)) {
        return;
    }
    Scripts::Core::Interfaces::IPlayerData& playerData = PlayerData();
    // The price belongs to the level held before the raise: going from level 2 to 3 costs cost[1],
    // so the payment must come before the increment.
    playerData.SetDiamond(playerData.Diamond() - data->GetCost(state->level));
    state->level += 1;

    Scripts::Core::Models::UpgradeStateContainer container = playerData.UpgradeStateContainer();
    container.UpgradeStateDictionary.Set(id, *state);
    playerData.SetUpgradeStateContainer(container);
    // The event points at the local state, which ends with this method; a listener that needs it
    // later has to copy it.
    _eventBus->Fire(EventSystem::Events::OnUpgraded(&*state));
}

bool UpgradeController::IsAffordableFloat(const mpz_class& cost) const {
    return PlayerData().Coin() >= cost;
}

void UpgradeController::UpgradeSpawnButton(std::string_view id, const mpz_class& cost) {
    // Subtracting a negative cost would add coin, so it is refused before the affordability test,
    // which it could pass.
    if (cost < 0) {
        Engine::Log::Warning(std::string(NEGATIVE_COST) + cost.get_str());
        return;
    }
    if (!IsAffordableFloat(cost)) {
        return;
    }
    const std::optional<UpgradeState> state = GetUpgradeState(id);
    if (!state) {
        Engine::Log::Warning(std::string(NO_UPGRADE_STATE) + "\"" + std::string(id) + "\"");
        return;
    }
    // With 500 coin and a cost of 127, coin becomes 373 and a count of 1 becomes 2. Nothing is
    // returned: CharacterPurchase::Buy learns the outcome by comparing SpawnerCount before and
    // after.
    Scripts::Core::Interfaces::IPlayerData& playerData = PlayerData();
    playerData.SetCoin(playerData.Coin() - cost);
    const int32_t spawnerCount = playerData.SpawnerCount();
    playerData.SetSpawnerCount(spawnerCount < INT32_LIMIT ? spawnerCount + 1 : spawnerCount);
    _eventBus->Fire(EventSystem::Events::OnUpgraded(&*state));
}

} // namespace Game::Controllers
