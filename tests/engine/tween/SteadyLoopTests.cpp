// Frames in the middle of a loop take a short way (the tween keeps how far the loop it plays reaches); these cases
// put frames on and around loop ends, after restarts and loop changes, and check that every loop end is still played
// on the frame it falls in.
#include <gtest/gtest.h>

#include "TweenTestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

namespace {

using Engine::Ease;
using Engine::LoopType;
using Engine::Tween;
using Engine::Tweens;

class SteadyLoopTest : public Engine::Testing::TweenTestBase {
protected:
    // A linear float tween from 0 to 1 that counts its loop ends.
    Tween Counted(float duration, int loops, LoopType type = LoopType::Restart) {
        return Linear(value, 1, duration).SetLoops(loops, type).OnStepComplete([this] { ++loopEnds; });
    }

    float value = 0;
    int loopEnds = 0;
};

// Frames whose sum lands on, just short of or just past a multiple of the loop: a loop end is played on the frame in
// which the elapsed time divided by the duration reaches the next whole number, and the value shown is the one of
// the time within the loop.
TEST_F(SteadyLoopTest, EveryLoopEndIsPlayedOnTheFrameItFallsIn) {
    struct Case {
        float duration;
        float frame;
    };
    const Case cases[] = {{0.1f, 0.1f}, {0.1f, 1.0f / 60}, {1.0f / 3, 1.0f / 60}, {0.3f, 0.1f}, {0.7f, 0.35f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s loops, " << c.frame << " s frames");
        value = 0;
        loopEnds = 0;
        Tween tween = Counted(c.duration, -1);
        const double duration = c.duration;
        double elapsed = 0;
        for (int frame = 0; frame < 400; ++frame) {
            tweens.Update(c.frame, c.frame);
            elapsed += static_cast<double>(c.frame);
            const double loops = std::floor(elapsed / duration);
            ASSERT_EQ(static_cast<int>(loops), loopEnds) << "frame " << frame;
            const double within = std::clamp(elapsed - loops * duration, 0.0, duration);
            ASSERT_FLOAT_EQ(static_cast<float>(within / duration), value) << "frame " << frame;
        }
        tween.Kill();
    }
}

// A restart goes back to the first loop; the loop end after it is played although the tween was deep in a later
// loop before. A loop count lowered under the loop being played ends the tween.
TEST_F(SteadyLoopTest, LoopEndsArePlayedAfterARestartOrANewLoopCount) {
    Tween tween = Counted(1, 6);
    Advance(3.5f);
    ASSERT_EQ(3, loopEnds);
    tween.Restart();
    Advance(0.75f);
    EXPECT_EQ(3, loopEnds);
    EXPECT_FLOAT_EQ(0.75f, value);
    Advance(0.25f);
    EXPECT_EQ(4, loopEnds); // the end of the first loop after the restart
    EXPECT_EQ(1, tween.CompletedLoops());

    tween.Kill();

    // Five loops cut to two while the third plays: the tween is past its new end, and completes within two frames.
    loopEnds = 0;
    int completed = 0;
    Tween cut = Counted(1, 5).OnComplete([&] { ++completed; });
    Advance(2.5f);
    ASSERT_EQ(2, loopEnds);
    cut.SetLoops(2);
    Advance(0.5f);
    EXPECT_EQ(1, completed);
    EXPECT_FALSE(cut.IsActive());
}

// The level objects' turn: a sequence of one relative turn of many incremental loops. After whole loops the object
// has turned by whole steps, however many frames each loop took.
TEST_F(SteadyLoopTest, ATurnOfIncrementalLoopsInASequenceTurnsOneStepALoop) {
    Engine::Transform& turning = world.CreateGameObject("turning").GetTransform();
    int loops = 0;
    Tweens::CreateSequence().Append(Tweens::LocalRotate(turning, Engine::Vector3{0, 90, 0}, 1)
                                        .SetEase(Ease::Linear)
                                        .SetRelative()
                                        .SetLoops(1000, LoopType::Incremental)
                                        .OnStepComplete([&] { ++loops; }));
    std::vector<float> angles;
    for (int frame = 1; frame <= 5 * 60; ++frame) {
        world.Step(1.0f / 60);
        if (frame % 60 == 30) {
            angles.push_back(turning.LocalEulerAngles().y);
        }
    }
    EXPECT_EQ(5, loops);
    const float expected[] = {45, 135, 225, 315, 45};
    ASSERT_EQ(5u, angles.size());
    for (size_t i = 0; i < angles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(expected[i], angles[i], 0.05f);
    }
}

} // namespace
