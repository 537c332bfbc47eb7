/*
 * Runs the end-of-level screen in two steps. Open checks the parameters, fills in the view and
 * blocks the button until a delayed call frees it; the press then raises the player's level,
 * reports it and fires OnReturnToMain. Widgets are held by handles and services by plain pointers;
 * either may be null and is tested before use, so the panel also opens with parts left out.
 */
#include "ui/game/LevelEndPanel.h"

#include <stdexcept>
#include <string>

#include "core/di/DependencyContainer.h"
#include "core/di/IInjectable.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "data/player/IPlayerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/analytics/IAnalyticsManager.h"
#include "ui/game/TextFormat.h"

namespace Game::UI {

void LevelEndPanel::DeclareInjections(DependencyInjection::InjectionList& list) {
    list.Add(&_playerData);
    list.Add(&_eventBus);
}

void LevelEndPanel::ResolveServices() {
    if (_servicesResolved) {
        return;
    }
    // Set before the lookup, so later calls return at once even if a service was not found.
    _servicesResolved = true;
    DependencyInjection::InjectMissingFields(*this, DependencyInjection::DependencyContainer::Instance());
}

void LevelEndPanel::SetParts(const Parts& parts) {
    _successPanel = parts.successPanel;
    _failPanel = parts.failPanel;
    _levelText = parts.levelText;
    // Taking the listener off the earlier button first means that wiring the same button twice
    // still raises the level once per press.
    if (Engine::UI::Button* old = levelEndButton.Get()) {
        old->OnClick().RemoveListener(_clickListener);
    }
    levelEndButton = parts.levelEndButton;
    _clickListener = 0;
    if (parts.levelEndButton) {
        Engine::Handle<LevelEndPanel> self(this);
        _clickListener = parts.levelEndButton->OnClick().AddListener([self] {
            if (LevelEndPanel* panel = self.Get()) {
                panel->OnLevelCompleteButtonClicked();
            }
        });
    }
}

void LevelEndPanel::Open(const Quill::Navigation::ViewParamsPtr& viewParams) {
    // The cast gives null for a null pointer as well as for another parameter type, so one test
    // covers both, before any member changes.
    auto levelEndParams = std::dynamic_pointer_cast<const LevelEndParams>(viewParams);
    if (!levelEndParams) {
        throw std::invalid_argument(std::string(PARAMS_ERROR));
    }
    ResolveServices();
    _levelEndParams = std::move(levelEndParams);
    Panel::Open(viewParams);

    const bool isSuccess = _levelEndParams->IsSuccess();
    if (Engine::GameObject* success = _successPanel.Get()) {
        success->SetActive(isSuccess);
    }
    if (Engine::GameObject* fail = _failPanel.Get()) {
        fail->SetActive(!isSuccess);
    }
    if (Engine::UI::Text* label = _levelText.Get(); label && _playerData) {
        // This is still the level just played, because the panel raises it only at the press.
        const std::string level = std::to_string(_playerData->Level());
        label->SetText(FormatText(isSuccess ? LEVEL_SUCCESS_FORMAT : LEVEL_FAIL_FORMAT, level));
    }

    Engine::UI::Button* button = levelEndButton.Get();
    if (!button) {
        return;
    }
    button->SetInteractable(false);
    // A second opening within the first one's delay gets a full second of its own.
    _unblockCall.Kill();
    Engine::Handle<Engine::UI::Button> target(button);
    _unblockCall = GetWorld().GetSystem<Engine::TweenManager>().DelayedCall(BUTTON_DELAY, [target] {
        if (Engine::UI::Button* unblocked = target.Get()) {
            unblocked->SetInteractable(true);
        }
    });
    // Unscaled time lets the second run out even while the game's time scale is zero.
    _unblockCall.SetUnscaledTime(true).SetTarget(this);
}

void LevelEndPanel::OnLevelCompleteButtonClicked() {
    if (Engine::UI::Button* button = levelEndButton.Get()) {
        button->SetInteractable(false);
    }
    ResolveServices();
    if (!_playerData) {
        return;
    }
    _playerData->SetLevel(_playerData->Level() + 1);
    // DeclareInjections does not list analytics, so it is looked up here.
    if (!_analyticsManager) {
        _analyticsManager =
            DependencyInjection::DependencyContainer::Instance().Resolve<AnalyticSystem::IAnalyticsManager>();
    }
    if (_analyticsManager) {
        // The level has gone up by now, so one is taken off: leaving level 4 sets 5 and reports 4.
        _analyticsManager->SendNextLevelUIButtonPressedEvent(_playerData->Level() - 1);
    }
    if (_eventBus) {
        // Fired last, so listeners already find the new level in the player data.
        _eventBus->Fire(EventSystem::Events::OnReturnToMain());
    }
}

void LevelEndPanel::OnDestroy() {
    // The button may outlive the panel, so its listener is removed here.
    if (Engine::UI::Button* button = levelEndButton.Get()) {
        button->OnClick().RemoveListener(_clickListener);
    }
}

} // namespace Game::UI
