/*
 * Shows the price and level of one upgrade, found by its id, and passes clicks on to the upgrade
 * controller. Start subscribes to the balances and the bus, and OnDestroy undoes this; the click
 * listener follows OnEnable and OnDisable instead. Balance changes recheck whether the button can
 * be clicked, while upgrade and level events redraw it through UpdateUi. The injected pointers are
 * tested for null before use, so a missing service leaves its part of the work out.
 */
#include "ui/game/UpgradeButton.h"

#include "core/events/EventBus.h"
#include "data/player/IPlayerData.h"
#include "data/player/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/grid/IGrid.h"
#include "game/upgrades/UpgradeController.h"
#include "game/upgrades/UpgradeData.h"
#include "game/upgrades/UpgradeDataContainer.h"
#include "ui/game/HelperExtensions.h"
#include "ui/game/TextFormat.h"

namespace Game::UI {

namespace Events = EventSystem::Events;
using EventSystem::Handler;
using PlayerDataSystem::ChangeListener;
using Scripts::Core::Models::PrefKeys;

void UpgradeButton::DeclareInjections(DependencyInjection::InjectionList& list) {
    list.Add(&_eventBus);
    list.Add(&_playerData);
    list.Add(&_upgradeController);
    list.Add(&_upgradeDataContainer);
    list.Add(&_grid);
}

// OnEnable attaches the click listener to the button known by then and this does not move it, so
// the parts have to be set before the component is enabled.
void UpgradeButton::SetParts(const Parts& parts) {
    _button = parts.button;
    _upgradeCostText = parts.upgradeCostText;
    levelFillImage = parts.levelFillImage;
    valueText = parts.valueText;
}

void UpgradeButton::Start() {
    if (_playerData) {
        (*_playerData)[PrefKeys::Coin].Changed.Subscribe(ChangeListener(this, &UpgradeButton::HandleCoinChanged));
        (*_playerData)[PrefKeys::Diamond].Changed.Subscribe(ChangeListener(this, &UpgradeButton::HandleDiamondChanged));
    }
    if (_eventBus) {
        _eventBus->Subscribe<Events::OnUpgraded>(Handler(this, &UpgradeButton::HandleUpgraded));
        _eventBus->Subscribe<Events::OnLevelLoaded>(Handler(this, &UpgradeButton::HandleLevelLoaded));
    }
    _subscribed = true;
    LookUpUpgradeData();
    Refresh();
}

void UpgradeButton::OnEnable() {
    Engine::UI::Button* button = _button.Get();
    // An id other than 0 means the listener is already in place; a second one would ask for two
    // upgrades on one click.
    if (!button || _clickListener != 0) {
        return;
    }
    Engine::Handle<UpgradeButton> self(this);
    _clickListener = button->OnClick().AddListener([self] {
        if (UpgradeButton* upgradeButton = self.Get()) {
            upgradeButton->OnButtonClicked();
        }
    });
}

void UpgradeButton::OnDisable() {
    if (Engine::UI::Button* button = _button.Get()) {
        button->OnClick().RemoveListener(_clickListener);
    }
    _clickListener = 0;
}

// The bus subscriptions go too: the bus outlives the scene, and a handler left behind would reach a destroyed button.
void UpgradeButton::OnDestroy() {
    // The delayed refresh is ended even when Start never ran and there is nothing to unsubscribe.
    _checkUiCall.Kill();
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    if (_playerData) {
        (*_playerData)[PrefKeys::Coin].Changed.Unsubscribe(ChangeListener(this, &UpgradeButton::HandleCoinChanged));
        (*_playerData)[PrefKeys::Diamond].Changed.Unsubscribe(
            ChangeListener(this, &UpgradeButton::HandleDiamondChanged));
    }
    if (_eventBus) {
        _eventBus->Unsubscribe<Events::OnUpgraded>(Handler(this, &UpgradeButton::HandleUpgraded));
        _eventBus->Unsubscribe<Events::OnLevelLoaded>(Handler(this, &UpgradeButton::HandleLevelLoaded));
    }
}

void UpgradeButton::LookUpUpgradeData() {
    _upgradeData = _upgradeDataContainer ? _upgradeDataContainer->GetUpgradeData(_id) : nullptr;
}

std::optional<Models::UpgradeState> UpgradeButton::CurrentState() const {
    return _upgradeController ? _upgradeController->GetUpgradeState(_id) : std::nullopt;
}

void UpgradeButton::Refresh() {
    if (const std::optional<Models::UpgradeState> state = CurrentState()) {
        UpdateUi(*state);
    } else {
        SetClickable(false);
    }
}

void UpgradeButton::HandleLevelLoaded(const Events::OnLevelLoaded&) {
    // Reads the table entry anew, since UpdateUi looks it up only when the pointer is null and
    // would keep the old one.
    LookUpUpgradeData();
    Refresh();
}

void UpgradeButton::SetClickable(bool clickable) {
    if (Engine::UI::Button* button = _button.Get()) {
        button->SetInteractable(clickable);
    }
}

bool UpgradeButton::CheckUpgrade() const {
    return _upgradeController && _upgradeController->IsAffordable(_id);
}

void UpgradeButton::OnCoinChanged() {
    SetClickable(CheckUpgrade());
}

void UpgradeButton::OnDiamondChanged() {
    SetClickable(CheckUpgrade());
    if (_eventBus) {
        _eventBus->Fire(Events::OnCoinCollected());
    }
}

void UpgradeButton::OnUpgradeHappened(const Events::OnUpgraded& obj) {
    // Upgrades of other ids arrive here too and are ignored.
    if (obj.UpgradeState && obj.UpgradeState->id == _id) {
        UpdateUi(*obj.UpgradeState);
    }
}

void UpgradeButton::CheckUI() {
    // The state is copied into the call, so the price drawn later is that of the level read now.
    // Killing the earlier call first leaves one refresh pending, however often this runs.
    const std::optional<Models::UpgradeState> state = CurrentState();
    _checkUiCall.Kill();
    Engine::Handle<UpgradeButton> self(this);
    _checkUiCall = GetWorld().GetSystem<Engine::TweenManager>().DelayedCall(CHECK_UI_DELAY, [self, state] {
        UpgradeButton* button = self.Get();
        if (!button) {
            return;
        }
        if (!button->_upgradeData) {
            button->LookUpUpgradeData();
        }
        if (state) {
            button->UpdateUi(*state);
        } else {
            button->SetClickable(false);
        }
    });
    // Unscaled time lets the refresh run while the game time is stopped.
    _checkUiCall.SetUnscaledTime().SetTarget(this);
}

void UpgradeButton::UpdateUi(const Models::UpgradeState& upgradeState) {
    if (!_upgradeData) {
        LookUpUpgradeData();
    }
    const bool isMaxLevel = _upgradeController && _upgradeController->IsMaxLevel(upgradeState.id);
    if (Engine::UI::Text* cost = _upgradeCostText.Get()) {
        if (isMaxLevel) {
            cost->SetText(std::string(MAX_TEXT));
        } else {
            // Without a table entry the price shown is 0.
            const int32_t price = _upgradeData ? _upgradeData->GetCost(upgradeState.level) : 0;
            cost->SetText(HelperExtensions::FormatNumber(price) + std::string(PRICE_SPRITE));
        }
    }
    SetClickable(CheckUpgrade() && !isMaxLevel);
    if (_id == SPAWNER_UPGRADE_ID) {
        return;
    }
    // The level is read again because the state passed in may be older, as after the delay of
    // CheckUI; that state serves only when the controller has none.
    const std::optional<Models::UpgradeState> current = CurrentState();
    const int32_t level = current ? current->level : upgradeState.level;
    // Level 1 is the empty bar; level 3 gives (3 - 1) * 0.2 = 0.4, shown as 40 percent.
    const float fill = static_cast<float>(level - 1) * FILL_PER_LEVEL;
    if (Engine::UI::Image* image = levelFillImage.Get()) {
        image->SetFillAmount(fill);
    }
    if (Engine::UI::Text* value = valueText.Get()) {
        value->SetText(FormatText(LEVEL_FORMAT, HelperExtensions::FormatGeneral(fill * 100)));
    }
}

// Draws nothing itself; the new price appears when an OnUpgraded with this id reaches
// OnUpgradeHappened.
void UpgradeButton::OnButtonClicked() {
    if (_upgradeController) {
        _upgradeController->Upgrade(_id);
    }
}

} // namespace Game::UI
