/*
 * Adds up real play time and writes it to the player data in whole seconds. Initialize loads the
 * stored total, subscribes to the ad events and starts a routine that passes each frame's time to
 * Count. The ad handlers only switch a flag that makes Count ignore frames, and every write goes
 * through Flush, whether it comes from Count, from quitting or from Dispose. Dispose undoes what
 * Initialize set up, after which Initialize may run again.
 */
#include "services/ads/InGameTimeCounter.h"

#include <chrono>
#include <cmath>
#include <string>

#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "core/routines/Routine.h"
#include "core/routines/RoutineController.h"
#include "core/routines/RoutineWorker.h"
#include "core/routines/Waits.h"
#include "data/player/IPlayerData.h"
#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/prefs/Preferences.h"

namespace Game::Ads {

namespace {

using EventSystem::Handler;
namespace Events = EventSystem::Events;

} // namespace

InGameTimeCounter::InGameTimeCounter(IPlayerData& playerData, EventSystem::EventBus& eventBus)
    : _playerData(playerData), _eventBus(eventBus) {}

InGameTimeCounter::~InGameTimeCounter() {
    Dispose();
}

void InGameTimeCounter::Initialize() {
    if (_isInitialized) {
        return;
    }
    _isInitialized = true;
    _storedSeconds = std::chrono::duration_cast<std::chrono::seconds>(_playerData.TimeSpent()).count();
    // Starts from the stored whole seconds, so the total continues across sessions instead of
    // restarting at zero.
    _seconds = static_cast<double>(_storedSeconds);
    _sinceStore = 0;
    _isAdVisible = false;

    _eventBus.Subscribe<Events::OnInterstitialAdShown>(Handler(this, &InGameTimeCounter::OnAdShown));
    _eventBus.Subscribe<Events::OnRewardedAdShown>(Handler(this, &InGameTimeCounter::OnAdShown));
    _eventBus.Subscribe<Events::OnInterstitialAdHidden>(Handler(this, &InGameTimeCounter::OnAdHidden));
    _eventBus.Subscribe<Events::OnRewardedAdHidden>(Handler(this, &InGameTimeCounter::OnAdHidden));
    _quittingListener = Engine::Application::AddQuittingListener([this] { OnQuitting(); });

    RoutineSystem::RoutineWorker& worker = RoutineSystem::RoutineWorker::Instance();
    RoutineSystem::RoutineController::StartRoutine(std::string(ROUTINE_KEY),
                                                   CountRoutine(this, &worker.GetWorld().GetTime()));
}

void InGameTimeCounter::Dispose() {
    if (!_isInitialized) {
        return;
    }
    // Must come before the flag is cleared, because Flush does nothing on an uninitialised counter
    // and the last seconds would be lost.
    Flush();
    _isInitialized = false;
    // The routine holds a raw pointer to this counter and has no end of its own, so it has to be
    // stopped before the counter goes away.
    RoutineSystem::RoutineController::StopRoutine(ROUTINE_KEY);
    Engine::Application::RemoveQuittingListener(_quittingListener);
    _eventBus.Unsubscribe<Events::OnInterstitialAdShown>(Handler(this, &InGameTimeCounter::OnAdShown));
    _eventBus.Unsubscribe<Events::OnRewardedAdShown>(Handler(this, &InGameTimeCounter::OnAdShown));
    _eventBus.Unsubscribe<Events::OnInterstitialAdHidden>(Handler(this, &InGameTimeCounter::OnAdHidden));
    _eventBus.Unsubscribe<Events::OnRewardedAdHidden>(Handler(this, &InGameTimeCounter::OnAdHidden));
}

void InGameTimeCounter::Flush() {
    if (!_isInitialized) {
        return;
    }
    // Reset even when nothing is written below, so the next periodic store is a full interval
    // away.
    _sinceStore = 0;
    // At 12.7 counted seconds 12 is stored, while _seconds stays 12.7 and the 0.7 counts towards
    // the next whole second.
    const auto whole = static_cast<int64_t>(std::floor(_seconds));
    if (whole == _storedSeconds) {
        return;
    }
    _playerData.SetTimeSpent(std::chrono::seconds(whole));
    _storedSeconds = whole;
}

// Counts each frame's real time after it has run; the frame that started the routine does not count.
RoutineSystem::Routine InGameTimeCounter::CountRoutine(InGameTimeCounter* counter, const Engine::Time* time) {
    for (;;) {
        co_await RoutineSystem::WaitForNextFrame();
        counter->Count(time->UnscaledDeltaTime());
    }
}

void InGameTimeCounter::Count(float unscaledSeconds) {
    if (_isAdVisible || unscaledSeconds <= 0) {
        return;
    }
    _seconds += unscaledSeconds;
    _sinceStore += unscaledSeconds;
    // From 4.9, a frame of 0.2 gives 5.1 and triggers a store; Flush then restarts the interval at
    // 0, not at 0.1.
    if (_sinceStore >= STORE_INTERVAL) {
        Flush();
    }
}

void InGameTimeCounter::OnAdShown() {
    // A flag, not a count: the first hidden event of either ad kind lets counting resume.
    _isAdVisible = true;
}

void InGameTimeCounter::OnAdHidden() {
    _isAdVisible = false;
}

// The store flushes when the application quits too, but its listener may have run already: store, then flush again.
void InGameTimeCounter::OnQuitting() {
    Flush();
    Engine::Preferences::Current().Flush(Engine::FlushReason::Quit);
}

} // namespace Game::Ads
