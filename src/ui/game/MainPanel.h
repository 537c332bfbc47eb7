#pragma once

#include "core/di/IInjectable.h"
#include "engine/core/Object.h"
#include "ui/navigation/Panel.h"

namespace EventSystem {
class EventBus;
}
namespace Game::Input {
class IInputSystem;
struct PointerEventArgs;
} // namespace Game::Input
namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
}
namespace Engine {
class GameObject;
}

namespace Game::UI {

// The start screen: the first touch that reaches the game view closes it and starts the level. Its upgrade block is
// shown from level 2 on. It listens to the touches only while it is open.
//
// Services are injected (DeclareInjections), or else taken from the dependency container when it first opens.
class MainPanel final : public Quill::Navigation::Panel, public DependencyInjection::IInjectable {
public:
    void Open(const Quill::Navigation::ViewParamsPtr& viewParams) override;
    void Close() override;

    // Handler of the input system's pointer-down: closes the panel (its manager forgets it), then fires
    // OnLevelStarted with the player's level.
    void OnPointerDown(const Input::PointerEventArgs& e);

    void DeclareInjections(DependencyInjection::InjectionList& list) override;

    Engine::GameObject* UpgradesParent() const { return _upgradesParent.Get(); }
    void SetUpgradesParent(Engine::GameObject* upgradesParent) { _upgradesParent = upgradesParent; }

protected:
    void OnDisable() override; // a panel hidden or destroyed stops listening, however it went

private:
    void ResolveServices();
    void StopListening();

    Engine::Handle<Engine::GameObject> _upgradesParent; // the start screen's upgrade block
    EventSystem::EventBus* _eventBus = nullptr;
    Input::IInputSystem* _inputSystem = nullptr;
    Scripts::Core::Interfaces::IPlayerData* _playerData = nullptr;
    bool _servicesResolved = false;
    bool _listening = false; // subscribed to the input system's pointer-down
};

} // namespace Game::UI
