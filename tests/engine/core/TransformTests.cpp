/*
 * Checks how a Transform turns angles into directions, composes placement through its parents and
 * behaves when it is given a new parent. Each test builds its own World, sets local or world
 * values and reads the other kind back, mostly through a comparison with a tolerance because the
 * results pass through rotation arithmetic. The last two tests cover the rules around the
 * hierarchy: no cycles, and children sharing their root's scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;
using Engine::World;

// Compares each component separately without stopping, so one failure still shows the other two.
void ExpectNear(Vector3 expected, Vector3 actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

TEST(Transform, EulerAnglesInDegreesTurnForwardAndUp) {
    struct Case {
        Vector3 Euler, Forward, Up;
    };
    // The last row fixes the order of the turns: pitch 30 takes forward to (0, -0.5, 0.866), then
    // yaw 180 flips z. Yaw first would give y = +0.5.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},  // yaw right
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}}, // pitch down
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}}, // roll left
        {{30, 180, 0}, {0, -0.5f, -0.8660254f}, {0, 0.8660254f, -0.5f}},
    };
    World world;
    Transform& t = world.CreateGameObject("t").GetTransform();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Euler.x << "," << c.Euler.y << "," << c.Euler.z);
        // The same transform serves all rows, so this must replace the earlier rotation, not add
        // to it.
        t.SetEulerAngles(c.Euler);
        ExpectNear(c.Forward, t.Forward());
        ExpectNear(c.Up, t.Up());
        // Euler angles read back give the same rotation.
        EXPECT_NEAR(0, Quaternion::Angle(t.Rotation(), Quaternion::Euler(t.EulerAngles())), 1e-2f);
    }
}

TEST(Transform, HierarchyComposesPositionRotationAndScale) {
    World world;
    Transform& parent = world.CreateGameObject("parent").GetTransform();
    Transform& child = world.CreateGameObject("child", &parent).GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});

    ExpectNear({12, 0, 0}, child.Position()); // forward of the parent is +x, scaled by 2
    ExpectNear({2, 2, 2}, child.LossyScale());
    ExpectNear({1, 0, 0}, child.Forward());
    ExpectNear({0, 0, 1}, parent.InverseTransformPoint(child.Position()));

    child.SetPosition({10, 4, 0});
    // The world offset from the parent is (0, 4, 0); the yaw leaves y alone and the scale of 2
    // halves it.
    ExpectNear({0, 2, 0}, child.LocalPosition());
}

TEST(Transform, SetParentKeepsWorldPlacementOrLocalValues) {
    World world;
    Transform& parent = world.CreateGameObject("parent").GetTransform();
    parent.SetPosition({5, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 1, 1});

    Transform& kept = world.CreateGameObject("kept").GetTransform();
    kept.SetPosition({1, 2, 3});
    // Local values are recomputed to cancel the parent's move, turn and scale, so the object still
    // faces +z under a parent facing +x.
    kept.SetParent(&parent, true);
    ExpectNear({1, 2, 3}, kept.Position());
    ExpectNear({0, 0, 1}, kept.Forward());

    Transform& local = world.CreateGameObject("local").GetTransform();
    local.SetPosition({1, 0, 0});
    local.SetParent(&parent, false);
    ExpectNear({1, 0, 0}, local.LocalPosition());
    ExpectNear({5, 0, -2}, local.Position()); // local x is the parent's -z, scaled by 2
    EXPECT_EQ(&parent, local.GetParent());
    EXPECT_EQ(2u, parent.ChildCount());

    local.SetParent(nullptr, true);
    ExpectNear({5, 0, -2}, local.Position());
    EXPECT_EQ(1u, parent.ChildCount());
}

TEST(Transform, RefusesToParentUnderItsOwnDescendant) {
    World world;
    Engine::CapturingLogSink log;
    Transform& a = world.CreateGameObject("a").GetTransform();
    Transform& b = world.CreateGameObject("b", &a).GetTransform();
    // Accepting this would make a and b each other's parent, and a walk up the chain would never
    // end. The call leaves a as a root and logs one error.
    a.SetParent(&b);
    EXPECT_EQ(nullptr, a.GetParent());
    EXPECT_EQ(1u, log.Count(Engine::LogLevel::Error));
}

TEST(Transform, ChildrenFollowTheirParentIntoThePersistentScene) {
    World world;
    auto& root = world.CreateGameObject("root");
    auto& child = world.CreateGameObject("child", &root.GetTransform());
    // Only the root is handed over; the child must follow by itself.
    world.DontDestroyOnLoad(root);
    EXPECT_EQ(&world.PersistentScene(), &root.GetScene());
    EXPECT_EQ(&world.PersistentScene(), &child.GetScene());
    Engine::Scene& old = world.ActiveScene();
    world.UnloadScene(old);
    // A step of no time gives the unload a frame to finish in, so a child left behind in the old
    // scene would be gone by the check below.
    world.Step(0);
    EXPECT_TRUE(Engine::Handle<Engine::GameObject>(&child));
}

} // namespace
