/*
 * Plays animations on one object in a simulated world and reads back its transform, the number of
 * active sequences and the log. Each test fills the player's animation data first, then has the
 * sequence built through Init or GetSequence, and then advances the world in fixed frames. Data
 * that cannot be played ends in an exception and leaves no sequence behind, while unknown ease,
 * animation and loop type numbers give a warning and the rest still plays.
 */
#include "levels/objects/LevelObjectAnimationPlayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace LevelSystem {
namespace {

using Engine::Vector3;

// With linear easing, progress is proportional to time, so the expected values can be worked out
// by hand.
constexpr int32_t LINEAR = 1;
// A quarter second is exact in binary and divides the run times used here, so frames add up
// without rounding error.
constexpr float FRAME = 0.25f;

// Members not set here keep their defaults, which make the end value an offset: a scale step by 1
// takes the scale from 1 to 2.
TweenData Step(TransitionType transition, AnimationType animation, float duration, Vector3 by) {
    TweenData step;
    step.transitionType = transition;
    step.animationType = animation;
    step.duration = duration;
    step.easeType = LINEAR;
    step.endValueV3 = by;
    return step;
}

class LevelObjectAnimationPlayerTest : public ::testing::Test {
protected:
    // Animated is created from World and Player from Animated, so the members have to be declared
    // in that order.
    LevelObjectAnimationPlayerTest()
        : Animated(World.CreateGameObject("Animated")), Player(Animated.AddComponent<LevelObjectAnimationPlayer>()) {}

    // Counts sequences that wait to be started as well as those that are playing.
    size_t RunningSequences() { return World.GetSystem<Engine::TweenManager>().ActiveCount(); }

    // Declared before World so that it is there first and destroyed last, covering the world's
    // whole life.
    Engine::CapturingLogSink Log;
    Engine::World World;
    Engine::GameObject& Animated;
    LevelObjectAnimationPlayer& Player;
};

TEST_F(LevelObjectAnimationPlayerTest, JoinedStepsStartTogetherAndAnAppendedOneAfterTheLongerOfThem) {
    // The move in x runs from 0 to 1 s and the joined scale from 0 to 2 s. The appended move in y
    // waits for the longer one and runs from 2 to 3 s.
    Player.animationData.tweenDataList = {
        Step(TransitionType::Append, AnimationType::LocalMove, 1, {2, 0, 0}),
        Step(TransitionType::Join, AnimationType::Scale, 2, {1, 1, 1}),
        Step(TransitionType::Append, AnimationType::Move, 1, {0, 1, 0}),
    };
    Player.Init();

    struct Sample {
        double Time;
        float X, Scale, Y;
    };
    // At 0.5 s, x is 2 * 0.5 = 1 and the scale is 1 + 0.5 / 2 = 1.25. At 1.5 s, x has stopped at 2
    // and the scale is 1.75, while y has not begun. At 2.5 s, y is halfway.
    const Sample samples[] = {{0.5, 1, 1.25f, 0}, {1.5, 2, 1.75f, 0}, {2.5, 2, 2, 0.5f}, {3.5, 2, 2, 1}};
    double now = 0;
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.Time);
        // Run takes a span and not a point in time, hence the difference from the previous sample.
        World.Run(sample.Time - now, FRAME);
        now = sample.Time;
        const Engine::Transform& t = Animated.GetTransform();
        EXPECT_NEAR(sample.X, t.Position().x, 1e-4f);
        EXPECT_NEAR(sample.Scale, t.LocalScale().x, 1e-4f);
        EXPECT_NEAR(sample.Y, t.Position().y, 1e-4f);
    }
    EXPECT_FALSE(Player.CurrentSequence().IsActive()) << "finished";
}

TEST_F(LevelObjectAnimationPlayerTest, WithoutAutoPlayNothingMovesUntilABehaviourIsInvoked) {
    Player.animationData.autoPlay = false;
    Player.animationData.tweenDataList = {Step(TransitionType::Append, AnimationType::Move, 1, {0, 0, 4})};
    Player.Init();
    // Twice the length of the step, so a sequence that had started by itself would have finished
    // its move.
    World.Run(2, FRAME);
    EXPECT_EQ(Vector3{}, Animated.GetTransform().Position());

    // Time counts from this call and not from Init: half of the one-second step gives half of 4,
    // which is 2.
    Player.InvokeBehaviour();
    World.Run(0.5, FRAME);
    EXPECT_NEAR(2, Animated.GetTransform().Position().z, 1e-4f);

    // Called while the first sequence is only halfway, so a count of 2 would mean that the old one
    // is still running.
    Player.Init();
    EXPECT_EQ(1u, RunningSequences()) << "the sequence built before is killed";
    Animated.SetActive(false);
    EXPECT_EQ(0u, RunningSequences()) << "a waiting sequence goes when its object is disabled";
}

TEST_F(LevelObjectAnimationPlayerTest, RefusesOnlyWhatCannotBePlayedNamingStepAndValue) {
    struct Row {
        const char* Field;
        TweenData Bad;
        std::string Expected;
    };
    // Changes one member of a default step, so each row has a single reason to be refused.
    const auto with = [](auto change) {
        TweenData step;
        change(step);
        return step;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Row rows[] = {
        {"transitionType", with([](TweenData& s) { s.transitionType = static_cast<TransitionType>(2); }),
         "tweenDataList[1].transitionType 2 is not Append (0) or Join (1)"},
        {"negative transitionType", with([](TweenData& s) { s.transitionType = static_cast<TransitionType>(-1); }),
         "tweenDataList[1].transitionType -1 is not Append (0) or Join (1)"},
        {"a duration far too short to see", with([](TweenData& s) { s.duration = 1e-30f; }),
         "tweenDataList[1].duration 1e-30 is not 0 or at least 0.0001 seconds"},
        {"a duration just short of the shortest", with([](TweenData& s) { s.duration = 9e-5f; }),
         "tweenDataList[1].duration 9e-05 is not 0 or at least 0.0001 seconds"},
        {"a negative duration", with([](TweenData& s) { s.duration = -1; }),
         "tweenDataList[1].duration -1 is not 0 or at least 0.0001 seconds"},
        {"a duration that is no number", with([nan](TweenData& s) { s.duration = nan; }),
         "tweenDataList[1].duration nan is not 0 or at least 0.0001 seconds"},
        {"an endless duration", with([inf](TweenData& s) { s.duration = inf; }),
         "tweenDataList[1].duration inf is not 0 or at least 0.0001 seconds"},
        {"a delay that is no number", with([nan](TweenData& s) { s.delay = nan; }),
         "tweenDataList[1].delay nan is not a number of seconds"},
        {"an end value that is no number", with([nan](TweenData& s) { s.endValueV3.y = nan; }),
         "tweenDataList[1].endValueV3.y nan is not a finite number"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Field);
        // The good step comes first, which is why the messages name index 1. It also means a
        // usable step precedes the refused one, so the count below can tell whether anything built
        // for it stays behind.
        Player.animationData.tweenDataList = {Step(TransitionType::Append, AnimationType::Move, 1, {1, 0, 0}), row.Bad};
        try {
            Player.GetSequence();
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& error) {
            EXPECT_EQ(row.Expected, error.what());
        }
        EXPECT_EQ(0u, RunningSequences()) << "nothing of the refused animation is left";
    }
    // Long enough for the good step to reach x = 1 if any of it were still playing.
    World.Run(1, FRAME);
    EXPECT_EQ(Vector3{}, Animated.GetTransform().Position());
    // The exception is the only report; nothing is logged as well.
    EXPECT_TRUE(Log.Entries().empty());
}

TEST_F(LevelObjectAnimationPlayerTest, NumbersThatNameNothingAreWarnedAboutAndTheStepPlaysWithoutThem) {
    TweenData unknownEase = Step(TransitionType::Append, AnimationType::Move, 1, {1, 0, 0});
    // The first number past the valid range of 0 to 35.
    unknownEase.easeType = 36;
    TweenData unknownAnimation = Step(TransitionType::Join, static_cast<AnimationType>(5), 1, {0, 9, 0});
    TweenData unknownLoop = Step(TransitionType::Join, AnimationType::Scale, 1, {1, 1, 1});
    unknownLoop.loops = 4;
    unknownLoop.loopType = 3;
    TweenData instant = Step(TransitionType::Append, AnimationType::Move, 0, {0, 0, 3});
    Player.animationData.tweenDataList = {unknownEase, unknownAnimation, unknownLoop, instant};
    Player.Init();

    const std::string object = "LevelObjectAnimationPlayer: object 'Animated', ";
    // The whole list is compared, so the warnings must come in step order, one for each bad
    // number, with no others.
    EXPECT_EQ((std::vector<std::string>{
                  object + "tweenDataList[0].easeType 36 is not an easing curve (0 to 35); linear is used",
                  object + "tweenDataList[1].animationType 5 is not an animation type (0 to 4); the step is skipped",
                  object + "tweenDataList[2].loopType 3 is not a loop type (0 to 2); the step plays once"}),
              Log.Messages(Engine::LogLevel::Warning));
    World.Run(0.5, FRAME);
    const Engine::Transform& t = Animated.GetTransform();
    EXPECT_NEAR(0.5f, t.Position().x, 1e-4f) << "linear";
    EXPECT_EQ(0, t.Position().y) << "the unknown animation moves nothing";
    EXPECT_NEAR(1.5f, t.LocalScale().x, 1e-4f) << "joined to the step before the skipped one";
    EXPECT_EQ(0, t.Position().z);
    // 2.5 s have now passed. Had the four loops been kept, the one-second scale step would still
    // be running, and the instant step would still be waiting behind it.
    World.Run(2, FRAME);
    EXPECT_NEAR(2, t.LocalScale().x, 1e-4f) << "one loop";
    EXPECT_EQ((Vector3{1, 0, 3}), t.Position()) << "an instant step at the end";
    EXPECT_FALSE(Player.CurrentSequence().IsActive());
}

TEST_F(LevelObjectAnimationPlayerTest, TheShortestStepWithEveryLoopPlaysFrameAfterFrame) {
    TweenData step = Step(TransitionType::Append, AnimationType::Move, 1e-4f, {1, 0, 0});
    // About 2.1 billion loops of 0.0001 s last over 200 000 s, so the sequence is still active
    // after the run below.
    step.loops = std::numeric_limits<int32_t>::max();
    Player.animationData.tweenDataList = {step};
    Player.Init();
    // Each frame has to get through 2500 loops, and the test needs this to finish in reasonable
    // time.
    World.Run(60, FRAME); // 600 000 loops
    EXPECT_TRUE(Player.CurrentSequence().IsActive());
    const float x = Animated.GetTransform().Position().x;
    // Only the range is checked, because the place within so short a loop depends on rounding.
    EXPECT_TRUE(x >= 0 && x <= 1) << x;
    EXPECT_TRUE(Log.Entries().empty());
}

} // namespace
} // namespace LevelSystem
