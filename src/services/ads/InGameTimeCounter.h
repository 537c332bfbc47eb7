#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/ListenerList.h"

namespace EventSystem {
class EventBus;
}
namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
}
namespace RoutineSystem {
class Routine;
}
namespace Engine {
class Time;
}

namespace Game::Ads {

// Counts the player's play time into the stored TimeSpent, which the ad rules read. Real (unscaled) time counts
// while no ad covers the game, a paused-by-tutorial game too; time under an interstitial or a rewarded ad does not.
// The count is stored every STORE_INTERVAL seconds of counted time, on Flush (call it when the game pauses) and when
// the application quits (then the store is flushed too). TimeSpent is kept in whole seconds: the fraction of a second
// not yet stored is kept in memory and carries on.
class InGameTimeCounter {
public:
    using IPlayerData = Game::Scripts::Core::Interfaces::IPlayerData;

    static constexpr float STORE_INTERVAL = 5.0f; // seconds of counted time between stores
    static constexpr std::string_view ROUTINE_KEY = "in_game_time_counter_routine";

    // Both must outlive the counter.
    InGameTimeCounter(IPlayerData& playerData, EventSystem::EventBus& eventBus);
    ~InGameTimeCounter(); // Dispose
    InGameTimeCounter(const InGameTimeCounter&) = delete;
    InGameTimeCounter& operator=(const InGameTimeCounter&) = delete;

    // Reads the stored time, follows the ad events, starts counting (a world must be alive) and listens for the
    // application quitting. Once; a second call does nothing.
    void Initialize();
    // Stores the count now.
    void Flush();
    // Stops counting and listening, after a last Flush.
    void Dispose();

    double CountedSeconds() const { return _seconds; } // the play time so far, the unstored fraction included
    bool IsAdVisible() const { return _isAdVisible; }

private:
    static RoutineSystem::Routine CountRoutine(InGameTimeCounter* counter, const Engine::Time* time);
    void Count(float unscaledSeconds);
    void OnAdShown();
    void OnAdHidden();
    void OnQuitting();

    IPlayerData& _playerData;
    EventSystem::EventBus& _eventBus;
    bool _isInitialized = false;
    bool _isAdVisible = false;
    double _seconds = 0;         // counted play time in seconds
    float _sinceStore = 0;       // counted seconds since the last store
    int64_t _storedSeconds = -1; // what was stored last, to skip writing the same whole seconds again
    Engine::ListenerId _quittingListener = 0;
};

} // namespace Game::Ads
