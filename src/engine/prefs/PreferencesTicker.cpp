#include "engine/prefs/PreferencesTicker.h"

#include <chrono>
#include <ctime>
#include <utility>

#include "engine/prefs/Preferences.h"

namespace Engine {

PreferencesTicker::PreferencesTicker(World& world)
    : _world(world), _hook(world.AddHook(
                         FramePhase::FrameEnd, [this] { OnFrameEnd(); }, HOOK_ORDER)) {}

PreferencesTicker::~PreferencesTicker() {
    _world.RemoveHook(_hook);
}

void PreferencesTicker::UseClock(Clock clock) {
    _clock = std::move(clock);
    _lastReading = _clock ? _clock() : 0;
}

double PreferencesTicker::MonotonicSeconds() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // The coarse clock moves in steps of a few milliseconds, well inside a frame of the one-second write-behind, and
    // costs a fifth of the precise one: read once a frame, the precise clock was 2 % of a headless run.
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0) {
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
#endif
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void PreferencesTicker::OnFrameEnd() {
    if (!_clock) {
        Preferences::Current().Tick(_world.GetTime().UnscaledDeltaTime());
        return;
    }
    const double reading = _clock();
    const double advance = reading - _lastReading;
    _lastReading = reading;
    Preferences::Current().Tick(advance);
}

} // namespace Engine
