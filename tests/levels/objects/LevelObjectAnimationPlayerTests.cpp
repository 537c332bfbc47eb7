#include "levels/objects/LevelObjectAnimationPlayer.h"

#include <gtest/gtest.h>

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

constexpr int32_t LINEAR = 1;
constexpr float FRAME = 0.25f;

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
    LevelObjectAnimationPlayerTest()
        : Animated(World.CreateGameObject("Animated")), Player(Animated.AddComponent<LevelObjectAnimationPlayer>()) {}

    size_t RunningSequences() { return World.GetSystem<Engine::TweenManager>().ActiveCount(); }

    Engine::CapturingLogSink Log;
    Engine::World World;
    Engine::GameObject& Animated;
    LevelObjectAnimationPlayer& Player;
};

TEST_F(LevelObjectAnimationPlayerTest, JoinedStepsStartTogetherAndAnAppendedOneAfterTheLongerOfThem) {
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
    const Sample samples[] = {{0.5, 1, 1.25f, 0}, {1.5, 2, 1.75f, 0}, {2.5, 2, 2, 0.5f}, {3.5, 2, 2, 1}};
    double now = 0;
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.Time);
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
    World.Run(2, FRAME);
    EXPECT_EQ(Vector3{}, Animated.GetTransform().Position());

    Player.InvokeBehaviour();
    World.Run(0.5, FRAME);
    EXPECT_NEAR(2, Animated.GetTransform().Position().z, 1e-4f);

    Player.Init();
    EXPECT_EQ(1u, RunningSequences()) << "the sequence built before is killed";
    Animated.SetActive(false);
    EXPECT_EQ(0u, RunningSequences()) << "a waiting sequence goes when its object is disabled";
}

TEST_F(LevelObjectAnimationPlayerTest, RefusesANumberWithoutMeaningNamingStepAndValue) {
    struct Row {
        const char* Field;
        TweenData Bad;
        std::string Expected;
    };
    const auto with = [](auto change) {
        TweenData step;
        change(step);
        return step;
    };
    const Row rows[] = {
        {"transitionType", with([](TweenData& s) { s.transitionType = static_cast<TransitionType>(2); }),
         "tweenDataList[1].transitionType 2 is not Append (0) or Join (1)"},
        {"negative transitionType", with([](TweenData& s) { s.transitionType = static_cast<TransitionType>(-1); }),
         "tweenDataList[1].transitionType -1 is not Append (0) or Join (1)"},
        {"animationType", with([](TweenData& s) { s.animationType = static_cast<AnimationType>(5); }),
         "tweenDataList[1].animationType 5 is not an animation type (0 to 4)"},
        {"easeType", with([](TweenData& s) { s.easeType = 36; }),
         "tweenDataList[1].easeType 36 is not an easing curve (0 to 35)"},
        {"negative easeType", with([](TweenData& s) { s.easeType = -1; }),
         "tweenDataList[1].easeType -1 is not an easing curve (0 to 35)"},
        {"loopType", with([](TweenData& s) { s.loopType = 3; }),
         "tweenDataList[1].loopType 3 is not a loop type (0 to 2)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Field);
        Player.animationData.tweenDataList = {Step(TransitionType::Append, AnimationType::Move, 1, {1, 0, 0}), row.Bad};
        try {
            Player.GetSequence();
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& error) {
            EXPECT_EQ(row.Expected, error.what());
        }
        EXPECT_EQ(0u, RunningSequences()) << "nothing of the refused animation is left";
    }
    World.Run(1, FRAME);
    EXPECT_EQ(Vector3{}, Animated.GetTransform().Position());
    EXPECT_TRUE(Log.Entries().empty());
}

} // namespace
} // namespace LevelSystem
