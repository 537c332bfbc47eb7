#pragma once

#include <gmpxx.h>
#include <optional>
#include <string_view>

#include "core/events/EventBus.h"
#include "data/player/IPlayerData.h"
#include "data/records/UpgradeState.h"
#include "game/upgrades/UpgradeDataContainer.h"

namespace Game::Controllers {

// Buys upgrade levels with diamonds and new characters for the spawner button with coin, and announces both with
// OnUpgraded. It holds only its three links: every level lives in the player data, read afresh on each call, so
// levels carry over from level to level and across restarts. Created and initialised once by the game scene's
// installer, which owns it and the three services it links to for the life of the process.
//
// Queries about an id the table or the player data does not know answer false (or none); the purchases report it
// (UNKNOWN_UPGRADE / NO_UPGRADE_STATE + the id) and change nothing.
class UpgradeController {
public:
    static constexpr std::string_view NOT_INITIALIZED = "UpgradeController: Initialize was not called";
    static constexpr std::string_view UNKNOWN_UPGRADE = "UpgradeController: no upgrade data with id ";
    static constexpr std::string_view NO_UPGRADE_STATE = "UpgradeController: no upgrade state with id ";
    static constexpr std::string_view NEGATIVE_COST = "UpgradeController: a character cannot cost less than 0, got ";

    // Stores the three links, then EnsureStates, so every upgrade of the table has a state from then on.
    void Initialize(Scripts::Core::Interfaces::IPlayerData& playerData, EventSystem::EventBus& eventBus,
                    const Models::UpgradeDataContainer& upgradeDataContainer);

    // The start-up step: for every table entry, in table order, a state at level 1 unless the player data has one
    // under that id already (existing levels, the first-run level-0 entries too, are kept); then the container is
    // stored. Idempotent; the installer may run it while it builds the player data, Initialize runs it again.
    //
    // It is also where stored levels are checked, once, before anything reads them: a level below 0, or above the
    // maximum of its table entry, is damaged data. It is reported under "UpgradeStateContainer"
    // (DamagedStateReport) and stored back at its first-run level (FirstRunLevel); the other levels are kept.
    static void EnsureStates(Scripts::Core::Interfaces::IPlayerData& playerData,
                             const Models::UpgradeDataContainer& upgradeDataContainer);

    // The level a first run gives the id: 0 for the first-run entries of the player data (the UpgradeTypes names),
    // 1 for every upgrade of the table.
    static int32_t FirstRunLevel(std::string_view id);

    // The stored state under the id, or none.
    std::optional<Models::UpgradeState> GetUpgradeState(std::string_view id) const;
    // The entry has a maximum and the stored level has reached it (a level that cannot be counted higher counts
    // too). False for an entry without a maximum.
    bool IsMaxLevel(std::string_view id) const;
    // Not at the maximum level, and Diamond covers the price of the stored level.
    bool IsAffordable(std::string_view id) const;
    // When affordable: pays the price in diamonds, raises the level by one, stores the container and fires
    // OnUpgraded with the new state. Otherwise nothing, and nothing is fired.
    void Upgrade(std::string_view id);

    // Coin covers the cost.
    bool IsAffordableFloat(const mpz_class& cost) const;
    // The spawner button's purchase: when Coin covers the cost, pays it, counts one more character in SpawnerCount
    // and fires OnUpgraded with the state of `id` (the spawner's own entry) unchanged; the button answers by asking
    // for a character. Nothing is paid when `id` has no state, since no one would be told.
    void UpgradeSpawnButton(std::string_view id, const mpz_class& cost);

private:
    // The links, failing with NOT_INITIALIZED before Initialize.
    Scripts::Core::Interfaces::IPlayerData& PlayerData() const;
    const Models::UpgradeDataContainer& Table() const;

    Scripts::Core::Interfaces::IPlayerData* _playerData = nullptr;
    EventSystem::EventBus* _eventBus = nullptr;
    const Models::UpgradeDataContainer* _upgradeDataContainer = nullptr;
};

} // namespace Game::Controllers
