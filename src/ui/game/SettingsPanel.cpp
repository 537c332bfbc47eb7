/*
 * Runs a settings button that opens and closes an extra panel, and hides that button early in the
 * tutorial. SetParts wires the click, and Initialize resolves the services, decides whether the
 * button shows and resets everything to closed. While the button is hidden, a subscription to the
 * tutorial step waits to reveal it; it ends when the step is passed or the component is disabled.
 */
#include "ui/game/SettingsPanel.h"

#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "data/player/IPlayerData.h"
#include "data/player/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Game::UI {

using PlayerDataSystem::ChangeListener;
using Scripts::Core::Models::PrefKeys;

void SettingsPanel::DeclareInjections(DependencyInjection::InjectionList& list) {
    list.Add(&_playerData);
    list.Add(&_eventBus);
}

void SettingsPanel::SetParts(const Parts& parts) {
    // The listener belongs to the old button, so it must come off before the handle and the id are
    // overwritten; afterwards nothing could find it.
    if (Engine::UI::Button* old = settingsButton.Get()) {
        old->OnClick().RemoveListener(_clickListener);
    }
    extendedSettingsPanel = parts.extendedSettingsPanel;
    settingsButton = parts.settingsButton;
    _settingsIcon = parts.settingsIcon;
    settingsImage = parts.settingsImage;
    settingsPressedImage = parts.settingsPressedImage;
    _clickListener = 0;
    if (parts.settingsButton) {
        Engine::Handle<SettingsPanel> self(this);
        _clickListener = parts.settingsButton->OnClick().AddListener([self] {
            if (SettingsPanel* panel = self.Get()) {
                panel->OnSettingsButtonClick();
            }
        });
    }
}

void SettingsPanel::Initialize() {
    auto& container = DependencyInjection::DependencyContainer::Instance();
    if (!_playerData) {
        _playerData = container.Resolve<Scripts::Core::Interfaces::IPlayerData>();
    }
    if (!_eventBus) {
        _eventBus = container.Resolve<EventSystem::EventBus>();
    }
    Engine::UI::Button* button = settingsButton.Get();
    // Step 4 still hides the button and step 5 shows it. Without player data it stays hidden, and
    // there is no step to watch.
    const bool shown = _playerData && _playerData->TutorialStep() > LAST_TUTORIAL_STEP_WITHOUT_SETTINGS;
    if (button) {
        button->GetGameObject().SetActive(shown);
    }
    // Initialize can run again while the button is still hidden; the flag keeps it from
    // subscribing twice.
    if (!shown && _playerData && !isListening) {
        (*_playerData)[PrefKeys::TutorialStep].Changed.Subscribe(
            ChangeListener(this, &SettingsPanel::OnTutorialStepChanged));
        isListening = true;
    }
    isSettingsActive = false;
    if (Engine::GameObject* extended = extendedSettingsPanel.Get()) {
        extended->SetActive(false);
    }
    if (Engine::UI::Image* icon = _settingsIcon.Get()) {
        icon->SetSprite(settingsImage);
    }
}

void SettingsPanel::OnTutorialStepChanged() {
    if (!_playerData || _playerData->TutorialStep() <= LAST_TUTORIAL_STEP_WITHOUT_SETTINGS) {
        return;
    }
    // The button is revealed once and this handler never hides it again, so later step changes
    // need no listener.
    StopListening();
    if (Engine::UI::Button* button = settingsButton.Get()) {
        button->GetGameObject().SetActive(true);
    }
}

void SettingsPanel::StopListening() {
    // The listener is rebuilt from the same object and method as in Initialize, so the two places
    // must change together.
    if (isListening && _playerData) {
        (*_playerData)[PrefKeys::TutorialStep].Changed.Unsubscribe(
            ChangeListener(this, &SettingsPanel::OnTutorialStepChanged));
    }
    isListening = false;
}

void SettingsPanel::OnDisable() {
    // Only the step subscription ends here; the click listener stays until OnDestroy. If the
    // button is still hidden, the next Initialize subscribes again.
    StopListening();
}

void SettingsPanel::OnDestroy() {
    if (Engine::UI::Button* button = settingsButton.Get()) {
        button->OnClick().RemoveListener(_clickListener);
    }
}

void SettingsPanel::OnSettingsButtonClick() {
    if (_eventBus) {
        // Fired before the flip, so code that runs during Fire still reads the old
        // IsSettingsActive.
        _eventBus->Fire(EventSystem::Events::OnSettingsButtonClicked());
    }
    isSettingsActive = !isSettingsActive;
    RefreshExtendedPanel();
}

// Brings the icon and the panel in line with isSettingsActive, so the flag has to be set before
// the call.
void SettingsPanel::RefreshExtendedPanel() {
    extendedPanelTween.Kill();
    if (Engine::UI::Image* icon = _settingsIcon.Get()) {
        icon->SetSprite(isSettingsActive ? settingsPressedImage : settingsImage);
    }
    if (Engine::GameObject* extended = extendedSettingsPanel.Get()) {
        extended->SetActive(isSettingsActive);
    }
}

} // namespace Game::UI
