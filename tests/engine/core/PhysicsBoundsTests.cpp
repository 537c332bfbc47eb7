// Physics keeps each collider's world bounds between queries; these check that a query after any change that moves
// or reshapes a box sees the box where it now is.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

using Engine::BoxCollider;
using Engine::Quaternion;
using Engine::Ray;
using Engine::RaycastHit;
using Engine::Transform;
using Engine::Vector3;
using Engine::World;

// A box under a holder, under a base; a second base off to the side. The ray runs along +z through x = y = 0.
struct Stage {
    World world;
    Transform& base = world.CreateGameObject("base").GetTransform();
    Transform& holder = world.CreateGameObject("holder", &base).GetTransform();
    Transform& boxTransform = world.CreateGameObject("box", &holder).GetTransform();
    BoxCollider& box = boxTransform.GetGameObject().AddComponent<BoxCollider>();
    Transform& side = world.CreateGameObject("side").GetTransform();
    const Ray ray{{0, 0, -10}, {0, 0, 1}};

    Stage() {
        base.SetPosition({0, 0, 2});
        holder.SetLocalPosition({0, 0, 1});
        side.SetPosition({0, 0, 30});
    }
    // What a ray cast must answer for the box as it stands, worked out from its bounds directly.
    void ExpectRayMeetsTheBoxWhereItIs() {
        const Engine::Bounds b = box.WorldBounds();
        RaycastHit hit;
        const bool found = world.GetPhysics().Raycast(ray, hit);
        if (b.Min.x <= 0 && b.Max.x >= 0 && b.Min.y <= 0 && b.Max.y >= 0) {
            ASSERT_TRUE(found);
            EXPECT_FLOAT_EQ(b.Min.z - ray.Origin.z, hit.Distance);
        } else {
            EXPECT_FALSE(found) << "the box left the ray";
        }
        const std::vector<Engine::Collider*> overlapping =
            world.GetPhysics().OverlapBox(b.Center(), b.Extents() * 0.5f);
        EXPECT_EQ(1u, overlapping.size());
    }
};

TEST(PhysicsBounds, QueriesSeeABoxAfterEveryChangeThatMovesOrReshapesIt) {
    struct Case {
        std::string Name;
        std::function<void(Stage&)> Change;
    };
    const Case cases[] = {
        {"base moved along the ray",
         [](Stage& s) {
             s.base.SetPosition({0, 0, 7});
         }},
        {"base moved off the ray",
         [](Stage& s) {
             s.base.SetPosition({5, 0, 2});
         }},
        {"holder scaled",
         [](Stage& s) {
             s.holder.SetLocalScale({4, 4, 4});
         }},
        {"base turned a quarter", [](Stage& s) { s.base.SetRotation(Quaternion::Euler(0, 90, 0)); }},
        {"box moved itself",
         [](Stage& s) {
             s.boxTransform.SetLocalPosition({0, 0, -2});
         }},
        {"box centre moved",
         [](Stage& s) {
             s.box.SetCenter({0, 3, 0});
         }},
        {"box made longer",
         [](Stage& s) {
             s.box.SetSize({1, 1, 6});
         }},
        {"holder moved under the side base", [](Stage& s) { s.holder.SetParent(&s.side, false); }},
        {"holder made a root, world kept",
         [](Stage& s) {
             s.base.SetPosition({0, 0, 12});
             s.holder.SetParent(nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Stage stage;
        stage.ExpectRayMeetsTheBoxWhereItIs(); // bounds kept from here on
        const Engine::Bounds before = stage.box.WorldBounds();
        c.Change(stage);
        EXPECT_FALSE(before.Min == stage.box.WorldBounds().Min && before.Max == stage.box.WorldBounds().Max)
            << "the change should move or reshape the box";
        stage.ExpectRayMeetsTheBoxWhereItIs();
        // A query with nothing changed in between still answers the same.
        stage.ExpectRayMeetsTheBoxWhereItIs();
    }
}

TEST(PhysicsBounds, MovingAnUnrelatedObjectKeepsTheAnswer) {
    Stage stage;
    stage.ExpectRayMeetsTheBoxWhereItIs();
    stage.side.SetPosition({0, 0, -50});
    stage.ExpectRayMeetsTheBoxWhereItIs();
}

} // namespace
