#include "ui/game/SpawnerButton.h"

#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "data/player/IPlayerData.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/grid/IGrid.h"
#include "game/upgrades/CharacterPurchase.h"
#include "game/upgrades/SpawnerPrice.h"
#include "game/upgrades/UpgradeController.h"
#include "game/upgrades/UpgradeData.h"
#include "ui/game/ButtonClickAnimation.h"
#include "ui/game/HelperExtensions.h"

namespace Game::UI {

namespace Events = EventSystem::Events;
using EventSystem::Handler;

SpawnerButton::SpawnerButton(std::string id, ButtonClickAnimation* animation)
    : UpgradeButton(std::move(id)), animation(animation) {}

// The reset is heard for the button's whole life, not only while the game panel shows it: a level completed while
// the panel is closed (the debug key) must start the prices over too.
void SpawnerButton::Start() {
    UpgradeButton::Start();
    if (_eventBus && !_listeningToCompletion) {
        _eventBus->Subscribe<Events::OnLevelCompleted>(Handler(this, &SpawnerButton::OnLevelCompleted));
        _listeningToCompletion = true;
    }
}

void SpawnerButton::OnDestroy() {
    UpgradeButton::OnDestroy();
    if (_listeningToCompletion) {
        _eventBus->Unsubscribe<Events::OnLevelCompleted>(Handler(this, &SpawnerButton::OnLevelCompleted));
        _listeningToCompletion = false;
    }
}

void SpawnerButton::OnEnable() {
    UpgradeButton::OnEnable();
    if (_eventBus && !_listeningToSaves) {
        _eventBus->Subscribe<Events::OnSaveLevelState>(Handler(this, &SpawnerButton::OnSaveLevelState));
        _listeningToSaves = true;
    }
}

void SpawnerButton::OnDisable() {
    UpgradeButton::OnDisable();
    if (_listeningToSaves) {
        _eventBus->Unsubscribe<Events::OnSaveLevelState>(Handler(this, &SpawnerButton::OnSaveLevelState));
        _listeningToSaves = false;
    }
}

mpz_class SpawnerButton::GetCost() {
    increaseMultiplier = INCREASE_MULTIPLIER;
    if (!_upgradeData) {
        LookUpUpgradeData();
    }
    const int32_t count = _playerData ? _playerData->SpawnerCount() : 0;
    const int32_t basePrice = _upgradeData ? _upgradeData->GetCost(1) : 0;
    return mpz_class(static_cast<long>(Controllers::SpawnerPriceFor(count, basePrice)));
}

bool SpawnerButton::HasAvailableSlot() const {
    return _grid && _grid->HasAvailableSlot();
}

void SpawnerButton::GridCheck() {
    SetClickable(HasAvailableSlot() && _upgradeController && _upgradeController->IsAffordableFloat(GetCost()));
}

void SpawnerButton::OnSaveLevelState(const Events::OnSaveLevelState&) {
    GridCheck();
}

void SpawnerButton::OnCoinChanged() {
    GridCheck();
}

void SpawnerButton::UpdateUi(const Models::UpgradeState&) {
    if (Engine::UI::Text* cost = _upgradeCostText.Get()) {
        cost->SetText(HelperExtensions::FormatNumber3(GetCost()));
    }
    GridCheck();
}

void SpawnerButton::OnButtonClicked() {
    if (ButtonClickAnimation* press = animation.Get()) {
        press->PlayButtonAnimation();
    }
    // The clickable state can lag a frame behind the grid; the purchase checks the slot and the coin again.
    auto& container = DependencyInjection::DependencyContainer::Instance();
    if (!container.IsRegistered<Controllers::CharacterPurchase>()) {
        Engine::Log::Error(NO_PURCHASE);
        return;
    }
    if (!container.Resolve<Controllers::CharacterPurchase>()->Buy()) {
        GridCheck();
    }
}

void SpawnerButton::OnUpgradeHappened(const Events::OnUpgraded& obj) {
    if (!obj.UpgradeState || obj.UpgradeState->id != _id) {
        return;
    }
    UpgradeButton::OnUpgradeHappened(obj);
}

void SpawnerButton::OnLevelCompleted(const Events::OnLevelCompleted&) {
    Refresh(); // the purchase, subscribed since the scene was installed, has set the count back to 0
}

} // namespace Game::UI
