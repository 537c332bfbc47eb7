#pragma once

#include "core/di/IInjectable.h"
#include "core/events/Events.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Object.h"
#include "ui/navigation/Panel.h"

namespace EventSystem {
class EventBus;
}
namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
}
namespace Game::Controllers {
class UpgradeController;
}
namespace Engine {
class GameObject;
namespace UI {
class Button;
}
} // namespace Engine

namespace Game::UI {

class AreaBuffPanel;
class SettingsPanel;
class UpgradeButton;

// The screen of a level in play (key "GamePanel"): the coin and gem counters, the level label, the area-buff
// indicators, the spawner button, the settings corner and the button that opens the upgrade panel, whose marker
// shows while an upgrade is affordable. The upgrade panel holds the income, digging-speed and movement-speed buttons
// and a back button. The upgrade-panel button stays hidden until the tutorial has passed step 4.
//
// Every change to "GamePanel" closes and reopens it, dropping and renewing its subscriptions; the upgrade panel
// starts hidden at each opening. The tutorial finds the two buttons by their scene names "UpgradeButton" and
// "BackButton". Services are injected (DeclareInjections), or else taken from the dependency container when it first
// opens.
class GamePanel final : public Quill::Navigation::Panel, public DependencyInjection::IInjectable {
public:
    static constexpr int LAST_TUTORIAL_STEP_WITHOUT_UPGRADES = 4;

    // The scene wiring, set by the builder.
    struct Parts {
        Engine::GameObject* upgradePanel = nullptr;
        Engine::GameObject* upgradeIndicator = nullptr;
        UpgradeButton* incomeButton = nullptr;
        UpgradeButton* digSpeedButton = nullptr;
        UpgradeButton* moveSpeedButton = nullptr;
        Engine::UI::Button* upgradeButton = nullptr; // opens the upgrade panel
        Engine::UI::Button* backButton = nullptr;    // closes it
        SettingsPanel* settingsPanel = nullptr;
        AreaBuffPanel* areaBuffPanel = nullptr;
    };
    void SetParts(const Parts& parts);

    // Bound to the button that opens the upgrade panel: shows it, fires OnUpgradePanelShown and lets the three
    // upgrade buttons refresh.
    void UpgradeButtonClicked();
    // Bound to the upgrade panel's back button: fires OnUpgradePanelHidden and hides the panel.
    void BackButtonClicked();

    bool IsListening() const { return isListening; } // watching the tutorial step

    void DeclareInjections(DependencyInjection::InjectionList& list) override;

protected:
    void OnOpened() override;
    void OnClosed() override;
    void OnDisable() override; // a panel destroyed while open lets go of the bus and the player data too
    void OnDestroy() override;

private:
    void ResolveServices();
    void StopListening();
    // Shows the marker when one of the three upgrades is affordable.
    void CheckAffordability();
    void OnCoinCollected(const EventSystem::Events::OnCoinCollected& e);
    void OnTutorialStepChanged();
    void StopWatchingTutorial();

    Engine::Handle<Engine::GameObject> upgradePanel;
    Engine::Handle<Engine::GameObject> upgradeIndicator;
    Engine::Handle<UpgradeButton> incomeButton;
    Engine::Handle<UpgradeButton> digSpeedButton;
    Engine::Handle<UpgradeButton> moveSpeedButton;
    Engine::Handle<Engine::UI::Button> upgradeButton;
    Engine::Handle<Engine::UI::Button> backButton;
    Engine::Handle<SettingsPanel> settingsPanel;
    Engine::Handle<AreaBuffPanel> areaBuffPanel;
    Engine::ListenerId _upgradeClickListener = 0;
    Engine::ListenerId _backClickListener = 0;
    bool isListening = false; // watching the tutorial step
    bool _hearsCoinCollected = false;
    bool _servicesResolved = false;
    EventSystem::EventBus* _eventBus = nullptr;
    Scripts::Core::Interfaces::IPlayerData* _playerData = nullptr;
    Controllers::UpgradeController* _upgradeController = nullptr;
};

} // namespace Game::UI
