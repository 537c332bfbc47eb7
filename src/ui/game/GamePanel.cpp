/*
 * Runs the in-level screen's upgrade controls: when the upgrade button appears, when its marker
 * shows, and the opening and closing of the upgrade panel. Opening resolves the services, prepares
 * the child panels and subscribes to collected coins and, if the tutorial is not far enough, to
 * its step. Closing or disabling undoes the subscriptions, with a flag for each so that neither is
 * made or dropped twice. The click listeners live longer, from SetParts to destruction.
 */
#include "ui/game/GamePanel.h"

#include "core/di/DependencyContainer.h"
#include "core/di/IInjectable.h"
#include "core/events/EventBus.h"
#include "data/player/IPlayerData.h"
#include "data/player/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/upgrades/UpgradeController.h"
#include "ui/game/AreaBuffPanel.h"
#include "ui/game/SettingsPanel.h"
#include "ui/game/UpgradeButton.h"

namespace Game::UI {

namespace Events = EventSystem::Events;
using EventSystem::Handler;
using PlayerDataSystem::ChangeListener;
using Scripts::Core::Models::PrefKeys;

namespace {

void SetActive(const Engine::Handle<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* found = object.Get()) {
        found->SetActive(active);
    }
}

} // namespace

void GamePanel::DeclareInjections(DependencyInjection::InjectionList& list) {
    list.Add(&_eventBus);
    list.Add(&_playerData);
    list.Add(&_upgradeController);
}

void GamePanel::ResolveServices() {
    if (_servicesResolved) {
        return;
    }
    // Set before the lookup, so a service that is absent at the first opening is not searched for
    // again at later ones.
    _servicesResolved = true;
    DependencyInjection::InjectMissingFields(*this, DependencyInjection::DependencyContainer::Instance());
}

// Can be called again: the listeners on the earlier buttons are removed first, while the old
// handles still lead to them. A missing button gets listener id 0.
void GamePanel::SetParts(const Parts& parts) {
    if (Engine::UI::Button* old = upgradeButton.Get()) {
        old->OnClick().RemoveListener(_upgradeClickListener);
    }
    if (Engine::UI::Button* old = backButton.Get()) {
        old->OnClick().RemoveListener(_backClickListener);
    }
    upgradePanel = parts.upgradePanel;
    upgradeIndicator = parts.upgradeIndicator;
    incomeButton = parts.incomeButton;
    digSpeedButton = parts.digSpeedButton;
    moveSpeedButton = parts.moveSpeedButton;
    upgradeButton = parts.upgradeButton;
    backButton = parts.backButton;
    settingsPanel = parts.settingsPanel;
    areaBuffPanel = parts.areaBuffPanel;
    Engine::Handle<GamePanel> self(this);
    _upgradeClickListener = parts.upgradeButton ? parts.upgradeButton->OnClick().AddListener([self] {
        if (GamePanel* panel = self.Get()) {
            panel->UpgradeButtonClicked();
        }
    })
                                                : 0;
    _backClickListener = parts.backButton ? parts.backButton->OnClick().AddListener([self] {
        if (GamePanel* panel = self.Get()) {
            panel->BackButtonClicked();
        }
    })
                                          : 0;
}

void GamePanel::OnOpened() {
    Panel::OnOpened();
    ResolveServices();
    if (AreaBuffPanel* buffs = areaBuffPanel.Get()) {
        buffs->Initialize(_eventBus, _playerData);
    }
    if (SettingsPanel* settings = settingsPanel.Get()) {
        settings->Initialize();
    }
    SetActive(upgradePanel, false);

    // The flag keeps a second opening without a close between from subscribing twice, which would
    // run the handler twice per event.
    if (_eventBus && !_hearsCoinCollected) {
        _eventBus->Subscribe<Events::OnCoinCollected>(Handler(this, &GamePanel::OnCoinCollected));
        _hearsCoinCollected = true;
    }
    CheckAffordability();

    Engine::GameObject* button = upgradeButton ? &upgradeButton->GetGameObject() : nullptr;
    // Step 5 shows the button at once and needs no watching; step 4 or lower hides it and waits
    // for the step to change. Without player data the button stays hidden and nothing is watched.
    if (_playerData && _playerData->TutorialStep() > LAST_TUTORIAL_STEP_WITHOUT_UPGRADES) {
        if (button) {
            button->SetActive(true);
        }
        return;
    }
    if (button) {
        button->SetActive(false);
    }
    if (_playerData && !isListening) {
        (*_playerData)[PrefKeys::TutorialStep].Changed.Subscribe(
            ChangeListener(this, &GamePanel::OnTutorialStepChanged));
        isListening = true;
    }
}

void GamePanel::OnClosed() {
    Panel::OnClosed();
    StopListening();
}

// Closing and then disabling runs StopListening twice; the flags make the second run do nothing.
void GamePanel::OnDisable() {
    StopListening();
}

void GamePanel::OnDestroy() {
    if (Engine::UI::Button* button = upgradeButton.Get()) {
        button->OnClick().RemoveListener(_upgradeClickListener);
    }
    if (Engine::UI::Button* button = backButton.Get()) {
        button->OnClick().RemoveListener(_backClickListener);
    }
}

void GamePanel::StopListening() {
    if (_hearsCoinCollected) {
        // The bus needs no null test, since the flag is set only after a subscription through it.
        _eventBus->Unsubscribe<Events::OnCoinCollected>(Handler(this, &GamePanel::OnCoinCollected));
        _hearsCoinCollected = false;
    }
    StopWatchingTutorial();
}

void GamePanel::StopWatchingTutorial() {
    if (isListening && _playerData) {
        (*_playerData)[PrefKeys::TutorialStep].Changed.Unsubscribe(
            ChangeListener(this, &GamePanel::OnTutorialStepChanged));
    }
    isListening = false;
}

void GamePanel::OnTutorialStepChanged() {
    // Steps up to 4 leave the subscription in place, so the next change is heard as well.
    if (!_playerData || _playerData->TutorialStep() <= LAST_TUTORIAL_STEP_WITHOUT_UPGRADES) {
        return;
    }
    if (Engine::UI::Button* button = upgradeButton.Get()) {
        button->GetGameObject().SetActive(true);
    }
    // Once the button is shown there is nothing left to wait for during this opening.
    StopWatchingTutorial();
}

void GamePanel::OnCoinCollected(const Events::OnCoinCollected&) {
    CheckAffordability();
}

// Runs at opening and after OnCoinCollected. One affordable upgrade is enough, so the search stops
// at the first; without an upgrade controller the marker is hidden.
void GamePanel::CheckAffordability() {
    bool affordable = false;
    if (_upgradeController) {
        for (const auto& button : {incomeButton, digSpeedButton, moveSpeedButton}) {
            if (const UpgradeButton* found = button.Get(); found && _upgradeController->IsAffordable(found->GetId())) {
                affordable = true;
                break;
            }
        }
    }
    SetActive(upgradeIndicator, affordable);
}

void GamePanel::UpgradeButtonClicked() {
    // The panel is made active before the event, so listeners find it shown; the upgrade buttons
    // refresh after both.
    SetActive(upgradePanel, true);
    if (_eventBus) {
        _eventBus->Fire(Events::OnUpgradePanelShown());
    }
    for (const auto& button : {incomeButton, digSpeedButton, moveSpeedButton}) {
        if (UpgradeButton* found = button.Get()) {
            found->CheckUI();
        }
    }
}

void GamePanel::BackButtonClicked() {
    if (_eventBus) {
        // Fired while the panel is still active, the reverse of the order used for showing it.
        _eventBus->Fire(Events::OnUpgradePanelHidden());
    }
    SetActive(upgradePanel, false);
}

} // namespace Game::UI
