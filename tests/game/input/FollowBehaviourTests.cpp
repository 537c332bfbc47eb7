/*
 * Runs a follower through one frame for each row of a table and compares where it ends on each
 * axis. The offset is the follower's start minus the target's, here (1, 2, 3) minus the origin, so
 * a target at 10 on every axis gives the goal (11, 12, 13).
 */
#include "game/input/FollowBehaviour.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Game::Input {
namespace {

struct FollowCase {
    const char* Name;
    FollowAxes Follow;
    FollowAxes Smooth;
    float Speed;
    Engine::Vector3 Expected; // after the target moved by (10, 10, 10) and one frame of 0.1 s
};
// The smoothing factor is speed times frame time: 5 * 0.1 = 0.5 moves x from 1 to 1 + 0.5 * 10 =
// 6. At speed 50 the factor is 5 and has to be capped at 1, or the follower would overshoot.
const FollowCase FOLLOWS[] = {
    {"snapping on every axis", {true, true, true}, {false, false, false}, 5, {11, 12, 13}},
    {"smoothing closes half the gap at 5 per second", {true, true, true}, {true, true, true}, 5, {6, 7, 8}},
    {"a smoothing factor beyond 1 snaps", {true, true, true}, {true, true, true}, 50, {11, 12, 13}},
    {"an axis not followed keeps its value", {true, false, true}, {false, false, false}, 5, {11, 2, 13}},
};

TEST(FollowBehaviour, FollowsEachAxisAtItsOffsetSnappingOrSmoothing) {
    for (const FollowCase& row : FOLLOWS) {
        SCOPED_TRACE(row.Name);
        Engine::World world;
        Engine::GameObject& target = world.CreateGameObject("Target");
        Engine::GameObject& follower = world.CreateGameObject("Follower", nullptr, false);
        follower.GetTransform().SetPosition({1, 2, 3});
        auto& follow =
            follower.AddComponent<FollowBehaviour>(&target.GetTransform(), row.Speed, row.Follow, row.Smooth);
        follower.SetActive(true);
        EXPECT_EQ(Engine::Vector3(1, 2, 3), follow.Offset());
        target.GetTransform().SetPosition({10, 10, 10});
        world.Step(0.1f);
        const Engine::Vector3 at = follower.GetTransform().Position();
        EXPECT_NEAR(row.Expected.x, at.x, 1e-4f);
        EXPECT_NEAR(row.Expected.y, at.y, 1e-4f);
        EXPECT_NEAR(row.Expected.z, at.z, 1e-4f);
    }
}

} // namespace
} // namespace Game::Input
