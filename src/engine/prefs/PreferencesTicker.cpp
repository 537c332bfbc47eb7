#include "engine/prefs/PreferencesTicker.h"

#include <chrono>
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
