/*
 * Waits on the start screen for a press, then closes and starts the level. Open subscribes to the
 * input system, while Close and OnDisable both end in StopListening; _listening keeps the two
 * sides paired however often each runs.
 */
#include "ui/game/MainPanel.h"

#include "core/di/DependencyContainer.h"
#include "core/di/IInjectable.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "data/player/IPlayerData.h"
#include "engine/core/GameObject.h"
#include "game/input/IInputSystem.h"
#include "game/input/PointerEventArgs.h"

namespace Game::UI {

void MainPanel::DeclareInjections(DependencyInjection::InjectionList& list) {
    list.Add(&_eventBus);
    list.Add(&_inputSystem);
    list.Add(&_playerData);
}

void MainPanel::ResolveServices() {
    if (_servicesResolved) {
        return;
    }
    _servicesResolved = true;
    DependencyInjection::InjectMissingFields(*this, DependencyInjection::DependencyContainer::Instance());
}

void MainPanel::Open(const Quill::Navigation::ViewParamsPtr& viewParams) {
    ResolveServices();
    Panel::Open(viewParams);
    // Opening twice without closing must not add the handler twice, or one press could start the
    // level twice.
    if (_inputSystem && !_listening) {
        _inputSystem->SubscribePointerDown(EventSystem::Handler(this, &MainPanel::OnPointerDown));
        _listening = true;
    }
    if (Engine::GameObject* upgrades = _upgradesParent.Get()) {
        // Without player data the block stays hidden, as on level 1.
        upgrades->SetActive(_playerData && _playerData->Level() > 1);
    }
}

void MainPanel::Close() {
    Panel::Close();
    StopListening();
}

void MainPanel::OnDisable() {
    StopListening();
}

void MainPanel::StopListening() {
    if (_inputSystem && _listening) {
        _inputSystem->UnsubscribePointerDown(EventSystem::Handler(this, &MainPanel::OnPointerDown));
    }
    _listening = false;
}

void MainPanel::OnPointerDown(const Input::PointerEventArgs&) {
    // Closing first means the panel no longer listens when the handlers of OnLevelStarted run.
    Close();
    if (_eventBus && _playerData) {
        _eventBus->Fire(EventSystem::Events::OnLevelStarted(_playerData->Level()));
    }
}

} // namespace Game::UI
