/*
 * Runs ray casts, box casts, trigger contacts and layer masks against a live World. Most tests
 * fill a Row, which owns a fresh world, places unit boxes in it and turns hits back into names, so
 * one list comparison covers both which boxes were hit and in what order. Casts are made straight
 * after objects are placed, with no step in between, while trigger contacts are reported during
 * World::Step. Layer definitions are reached through static calls and belong to no Row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

using Engine::BoxCollider;
using Engine::GameObject;
using Engine::LayerMask;
using Engine::Physics;
using Engine::RaycastHit;
using Engine::Vector3;
using Engine::World;

// Unit boxes along +z at z = 2, 4, 6, ... on chosen layers.
struct Row {
    World world;
    // Borrowed pointers in the order of adding; the objects belong to the world, so a test that
    // destroys one must not use this list afterwards.
    std::vector<GameObject*> boxes;

    GameObject& Add(const char* name, float z, int layer = 0, bool trigger = false) {
        GameObject& go = world.CreateGameObject(name);
        go.GetTransform().SetPosition({0, 0, z});
        go.SetLayer(layer);
        go.AddComponent<BoxCollider>().SetTrigger(trigger);
        boxes.push_back(&go);
        return go;
    }
    // Searches only what Add created, and the first match wins if a name is used twice. It throws
    // on an unknown name, so a typing mistake ends the test with a message instead of a null
    // dereference.
    GameObject& Get(std::string_view name) {
        for (GameObject* go : boxes) {
            if (go->GetName() == name) {
                return *go;
            }
        }
        throw std::runtime_error("no box " + std::string(name));
    }
    std::vector<std::string> Names(const std::vector<RaycastHit>& hits) const {
        std::vector<std::string> names;
        for (const RaycastHit& h : hits) {
            names.push_back(h.GetGameObject().GetName());
        }
        return names;
    }
};

TEST(Physics, RaycastsSkipMaskedDisabledAndInactiveColliders) {
    const int breakable = LayerMask::Define("TestBreakable");
    using Names = std::vector<std::string>;
    struct Case {
        const char* Name;
        // Runs after the three boxes are in place and before the casts; an empty function leaves
        // the row as built.
        std::function<void(Row&)> Arrange;
        // Measured to the face a ray enters, not to the centre. The front faces are at 1.5, 3.5
        // and 5.5, so a limit of 4 reaches a and b but not c.
        float MaxDistance;
        int32_t Mask;
        Names Expected;
    };
    const Engine::Ray ray{{0, 0, 0}, {0, 0, 1}};
    const Case cases[] = {
        {"all hits nearest first", [](Row&) {}, Physics::INFINITE_DISTANCE, LayerMask::EVERYTHING, {"a", "b", "c"}},
        {"length limit stops before the far box", [](Row&) {}, 4.0f, LayerMask::EVERYTHING, {"a", "b"}},
        {"mask picks one layer", [](Row&) {}, Physics::INFINITE_DISTANCE, LayerMask::Bit(breakable), {"b"}},
        {"disabled collider is skipped",
         [](Row& r) { r.Get("a").GetComponent<BoxCollider>()->SetEnabled(false); },
         Physics::INFINITE_DISTANCE,
         LayerMask::EVERYTHING,
         {"b", "c"}},
        {"inactive object is skipped",
         [](Row& r) { r.Get("b").SetActive(false); },
         Physics::INFINITE_DISTANCE,
         LayerMask::EVERYTHING,
         {"a", "c"}},
        {"inactive through the parent is skipped",
         [](Row& r) {
             GameObject& parent = r.world.CreateGameObject("parent");
             // The box's own active flag is left alone, so only the parent's state can hide it.
             r.Get("c").GetTransform().SetParent(&parent.GetTransform());
             parent.SetActive(false);
         },
         Physics::INFINITE_DISTANCE,
         LayerMask::EVERYTHING,
         {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new world for each case, so a disabled collider or inactive object cannot leak into
        // the next one.
        Row row;
        row.Add("c", 6); // made first: the result order must come from distance, not creation
        row.Add("a", 2);
        row.Add("b", 4, breakable);
        c.Arrange(row);
        Physics& physics = row.world.GetPhysics();
        EXPECT_EQ(c.Expected, row.Names(physics.RaycastAll(ray, c.MaxDistance, c.Mask)));
        RaycastHit nearest;
        const bool hit = physics.Raycast(ray, nearest, c.MaxDistance, c.Mask);
        ASSERT_EQ(!c.Expected.empty(), hit);
        // Reads front(), so each case in the table must expect at least one box.
        EXPECT_EQ(c.Expected.front(), nearest.GetGameObject().GetName());
    }
}

TEST(Physics, RayHitReportsPointNormalAndDistanceOnRotatedBoxes) {
    Row row;
    GameObject& box = row.Add("box", 5);
    box.GetTransform().SetEulerAngles({0, 45, 0});
    RaycastHit hit;
    ASSERT_TRUE(row.world.GetPhysics().Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    // Half the diagonal of a unit square is sqrt(0.5), about 0.707, so the hit is at about 4.293
    // rather than the 4.5 of an unturned box.
    EXPECT_NEAR(5 - std::sqrt(0.5f), hit.Distance, 1e-4f); // the corner of the turned box points at us
    EXPECT_NEAR(hit.Distance, hit.Point.z, 1e-4f);
    // Two faces meet at the corner and either may be reported; both normals lean towards the ray,
    // so only the sign is checked.
    EXPECT_LT(hit.Normal.z, 0);

    RaycastHit none;
    EXPECT_FALSE(row.world.GetPhysics().Raycast({{0, 0, 5}, {0, 0, 1}}, none)) << "a ray starting inside misses";
}

TEST(Physics, BoxCastAllSortsHitsByDistanceAndHonoursLength) {
    Row row;
    row.Add("far", -10); // below the box after the sweep turns downwards
    row.Add("near", -3);
    for (GameObject* go : row.boxes) {
        // Add can only set z, so z is reused as the height: near goes from (0, 0, -3) to (0.4, -3,
        // 0).
        Vector3 p = go->GetTransform().Position();
        go->GetTransform().SetPosition({0.4f, p.z, 0}); // put them under the box, off-centre but overlapping
    }
    Physics& physics = row.world.GetPhysics();
    const Vector3 half{0.335f, 0.1f, 0.5f};
    auto hits = physics.BoxCastAll({0, 0, 0}, half, {0, -1, 0});
    ASSERT_EQ((std::vector<std::string>{"near", "far"}), row.Names(hits));
    // The distance is how far the box travels before the faces touch: 3 less both half heights,
    // 2.4.
    EXPECT_NEAR(3 - 0.5f - 0.1f, hits[0].Distance, 1e-4f);
    // The far box would be touched after 9.4, beyond the limit of 5.
    EXPECT_EQ(1u, physics.BoxCastAll({0, 0, 0}, half, {0, -1, 0}, Engine::Quaternion::Identity(), 5).size());
    EXPECT_TRUE(physics.BoxCastAll({3, 0, 0}, half, {0, -1, 0}).empty()) << "off to the side";

    RaycastHit first;
    ASSERT_TRUE(physics.BoxCast({0, 0, 0}, half, {0, -1, 0}, first));
    EXPECT_EQ("near", first.GetGameObject().GetName());
}

// Unlike a ray, a box that already overlaps a collider at the start does report it. Here the cast
// box spans y 0.1 to 0.3 inside a collider spanning -0.5 to 0.5.
TEST(Physics, BoxStartingInsideAColliderHitsAtZero) {
    Row row;
    row.Add("under", 0);
    auto hits = row.world.GetPhysics().BoxCastAll({0, 0.2f, 0}, {0.1f, 0.1f, 0.1f}, {0, -1, 0});
    ASSERT_EQ(1u, hits.size());
    EXPECT_EQ(0, hits[0].Distance);
}

// Writes down trigger callbacks in the order they arrive, so a test can check their sequence as
// well as their number.
class ContactLog : public Engine::Component {
public:
    std::vector<std::string> Seen;

protected:
    void OnTriggerEnter(Engine::Collider& other) override {
        Seen.push_back("enter:" + other.GetGameObject().GetName());
    }
    void OnTriggerStay(Engine::Collider& other) override { Seen.push_back("stay:" + other.GetGameObject().GetName()); }
    void OnTriggerExit(Engine::Collider& other) override { Seen.push_back("exit:" + other.GetGameObject().GetName()); }
};

TEST(Physics, TriggerContactsEachFixedStepWithEnterAndExit) {
    Row row;
    GameObject& patch = row.Add("patch", 0, 0, true);
    auto& log = patch.AddComponent<ContactLog>();
    // Spans z 0 to 1 and so overlaps the patch, which ends at 0.5. Only the patch is a trigger,
    // yet both objects are told.
    GameObject& stone = row.Add("stone", 0.5f);
    auto& stoneLog = stone.AddComponent<ContactLog>();
    row.Add("far", 10);

    row.world.Step(0.04f); // two fixed steps
    // The first fixed step gives enter and stay together, the second gives stay alone.
    EXPECT_EQ((std::vector<std::string>{"enter:stone", "stay:stone", "stay:stone"}), log.Seen);
    EXPECT_EQ((std::vector<std::string>{"enter:patch", "stay:patch", "stay:patch"}), stoneLog.Seen);

    log.Seen.clear();
    stone.GetComponent<BoxCollider>()->SetEnabled(false); // a broken stone hides its collider
    row.world.Step(0.02f);
    EXPECT_EQ((std::vector<std::string>{"exit:stone"}), log.Seen);
    log.Seen.clear();
    row.world.Step(0.02f);
    EXPECT_TRUE(log.Seen.empty());
}

TEST(Physics, LayerNamesAndMasks) {
    // Has to exist before the lookups below, as the last check counts the warnings it caught.
    Engine::CapturingLogSink log;
    EXPECT_EQ(0, LayerMask::NameToLayer("Default"));
    const int character = LayerMask::Define("TestCharacter");
    EXPECT_EQ(character, LayerMask::Define("TestCharacter")) << "defining twice gives the same layer";
    EXPECT_EQ("TestCharacter", LayerMask::LayerToName(character));
    EXPECT_EQ(-1, LayerMask::NameToLayer("NoSuchLayer"));
    // An unknown name adds no bit and does not spoil the rest of the mask.
    EXPECT_EQ(LayerMask::Bit(0) | LayerMask::Bit(character), LayerMask::GetMask({"Default", "TestCharacter", "Nope"}));
    EXPECT_EQ(1u, log.Count(Engine::LogLevel::Warning));
}

} // namespace
