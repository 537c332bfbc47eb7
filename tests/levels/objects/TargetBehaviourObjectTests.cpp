/*
 * Checks which target ids a behaviour object reports: those of its resolved targets while one is
 * alive, else the ids from its data. The same ids are then read and written as JSON through the
 * level data member list. Targeter is the smallest concrete class that allows this, and the world
 * owns it and the targets.
 */
#include "levels/objects/TargetBehaviourObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "levels/data/LevelDataMembers.h"
#include "levels/objects/BasicLevelObject.h"

namespace LevelSystem {
namespace {

using Names = std::vector<std::string>;

class Targeter final : public TargetBehaviourObject<Targeter> {
public:
    void InvokeBehaviour() override {}
};

class TargetBehaviourObjectTest : public ::testing::Test {
protected:
    BasicLevelObject& MakeTarget(const std::string& uid) {
        auto& target = World.CreateGameObject(uid).AddComponent<BasicLevelObject>();
        target.SetUniqueID(uid);
        return target;
    }

    Engine::World World;
    // Needs World to be constructed already, so it must stay declared below it.
    Targeter& Holder = World.CreateGameObject("Holder").AddComponent<Targeter>();
};

TEST_F(TargetBehaviourObjectTest, IdsAreThoseOfTheResolvedTargetsWhileAnyLiveOtherwiseTheDatas) {
    Holder.SetTargetObjectIds({"a", "b"});
    EXPECT_EQ((Names{"a", "b"}), Holder.TargetObjectIds());

    BasicLevelObject& x = MakeTarget("x");
    BasicLevelObject& y = MakeTarget("y");
    Holder.SetTargetObjects({&x, &y});
    EXPECT_EQ((Names{"x", "y"}), Holder.TargetObjectIds());

    World.Destroy(x.GetGameObject());
    World.Step(0);
    ASSERT_EQ(1u, Holder.TargetObjects().size()) << "a destroyed target drops out";
    EXPECT_EQ(&y, &Holder.TargetObjects()[0]->This());
    World.Destroy(y.GetGameObject());
    World.Step(0);
    // With both targets gone the first ids are back, so setting resolved targets must not
    // overwrite the ids from the data.
    EXPECT_EQ((Names{"a", "b"}), Holder.TargetObjectIds());
}

TEST_F(TargetBehaviourObjectTest, DeclaresTheIdsAsALevelDataMember) {
    LevelDataMemberList members;
    Holder.DeclareLevelData(members);
    const LevelDataMemberList::Member* ids = members.Find("TargetObjectIds");
    ASSERT_NE(nullptr, ids);
    std::string error;
    ASSERT_TRUE(ids->Read(R"(["p", "q"])", error)) << error;
    EXPECT_EQ((Names{"p", "q"}), Holder.TargetObjectIds());
    // The text comes back without the space it was read with, so the comparison is with the
    // compact form.
    EXPECT_EQ(R"(["p","q"])", ids->Write());
}

} // namespace
} // namespace LevelSystem
