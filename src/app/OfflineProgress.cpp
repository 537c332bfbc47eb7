/*
 * Replays the time since the stored quit time as fixed-length frames and keeps that stored time in
 * step with the game's state. The constructor makes the plan and hooks the frame end; Begin
 * silences feedback and starts counting earnings; RunSlice steps frames until the plan or the
 * level ends, then Finish puts the feedback back. The state decides which time is written: the
 * plan's start while pending, that start plus the frames played while running, and the clock's
 * time otherwise.
 */
#include "app/OfflineProgress.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "data/Notification.h"
#include "data/player/IPlayerData.h"
#include "data/player/PrefKeys.h"
#include "data/stats/BaseStat.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PreferencesTicker.h"

namespace Game::App {

namespace {

using Scripts::Core::Models::PrefKeys;
namespace Events = EventSystem::Events;

static_assert(OfflineProgress::HOOK_ORDER < Engine::PreferencesTicker::HOOK_ORDER,
              "the quit time is written before the store's write-behind runs");

// The wall time of a frame count since a start: whole milliseconds, rounded down.
int64_t FramesToMs(int64_t frames) {
    // Multiplying first keeps the fraction: 3 frames give 3000 / 60 = 50 ms, where 1000 / 60 = 16
    // taken three times would give 48.
    return frames * 1000 / OfflineProgress::FRAMES_PER_SECOND;
}

// Adds a rise of a balance to earned and takes the new value as the last.
void AddRise(mpz_class& last, const mpz_class& now, mpz_class& earned) {
    // Falls are ignored: a balance going 10, 25, 0, 5 earns 15 + 5 = 20.
    if (now > last) {
        earned += now - last;
    }
    last = now;
}

} // namespace

int64_t SystemWallClock() {
    using namespace std::chrono;
    // This clock can jump when the machine's time is set, so MakePlan and OnFrameEnd both deal
    // with a time that goes backwards.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

CatchUpPlan OfflineProgress::MakePlan(std::optional<int64_t> quitMs, int64_t nowMs, int64_t capMs) {
    CatchUpPlan plan;
    plan.fromMs = nowMs;
    if (!quitMs || *quitMs >= nowMs) {
        return plan; // never saved, or a clock set back: nothing to play, the stored state stays as it is
    }
    plan.awayMs = nowMs - *quitMs;
    // Ten hours away with a cap of eight: awayMs is 36,000,000, played is 28,800,000, fromMs lies
    // eight hours before now and frames is 1,728,000. A negative cap counts as 0.
    const int64_t played = std::min(plan.awayMs, std::max<int64_t>(capMs, 0));
    plan.fromMs = nowMs - played;
    // Rounded down to whole frames: 17 ms gives 1 frame, 16 ms gives none.
    plan.frames = played * FRAMES_PER_SECOND / 1000;
    return plan;
}

std::optional<int64_t> OfflineProgress::StoredQuitTime(const Engine::Preferences& store) {
    if (store.TypeOf(PrefKeys::QuitTime) != Engine::PreferenceType::String) {
        return std::nullopt;
    }
    const std::string text = store.GetString(PrefKeys::QuitTime);
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "12x" stops at the x, a leading space or plus sign is
    // refused, and a value too large for 64 bits reports an error.
    if (error != std::errc() || at != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

bool OfflineProgress::IsEnabled(const Engine::Preferences& store) {
    return store.GetInt(PrefKeys::OfflineProgressEnabled, 1) != 0;
}

void OfflineProgress::SetEnabled(Engine::Preferences& store, bool enabled) {
    store.SetInt(PrefKeys::OfflineProgressEnabled, enabled ? 1 : 0);
}

bool OfflineProgress::WorthShowing(const CatchUpReport& report) {
    return report.awayMs >= MIN_VIEW_AWAY_MS && report.Earned();
}

OfflineProgress::OfflineProgress(Engine::World& world, WallClock clock, int64_t capMs)
    : _world(world), _clock(clock ? std::move(clock) : WallClock(SystemWallClock)) {
    Engine::Preferences& store = Engine::Preferences::Current();
    const int64_t now = _clock();
    const std::optional<int64_t> quit = StoredQuitTime(store);
    // A key that is missing is an ordinary first start and stays silent; one that is there but
    // unreadable is worth a warning.
    if (!quit && store.HasKey(PrefKeys::QuitTime)) {
        std::string message(DAMAGED_QUIT_TIME);
        if (store.TypeOf(PrefKeys::QuitTime) == Engine::PreferenceType::String) {
            message.append(1, '\'').append(store.GetString(PrefKeys::QuitTime)).append(1, '\'');
        } else {
            message.append("a value of another type");
        }
        Engine::Log::Warning(message.append("; no time away is played"));
    }
    // With the setting off the plan is made as if no time were stored, so awayMs is 0 as well.
    _plan = MakePlan(IsEnabled(store) ? quit : std::nullopt, now, capMs);
    // A gap shorter than one frame plans nothing and stays Idle, though its awayMs is kept.
    _state = _plan.frames > 0 ? State::Pending : State::Idle;
    _report.awayMs = _plan.awayMs;
    // The hook captures this, so the destructor has to remove it.
    _hook = _world.AddHook(
        Engine::FramePhase::FrameEnd, [this] { OnFrameEnd(); }, HOOK_ORDER);
}

OfflineProgress::~OfflineProgress() {
    // Does nothing if Begin never ran or Finish already unsubscribed, as both pointers are null
    // then.
    Subscribe(false);
    if (_state == State::Running) {
        // Torn down mid-way (a quit): the feedback goes back; the quit time stands where the catch-up got to.
        Engine::Haptics::SetCurrent(_haptics);
        if (_audioDetached) {
            // The audio system is looked up again, not remembered from Begin, since it may have
            // left the world.
            if (auto* audio = _world.FindSystem<Engine::AudioSystem>()) {
                audio->SetOutput(_audioOutput);
            }
        }
    }
    _world.RemoveHook(_hook);
}

int64_t OfflineProgress::Position() const {
    switch (_state) {
    case State::Pending:
        return _plan.fromMs;
    case State::Running:
        // After 90 frames the state stands 1500 ms past the plan's start. Converting the total
        // keeps rounding from adding up over the frames.
        return _plan.fromMs + FramesToMs(_played);
    case State::Idle:
    case State::Finished:
        break;
    }
    return _clock();
}

void OfflineProgress::OnFrameEnd() {
    const int64_t position = Position();
    // With 5000 last written, 5999 is skipped and 6000 is written; 4000 is written at once, so a
    // clock set back does not stop the writes. During a catch-up the step is measured in played
    // time, about 60 frames.
    if (_lastWritten && position >= *_lastWritten && position - *_lastWritten < QUIT_TIME_STEP_MS) {
        return;
    }
    StoreQuitTime();
}

void OfflineProgress::StoreQuitTime() {
    // Remembered here, so a direct call also restarts the one-second step.
    _lastWritten = Position();
    Engine::Preferences::Current().SetString(PrefKeys::QuitTime, std::to_string(*_lastWritten));
}

void OfflineProgress::Subscribe(bool subscribe) {
    if (_playerData) {
        PlayerDataSystem::Notification& coin = (*_playerData)[PrefKeys::Coin].Changed;
        PlayerDataSystem::Notification& gems = (*_playerData)[PrefKeys::Diamond].Changed;
        // The listeners are built anew on each call from the same object and method; unsubscribing
        // relies on them matching those given before.
        const PlayerDataSystem::ChangeListener coinListener(this, &OfflineProgress::OnCoinChanged);
        const PlayerDataSystem::ChangeListener gemsListener(this, &OfflineProgress::OnGemsChanged);
        if (subscribe) {
            coin.Subscribe(coinListener);
            gems.Subscribe(gemsListener);
        } else {
            coin.Unsubscribe(coinListener);
            gems.Unsubscribe(gemsListener);
            // Cleared so that a second unsubscribe, from the destructor after Finish, is harmless.
            _playerData = nullptr;
        }
    }
    if (!_bus) {
        return;
    }
    const auto stones = EventSystem::Handler(this, &OfflineProgress::OnStoneDestruction);
    const EventSystem::ParameterlessHandler end = EventSystem::Handler(this, &OfflineProgress::OnLevelCompleted);
    if (subscribe) {
        _bus->Subscribe<Events::OnStoneDestruction>(stones);
        _bus->Subscribe<Events::OnLevelCompleted>(end);
    } else {
        _bus->Unsubscribe<Events::OnStoneDestruction>(stones);
        _bus->Unsubscribe<Events::OnLevelCompleted>(end);
        _bus = nullptr;
    }
}

void OfflineProgress::Begin(EventSystem::EventBus* bus, Scripts::Core::Interfaces::IPlayerData* playerData) {
    if (_state != State::Pending) {
        return;
    }
    _state = State::Running;
    _beganMs = _clock();
    _bus = bus;
    _playerData = playerData;
    if (_playerData) {
        // Read before subscribing, so that the first change is measured from the balance at the
        // start.
        _coinLast = _playerData->Coin();
        _gemsLast = _playerData->Diamond();
    }
    Subscribe(true);
    // The current back end is saved before it is replaced; Finish or the destructor gives it back.
    _haptics = &Engine::Haptics::Current();
    Engine::Haptics::SetCurrent(&_silent);
    if (auto* audio = _world.FindSystem<Engine::AudioSystem>()) {
        _audioOutput = audio->Output();
        audio->SetOutput(nullptr);
        _audioDetached = true;
    }
}

bool OfflineProgress::RunSlice(const std::function<void()>& stepFrame, int64_t maxFrames, double wallBudgetSeconds) {
    if (_state != State::Running) {
        // Idle and Pending give false too, so a caller that loops until true must have begun a
        // catch-up first.
        return _state == State::Finished;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::duration<double>(wallBudgetSeconds);
    int64_t ran = 0;
    // OnLevelCompleted sets levelEnded from inside stepFrame; the frame that ends the level still
    // counts as played.
    while (_played < _plan.frames && !_report.levelEnded) {
        // Counted first: the frame's own end writes the quit time, and it stands after this frame.
        ++_played;
        ++ran;
        stepFrame();
        if (maxFrames > 0 && ran >= maxFrames) {
            break;
        }
        // The clock is read every few frames only: reading it costs about as much as a light frame.
        if (wallBudgetSeconds > 0 && ran % 16 == 0 && std::chrono::steady_clock::now() - start >= budget) {
            break;
        }
    }
    // Tested after the loop, so a slice that hits its limit on the very last frame still finishes
    // in the same call.
    if (_played >= _plan.frames || _report.levelEnded) {
        Finish();
    }
    return _state == State::Finished;
}

void OfflineProgress::Finish() {
    // Set before the quit time is stored below: Position must return the clock's time, not the
    // point the played frames reached.
    _state = State::Finished;
    Subscribe(false);
    Engine::Haptics::SetCurrent(_haptics);
    if (_audioDetached) {
        if (auto* audio = _world.FindSystem<Engine::AudioSystem>()) {
            audio->SetOutput(_audioOutput);
        }
        _audioDetached = false;
    }
    _report.playedFrames = _played;
    // The rest of the time, past a level's end, is not played; play goes on from now.
    StoreQuitTime();
}

double OfflineProgress::ProgressFraction() const {
    // A level's end can stop the catch-up short of the planned frames, yet it is complete.
    if (_state == State::Finished) {
        return 1;
    }
    return _plan.frames > 0 ? static_cast<double>(_played) / static_cast<double>(_plan.frames) : 0;
}

double OfflineProgress::RunningSeconds() const {
    if (_state == State::Idle || _state == State::Pending) {
        return 0;
    }
    // Goes on growing after Finish, as the clock is read on each call.
    return static_cast<double>(_clock() - _beganMs) / 1000;
}

void OfflineProgress::OnStoneDestruction(const Events::OnStoneDestruction&) {
    ++_report.stonesBroken;
}

void OfflineProgress::OnCoinChanged() {
    if (_playerData) {
        AddRise(_coinLast, _playerData->Coin(), _report.coin);
    }
}

void OfflineProgress::OnGemsChanged() {
    if (_playerData) {
        AddRise(_gemsLast, _playerData->Diamond(), _report.gems);
    }
}

void OfflineProgress::OnLevelCompleted() {
    // Only marks the end: the current frame runs out, then RunSlice leaves its loop and calls
    // Finish.
    _report.levelEnded = true;
}

} // namespace Game::App
