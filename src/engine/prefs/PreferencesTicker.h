#pragma once

#include "engine/core/World.h"

namespace Engine {

// Drives the write-behind of the current store from a world's frame loop: a FrameEnd hook, after the frame's
// destroys and after every other FrameEnd hook, passes the frame's real (unscaled) time to
// Preferences::Current().Tick, so a paused or slowed game still saves on time. Install it once per world with
// world.GetSystem<PreferencesTicker>(); it leaves with the world. With several worlds ticking the same store, its
// clock runs faster than real time: the game runs one.
class PreferencesTicker final : public WorldSystem {
public:
    static constexpr int HOOK_ORDER = 1 << 20; // after the other FrameEnd hooks, which may still write values

    explicit PreferencesTicker(World& world);
    ~PreferencesTicker() override;
    PreferencesTicker(const PreferencesTicker&) = delete;
    PreferencesTicker& operator=(const PreferencesTicker&) = delete;

private:
    World& _world;
    HookId _hook;
};

} // namespace Engine
