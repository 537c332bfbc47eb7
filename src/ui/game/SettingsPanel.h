#pragma once

#include <string>

#include "core/di/IInjectable.h"
#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace EventSystem {
class EventBus;
}
namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
}
namespace Engine {
class GameObject;
namespace UI {
class Button;
class Image;
} // namespace UI
} // namespace Engine

namespace Game::UI {

// The settings corner of the game panel: a settings button that opens and closes the extended settings (the sound
// and haptics toggles). The button stays hidden until the tutorial has passed step 4. Each opening of the game panel
// starts it closed (Initialize).
//
// Services are injected (DeclareInjections), or else taken from the dependency container at the first Initialize.
class SettingsPanel final : public Engine::Component, public DependencyInjection::IInjectable {
public:
    static constexpr int LAST_TUTORIAL_STEP_WITHOUT_SETTINGS = 4;

    // The scene wiring, set by the builder.
    struct Parts {
        Engine::GameObject* extendedSettingsPanel = nullptr;
        Engine::UI::Button* settingsButton = nullptr;
        Engine::UI::Image* settingsIcon = nullptr; // shows settingsImage, or settingsPressedImage while open
        std::string settingsImage;
        std::string settingsPressedImage;
    };
    void SetParts(const Parts& parts);

    // Shows or hides the settings button by the tutorial step (watching the step while it is hidden), then closes
    // the extended settings.
    void Initialize();
    // Bound to the settings button: fires OnSettingsButtonClicked, then opens or closes the extended settings.
    void OnSettingsButtonClick();

    bool IsSettingsActive() const { return isSettingsActive; }
    bool IsListening() const { return isListening; }

    void DeclareInjections(DependencyInjection::InjectionList& list) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnTutorialStepChanged();
    void StopListening();
    void RefreshExtendedPanel();

    Engine::Handle<Engine::GameObject> extendedSettingsPanel;
    Engine::Handle<Engine::UI::Button> settingsButton;
    Engine::Handle<Engine::UI::Image> _settingsIcon;
    std::string settingsImage;
    std::string settingsPressedImage;
    bool isSettingsActive = false;
    Engine::Tween extendedPanelTween; // only ever stopped: the extended settings appear at once
    bool isListening = false;         // watching the tutorial step
    Engine::ListenerId _clickListener = 0;
    Scripts::Core::Interfaces::IPlayerData* _playerData = nullptr;
    EventSystem::EventBus* _eventBus = nullptr;
};

} // namespace Game::UI
