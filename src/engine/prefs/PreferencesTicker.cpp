#include "engine/prefs/PreferencesTicker.h"

#include "engine/prefs/Preferences.h"

namespace Engine {

PreferencesTicker::PreferencesTicker(World& world)
    : _world(world), _hook(world.AddHook(
                         FramePhase::FrameEnd,
                         [&world] { Preferences::Current().Tick(world.GetTime().UnscaledDeltaTime()); }, HOOK_ORDER)) {}

PreferencesTicker::~PreferencesTicker() {
    _world.RemoveHook(_hook);
}

} // namespace Engine
