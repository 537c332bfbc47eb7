#include "ui/game/SpawnerButton.h"

#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "data/BigInt.h"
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

Controllers::CharacterPurchase* SpawnerButton::Purchase() const {
    auto& container = DependencyInjection::DependencyContainer::Instance();
    return container.IsRegistered<Controllers::CharacterPurchase>()
               ? container.Resolve<Controllers::CharacterPurchase>()
               : nullptr;
}

// The price and the clickable state are the purchase's own, so the button never disagrees with what a press does.
mpz_class SpawnerButton::GetCost() {
    increaseMultiplier = INCREASE_MULTIPLIER;
    const Controllers::CharacterPurchase* purchase = Purchase();
    return PlayerDataSystem::FromInt64(purchase ? purchase->Price() : 0);
}

void SpawnerButton::GridCheck() {
    const Controllers::CharacterPurchase* purchase = Purchase();
    SetClickable(purchase && purchase->CanBuy());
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
    Controllers::CharacterPurchase* purchase = Purchase();
    if (!purchase) {
        Engine::Log::Error(NO_PURCHASE);
        return;
    }
    if (!purchase->Buy()) {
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
