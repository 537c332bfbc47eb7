/*
 * Checks how a registered template becomes live objects in a world, and what is reported when a
 * name has no template. The fixture registers a lamp and sets up a moved and turned parent before
 * each test. Instantiating runs the template's builder, and the lamp's probe component records the
 * placement it sees in Awake. The tests then compare that record with where the lamp ends up, so
 * they cover the order of placing and waking as well as the final result.
 */
#include "engine/resources/Prefabs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {
using namespace Engine;

// Remembers where its object stood when it woke.
struct PlacementProbe : Component {
    // Neither placement test expects this point, so a probe that did not wake fails the
    // comparison.
    Vector3 AwakePosition{-1, -1, -1};
    Transform* AwakeParent = nullptr;

protected:
    void Awake() override {
        AwakePosition = GetTransform().Position();
        AwakeParent = GetTransform().GetParent();
    }
};

// World positions pass through the parent's rotation in floating point, so they are compared
// within a tolerance.
void ExpectNear(Vector3 expected, Vector3 actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-4f);
    EXPECT_NEAR(expected.y, actual.y, 1e-4f);
    EXPECT_NEAR(expected.z, actual.z, 1e-4f);
}

// A lamp whose template stands 1 up and 2 forward of whatever holds it, with a bulb child.
class PrefabInstance : public testing::Test {
protected:
    // The builder captures nothing, so the registered template does not depend on the fixture that
    // registered it.
    void SetUp() override {
        Prefabs::Register(LAMP, [](GameObject& root) {
            root.GetTransform().SetLocalPosition({0, 1, 2});
            root.AddComponent<PlacementProbe>();
            root.GetWorld().CreateGameObject("Bulb", &root.GetTransform());
        });
        // The parent is moved and turned so that local and world placement differ. At the origin
        // without a turn, a mix-up of the two would go unnoticed.
        _parent.GetTransform().SetPosition({10, 0, 0});
        _parent.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    }
    static constexpr const char* LAMP = "PrefabsTests.Lamp";
    // Must be declared before _parent, whose initialiser creates an object in this world.
    World _world;
    GameObject& _parent = _world.CreateGameObject("Lane");
};

TEST_F(PrefabInstance, UnderAParentKeepsTheTemplatesLocalPlacement) {
    GameObject* lamp = Prefabs::Instantiate(_world, LAMP, &_parent.GetTransform());

    ASSERT_NE(nullptr, lamp);
    // The builder sets no name, so the instance gets its name from the prefab.
    EXPECT_EQ(LAMP, lamp->GetName());
    EXPECT_EQ(&_parent.GetTransform(), lamp->GetTransform().GetParent());
    EXPECT_EQ(&_parent.GetScene(), &lamp->GetScene());
    EXPECT_EQ(Vector3(0, 1, 2), lamp->GetTransform().LocalPosition());
    // The quarter turn swings the local 2 forward onto the x axis, so the lamp stands 2 along x
    // from the parent's 10, and 1 up.
    ExpectNear(_parent.GetTransform().TransformPoint({0, 1, 2}), lamp->GetTransform().Position());
    EXPECT_TRUE(lamp->ActiveInHierarchy());
    EXPECT_NE(nullptr, lamp->GetTransform().Find("Bulb"));
    // Awake ran once the whole template stood in its place.
    ExpectNear(lamp->GetTransform().Position(), lamp->GetComponent<PlacementProbe>()->AwakePosition);
}

// The given placement is in world space and replaces the template's local one. Taken as local, the
// 45 degree turn would read as 135 under a parent turned by 90.
TEST_F(PrefabInstance, AtAPlacementStandsThereWhenItWakes) {
    const Vector3 position{3, 0, 7};
    const Quaternion rotation = Quaternion::Euler(0, 45, 0);
    GameObject* lamp = Prefabs::Instantiate(_world, LAMP, position, rotation, &_parent.GetTransform());

    ASSERT_NE(nullptr, lamp);
    EXPECT_EQ(&_parent.GetTransform(), lamp->GetTransform().GetParent());
    ExpectNear(position, lamp->GetTransform().Position());
    EXPECT_NEAR(0.0f, Quaternion::Angle(rotation, lamp->GetTransform().Rotation()), 0.01f);
    const PlacementProbe& probe = *lamp->GetComponent<PlacementProbe>();
    ExpectNear(position, probe.AwakePosition);
    EXPECT_EQ(&_parent.GetTransform(), probe.AwakeParent);
}

TEST_F(PrefabInstance, MissingPrefabGivesNoneAndNamesIt) {
    CapturingLogSink log;
    // The fixture has already made an object, so the count is compared with its earlier value and
    // not with zero.
    const size_t objectsBefore = _world.ActiveScene().Objects().size();

    EXPECT_EQ(nullptr, Prefabs::Instantiate(_world, "PrefabsTests.Missing", &_parent.GetTransform()));
    EXPECT_EQ(nullptr, Prefabs::Instantiate(_world, "PrefabsTests.Missing", Vector3::Zero(), Quaternion::Identity()));

    EXPECT_EQ(std::vector<std::string>(2, "Prefabs: no prefab is named 'PrefabsTests.Missing'"),
              log.Messages(LogLevel::Error));
    EXPECT_EQ(objectsBefore, _world.ActiveScene().Objects().size());
}

TEST_F(PrefabInstance, CheckRegisteredNamesEveryMissingTemplateAndItsUser) {
    CapturingLogSink log;

    EXPECT_TRUE(Prefabs::CheckRegistered({LAMP}, "pool container 'Lights'"));
    EXPECT_TRUE(log.Entries().empty());

    // The registered name stands between two missing ones, so the check has to go on past both a
    // failure and a success, reporting in list order.
    EXPECT_FALSE(Prefabs::CheckRegistered({"PrefabsTests.Miner", LAMP, "PrefabsTests.Coin"}, "pool container 'Pools'"));
    EXPECT_EQ((std::vector<std::string>{
                  "Prefabs: no prefab is named 'PrefabsTests.Miner', needed by pool container 'Pools'",
                  "Prefabs: no prefab is named 'PrefabsTests.Coin', needed by pool container 'Pools'",
              }),
              log.Messages(LogLevel::Error));
}

} // namespace
