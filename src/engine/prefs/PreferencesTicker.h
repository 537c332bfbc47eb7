#pragma once

#include <functional>

#include "engine/core/World.h"

namespace Engine {

// Drives the write-behind of the current store from a world's frame loop: a FrameEnd hook, after the frame's
// destroys and after every other FrameEnd hook, passes the frame's real time to Preferences::Current().Tick, so a
// paused or slowed game still saves on time. Install it once per world with world.GetSystem<PreferencesTicker>(); it
// leaves with the world. With several worlds ticking the same store, its clock runs faster than real time: the game
// runs one.
//
// A frame's real time is its unscaled delta, which is real time for a frame shown as it is played. Frames played
// ahead of real time (the catch-up of time away, a headless run as fast as it goes) would have the store commit once
// a second of game time, thousands of times a real second; a program hands UseClock the machine's monotonic clock
// for them, and the store then counts that clock's advance from one frame end to the next.
class PreferencesTicker final : public WorldSystem {
public:
    static constexpr int HOOK_ORDER = 1 << 20; // after the other FrameEnd hooks, which may still write values

    using Clock = std::function<double()>; // seconds of a clock that never goes back

    explicit PreferencesTicker(World& world);
    ~PreferencesTicker() override;
    PreferencesTicker(const PreferencesTicker&) = delete;
    PreferencesTicker& operator=(const PreferencesTicker&) = delete;

    // From the next frame end on, ticks by clock's advance since the frame end before it (none: the frame's unscaled
    // delta again). The first frame end after the call counts from the call.
    void UseClock(Clock clock);

    // The machine's monotonic clock, in seconds, to a few milliseconds.
    static double MonotonicSeconds();

private:
    void OnFrameEnd();

    World& _world;
    HookId _hook;
    Clock _clock;
    double _lastReading = 0;
};

} // namespace Engine
