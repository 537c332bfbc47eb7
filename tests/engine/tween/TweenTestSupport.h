#pragma once

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace Engine::Testing {

constexpr float TWEEN_FRAME = 0.25f; // exact in binary, so tween times land on frames

// A world with its tween manager, stepped in whole frames of TWEEN_FRAME seconds.
class TweenTestBase : public ::testing::Test {
protected:
    void Advance(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / TWEEN_FRAME + 0.5f); ++i) {
            world.Step(TWEEN_FRAME);
        }
    }
    Tween Linear(float& value, float end, float duration) {
        return tweens.To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    World world;
    TweenManager& tweens = world.GetSystem<TweenManager>();
};

} // namespace Engine::Testing
