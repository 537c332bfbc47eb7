#include "game/upgrades/CharacterPurchase.h"

#include <gmpxx.h>

#include <string>

#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "data/BigInt.h"
#include "data/player/IPlayerData.h"
#include "game/grid/IGrid.h"
#include "game/upgrades/SpawnerPrice.h"
#include "game/upgrades/UpgradeController.h"
#include "game/upgrades/UpgradeData.h"
#include "game/upgrades/UpgradeDataContainer.h"
#include "services/analytics/IAnalyticsManager.h"

namespace Game::Controllers {

namespace Events = EventSystem::Events;
using EventSystem::Handler;

CharacterPurchase::CharacterPurchase(Scripts::Core::Interfaces::IPlayerData& playerData,
                                     EventSystem::EventBus& eventBus, UpgradeController& upgradeController,
                                     const Models::UpgradeDataContainer& upgradeDataContainer, IGrid& grid)
    : _playerData(playerData), _eventBus(eventBus), _upgradeController(upgradeController),
      _upgradeDataContainer(upgradeDataContainer), _grid(grid) {
    _eventBus.Subscribe<Events::OnLevelCompleted>(Handler(this, &CharacterPurchase::OnLevelCompleted));
    _eventBus.Subscribe<Events::OnPrepareLevel>(Handler(this, &CharacterPurchase::OnPrepareLevel));
}

CharacterPurchase::~CharacterPurchase() {
    _eventBus.Unsubscribe<Events::OnLevelCompleted>(Handler(this, &CharacterPurchase::OnLevelCompleted));
    _eventBus.Unsubscribe<Events::OnPrepareLevel>(Handler(this, &CharacterPurchase::OnPrepareLevel));
}

int64_t CharacterPurchase::Price() const {
    const Models::UpgradeData* spawner = _upgradeDataContainer.GetUpgradeData(SPAWNER_UPGRADE_ID);
    const int32_t base = spawner ? spawner->GetCost(1) : 0;
    return SpawnerPriceFor(_playerData.SpawnerCount(), base);
}

bool CharacterPurchase::CanBuy() const {
    return !_levelEnded && _grid.HasAvailableSlot() &&
           _upgradeController.IsAffordableFloat(PlayerDataSystem::FromInt64(Price()));
}

bool CharacterPurchase::Buy() {
    if (!CanBuy()) {
        return false;
    }
    const int32_t bought = _playerData.SpawnerCount();
    _upgradeController.UpgradeSpawnButton(SPAWNER_UPGRADE_ID, PlayerDataSystem::FromInt64(Price()));
    if (_playerData.SpawnerCount() == bought) {
        return false; // refused; the upgrade controller said why
    }
    _eventBus.Fire(Events::OnAddButtonClicked());
    // The coin is already stored; the character is saved with it, so leaving the game now loses neither.
    _eventBus.Fire(Events::OnSaveLevelState());
    auto& container = DependencyInjection::DependencyContainer::Instance();
    if (container.IsRegistered<AnalyticSystem::IAnalyticsManager>()) {
        container.Resolve<AnalyticSystem::IAnalyticsManager>()->SendSpawnedEvent(_playerData.Level());
    }
    return true;
}

void CharacterPurchase::OnLevelCompleted(const Events::OnLevelCompleted&) {
    _playerData.SetSpawnerCount(0);
    // A character bought now would go with the finished level, and the next level's first purchase would no longer
    // be free: with no coin and no miner, that level could never be played.
    _levelEnded = true;
}

void CharacterPurchase::OnPrepareLevel(const Events::OnPrepareLevel&) {
    _levelEnded = false;
}

} // namespace Game::Controllers
