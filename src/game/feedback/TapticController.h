#pragma once

#include "core/events/Events.h"

namespace EventSystem {
class EventBus;
}
namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
}

namespace Game::Controllers {

// Vibrates on three game events while the player's haptics setting is on: a medium impact when a lane sends out a
// miner (OnCharacterSpawn), a heavy one on a merge (OnCharacterLevelUp), the success notification when a level is
// won (OnLevelCompleted). Every event vibrates; there is no throttling. The vibration goes to the haptics back end
// current at that moment (Engine::Haptics::Current()), which does nothing where there is no motor.
//
// Made once by the game controller, after the first level is loaded, which keeps it for the process's life; the
// player data and the bus are services that outlive it.
class TapticController {
public:
    TapticController() = default;
    ~TapticController();
    TapticController(const TapticController&) = delete;
    TapticController& operator=(const TapticController&) = delete;

    // Stores both, listens to the haptics setting, and to the three events while it is on. Once; a later call, or
    // one without both services, does nothing.
    void Initialize(Scripts::Core::Interfaces::IPlayerData* playerData, EventSystem::EventBus* eventBus);
    // Stops listening to both; also done on destruction.
    void Dispose();

    bool IsListening() const { return _listening; } // subscribed to the three events

private:
    void OnHapticEnabledChanged();
    void Listen();
    void StopListening();

    void OnCharacterSpawn(const EventSystem::Events::OnCharacterSpawn& e);
    void OnCharacterLevelUp(const EventSystem::Events::OnCharacterLevelUp& e);
    void OnLevelCompleted(const EventSystem::Events::OnLevelCompleted& e);

    Scripts::Core::Interfaces::IPlayerData* _playerData = nullptr;
    EventSystem::EventBus* _eventBus = nullptr;
    bool _initialized = false; // listening to the haptics setting
    bool _listening = false;
};

} // namespace Game::Controllers
