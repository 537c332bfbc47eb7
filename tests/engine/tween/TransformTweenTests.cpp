// Tweens made on a transform write it directly; they still never reach a transform that is gone.
#include <gtest/gtest.h>

#include "TweenTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace {

using Engine::Tween;
using Engine::Tweens;
using Engine::Vector3;

class TransformTweenTest : public Engine::Testing::TweenTestBase {};

// Given another target, a move outlives its transform: the frames after the transform went write nothing.
TEST_F(TransformTweenTest, AMoveWhoseTargetWasChangedWritesNothingOnceItsTransformIsGone) {
    Engine::GameObject& keeper = world.CreateGameObject("keeper");
    Engine::GameObject& moved = world.CreateGameObject("moved");
    int updates = 0;
    Tween move = Tweens::Move(moved.GetTransform(), {4, 0, 0}, 1).SetTarget(&keeper).OnUpdate([&] { ++updates; });
    Advance(0.5f);
    ASSERT_EQ(2, updates);
    world.Destroy(moved);
    Advance(0.5f);
    EXPECT_EQ(4, updates);
    EXPECT_FALSE(move.IsActive());
}

} // namespace
