#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <gmpxx.h>
#include <optional>
#include <string_view>

#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"

namespace Engine {
class IAudioOutput;
class Preferences;
} // namespace Engine

namespace EventSystem {
class EventBus;
namespace Events {
struct OnStoneDestruction;
} // namespace Events
} // namespace EventSystem

namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
} // namespace Game::Scripts::Core::Interfaces

namespace Game::App {

// The game's wall clock: milliseconds since the Unix epoch. Injected, so that tools and tests decide what "now" is.
using WallClock = std::function<int64_t()>;
int64_t SystemWallClock(); // the machine's clock

// What a start plays of the time the game was closed: from the wall time the stored state stands at, this many
// frames of 1/60 s.
struct CatchUpPlan {
    int64_t fromMs = 0;
    int64_t frames = 0;
    int64_t awayMs = 0; // the wall time between the stored quit time and now; 0 for a clock set back

    bool operator==(const CatchUpPlan&) const = default;
};

// What a finished catch-up earned: what the welcome-back view shows.
struct CatchUpReport {
    int64_t awayMs = 0;
    int64_t playedFrames = 0;
    mpz_class coin; // earned: the sum of every rise of the balance
    mpz_class gems;
    int32_t stonesBroken = 0;
    bool levelEnded = false; // the end stone broke: the catch-up stopped there

    bool Earned() const { return coin > 0 || gems > 0 || stonesBroken > 0; }
};

// Plays the time since the last save when the game starts again, frame by frame and without input, so that the
// stored state afterwards is the state the same time of untouched play would have left.
//
// The store keeps under "QuitTime" the wall time its state stands at: the clock's time while the game plays (written
// at most once a second of wall time, and exactly at a quit), and during a catch-up the quit time plus the time
// played so far. A process killed during a catch-up therefore starts the next time from where its last save stood,
// and plays the rest: no time counts twice and none is lost. The time played is capped at MAX_AWAY_MS; a gap past
// the cap starts the catch-up MAX_AWAY_MS before now, so a catch-up cut short by a kill never adds up to more than the
// cap. A clock set back before the stored time plays nothing and keeps the stored state.
//
// While it plays, the world's audio output is detached and the haptics back end is a silent one. Particles and the
// UI's flights and counters keep their own time as in untouched play (the reward flights draw from the game's one
// random source, so skipping them would change what the stones pay); nothing of them is shown, as the front end draws
// only between slices, under the welcome-back view.
class OfflineProgress {
public:
    static constexpr int FRAMES_PER_SECOND = 60;
    static constexpr float FRAME = 1.0f / FRAMES_PER_SECOND;
    static constexpr int64_t MAX_AWAY_MS = int64_t{8} * 3600 * 1000;
    static constexpr int64_t MIN_VIEW_AWAY_MS = 60 * 1000;    // no welcome-back view for less time away
    static constexpr double PROGRESS_BAR_AFTER_SECONDS = 0.5; // wall time a catch-up runs before its bar shows
    static constexpr int64_t QUIT_TIME_STEP_MS = 1000;        // how often play writes the quit time
    static constexpr int HOOK_ORDER = (1 << 20) - 1;          // the FrameEnd hook: just before the store's ticker
    // Logged, with the stored text, when the quit time is there but no whole number: nothing is played.
    static constexpr std::string_view DAMAGED_QUIT_TIME = "OfflineProgress: the stored QuitTime is not a time: ";

    // The plan for a stored quit time (none: never stored, nothing to play) at now, playing at most capMs.
    static CatchUpPlan MakePlan(std::optional<int64_t> quitMs, int64_t nowMs, int64_t capMs = MAX_AWAY_MS);
    // The stored quit time; none when missing or not a whole number.
    static std::optional<int64_t> StoredQuitTime(const Engine::Preferences& store);
    // The player's setting: on unless stored off.
    static bool IsEnabled(const Engine::Preferences& store);
    static void SetEnabled(Engine::Preferences& store, bool enabled);
    // Whether a report is worth the welcome-back view: a minute or more away, and something earned.
    static bool WorthShowing(const CatchUpReport& report);

    // Plans against the current store and the clock (nothing when the setting is off, or after DAMAGED_QUIT_TIME when
    // the stored time is not one; it is then replaced at the first frame end), playing at most capMs, and
    // keeps the store's quit time from the world's frame ends on. None for the clock: the machine's.
    OfflineProgress(Engine::World& world, WallClock clock, int64_t capMs = MAX_AWAY_MS);
    ~OfflineProgress();
    OfflineProgress(const OfflineProgress&) = delete;
    OfflineProgress& operator=(const OfflineProgress&) = delete;

    const CatchUpPlan& Plan() const { return _plan; }
    bool IsPending() const { return _state == State::Pending; }
    bool IsRunning() const { return _state == State::Running; }
    bool IsFinished() const { return _state == State::Finished; }

    // Starts playing: the level is up. Takes the balances to count from and hears stone breaks and the level's end
    // on the bus (either may be missing: then nothing is counted from it). Only while pending.
    void Begin(EventSystem::EventBus* bus, Scripts::Core::Interfaces::IPlayerData* playerData);
    // Plays frames through stepFrame (one frame of FRAME seconds each) until the catch-up is done, maxFrames have
    // run (0: no limit) or wallBudgetSeconds of wall time have passed (0: no limit). True once it is finished.
    bool RunSlice(const std::function<void()>& stepFrame, int64_t maxFrames, double wallBudgetSeconds);
    int64_t PlayedFrames() const { return _played; }
    double ProgressFraction() const;
    // Wall time since Begin, by the clock.
    double RunningSeconds() const;
    const CatchUpReport& Report() const { return _report; }

    // Writes the wall time the state stands at now (a quit, a pause).
    void StoreQuitTime();

private:
    enum class State { Idle, Pending, Running, Finished };

    int64_t Position() const;
    void OnFrameEnd();
    void Finish();
    void OnStoneDestruction(const EventSystem::Events::OnStoneDestruction& destruction);
    void OnLevelCompleted();
    // The balances only grow without input, but a level's end takes the coin back to 0: what is earned is every rise.
    void OnCoinChanged();
    void OnGemsChanged();
    void Subscribe(bool subscribe);

    Engine::World& _world;
    WallClock _clock;
    Engine::HookId _hook = 0;
    CatchUpPlan _plan;
    State _state = State::Idle;
    int64_t _played = 0;
    std::optional<int64_t> _lastWritten;
    EventSystem::EventBus* _bus = nullptr;
    Scripts::Core::Interfaces::IPlayerData* _playerData = nullptr;
    mpz_class _coinLast;
    mpz_class _gemsLast;
    CatchUpReport _report;
    int64_t _beganMs = 0;
    Engine::NullHaptics _silent;
    Engine::Haptics* _haptics = nullptr;
    Engine::IAudioOutput* _audioOutput = nullptr;
    bool _audioDetached = false;
};

} // namespace Game::App
