#pragma once

#include <cstdint>
#include <gmpxx.h>
#include <optional>
#include <string_view>

#include "data/DateTime.h"
#include "data/interfaces/IBasePlayerData.h"
#include "data/records/AreaBuffStateContainer.h"
#include "data/records/BreakableStateContainer.h"
#include "data/records/GridStateContainer.h"
#include "data/records/LevelAnalyticsData.h"
#include "data/records/UpgradeStateContainer.h"
#include "data/utils/ListJsonCache.h"

namespace Game::Scripts::Core::Interfaces {

// The game's player data as the rest of the game sees it. Each property reads or writes one preference key on every
// call (Models::PrefKeys); nothing answers but what the key holds. The containers and the analytics record come back as
// new objects made from the stored JSON: a change is kept only by assigning the object back, which stores the whole
// JSON again. Listeners subscribe to a key's stat through the indexer: playerData[PrefKeys::Coin].Changed.
class IPlayerData : public virtual PlayerDataSystem::Interfaces::IBasePlayerData {
public:
    virtual int32_t Level() const = 0;
    virtual void SetLevel(int32_t value) = 0;
    virtual mpz_class Coin() const = 0;
    virtual void SetCoin(const mpz_class& value) = 0;
    virtual mpz_class Diamond() const = 0;
    virtual void SetDiamond(const mpz_class& value) = 0;
    virtual PlayerDataSystem::TimeSpan TimeSpent() const = 0;
    virtual void SetTimeSpent(PlayerDataSystem::TimeSpan value) = 0;
    virtual bool SoundEnabled() const = 0;
    virtual void SetSoundEnabled(bool value) = 0;
    virtual bool HapticEnabled() const = 0;
    virtual void SetHapticEnabled(bool value) = 0;
    virtual int32_t SpawnerCount() const = 0;
    virtual void SetSpawnerCount(int32_t value) = 0;
    virtual Models::GridStateContainer GridStateContainer() const = 0;
    virtual void SetGridStateContainer(const Models::GridStateContainer& value) = 0;
    virtual Models::BreakableStateContainer BreakableStateContainer() const = 0;
    virtual void SetBreakableStateContainer(const Models::BreakableStateContainer& value) = 0;
    virtual Models::UpgradeStateContainer UpgradeStateContainer() const = 0;
    virtual void SetUpgradeStateContainer(const Models::UpgradeStateContainer& value) = 0;
    // The state under one id of the stored upgrade container, or none: what UpgradeStateContainer() holds under it.
    virtual std::optional<Game::Models::UpgradeState> FindUpgradeState(std::string_view id) const {
        const Models::UpgradeStateContainer container = UpgradeStateContainer();
        const Game::Models::UpgradeState* state = container.GetUpgradeState(id);
        return state ? std::optional(*state) : std::nullopt;
    }
    virtual int32_t TutorialStep() const = 0;
    virtual void SetTutorialStep(int32_t value) = 0;
    virtual Models::AreaBuffStateContainer AreaBuffStateContainer() const = 0;
    virtual void SetAreaBuffStateContainer(const Models::AreaBuffStateContainer& value) = 0;
    virtual ::LevelAnalyticsData LevelAnalyticsData() const = 0;
    virtual void SetLevelAnalyticsData(const ::LevelAnalyticsData& value) = 0;

    // The level in progress's grid, stones and area buffs, stored as reading their container, setting its state and
    // assigning it back stores them: the level controller's save after every hit, drop and purchase.
    virtual void SaveGridState(const Models::GridState& state) {
        Models::GridStateContainer container = GridStateContainer();
        container.GridState = state;
        SetGridStateContainer(container);
    }
    virtual void SaveBreakableState(const Models::BreakableState& state) {
        Models::BreakableStateContainer container = BreakableStateContainer();
        container.BreakableState = state;
        SetBreakableStateContainer(container);
    }
    // SaveBreakableState for stones reported with the places that changed since the report before.
    virtual void SaveBreakableChanges(const PlayerDataSystem::Utils::ListChanges<Models::BreakableInfo>& changes) {
        SaveBreakableState(Models::BreakableState{changes.records});
    }
    virtual void SaveAreaBuffState(const Models::AreaBuffState& state) {
        Models::AreaBuffStateContainer container = AreaBuffStateContainer();
        container.AreaBuffState = state;
        SetAreaBuffStateContainer(container);
    }
};

} // namespace Game::Scripts::Core::Interfaces
