/*
 * Checks a grid slot against a real world, event bus and dependency container, with Crate standing
 * in for the items a slot can hold. The fixture puts its bus in the container, and slots that must
 * announce placements get the bus from there. Tests then drive the slot or the crate and compare
 * both ends of the link, the placement count and the crate's own counters. Others cover the slot's
 * box and tint, its level data, and an item destroyed while it is still in a slot.
 */
#include "game/grid/GridSlot.h"

#include <gtest/gtest.h>

#include <string>

#include "GridTestSupport.h"
#include "core/di/DependencyContainer.h"
#include "core/di/IInjectable.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Visual.h"
#include "levels/data/LevelDataMembers.h"

namespace Game::Entities {
namespace {

using Testing::Crate;
using Testing::MakeCrate;
using Testing::MakeSlot;
namespace Events = EventSystem::Events;

struct PlacedCounter {
    int Count = 0;
    void On() { ++Count; }
};

// Container is the process-wide instance, so it is cleared before and after each test to keep one
// test's bus from reaching the next. Member order matters: World is declared last and therefore
// destroyed first, while Bus and Placed still exist.
class GridSlotTest : public ::testing::Test {
protected:
    GridSlotTest() {
        Container.Clear();
        Container.Register<EventSystem::EventBus>(Bus);
        Bus.Subscribe<Events::OnGridItemPlaced>(EventSystem::Handler(&Placed, &PlacedCounter::On));
    }
    // Runs before the members are destroyed, so the container lets go of its Bus entry while the
    // bus is still alive.
    ~GridSlotTest() override { Container.Clear(); }

    // MakeSlot has already activated the slot when the fields are injected here, so tests that
    // expect an announcement do not depend on the slot's own injector.
    GridSlot& InjectedSlot(const std::string& id, Engine::Vector3 position = {}) {
        GridSlot& slot = MakeSlot(World, id, position);
        DependencyInjection::InjectFields(slot, Container);
        return slot;
    }

    DependencyInjection::DependencyContainer& Container = DependencyInjection::DependencyContainer::Instance();
    Engine::CapturingLogSink Log;
    EventSystem::EventBus Bus;
    PlacedCounter Placed;
    Engine::World World;
};

TEST_F(GridSlotTest, AddingLinksBothWaysAndAnnouncesThePlacementWithoutMovingTheItem) {
    GridSlot& slot = InjectedSlot("0", {3, 0, 4});
    Crate& crate = MakeCrate(World);
    slot.AddToSlot(crate);
    EXPECT_EQ(1, Placed.Count);
    EXPECT_EQ(&crate, slot.GridItem());
    EXPECT_EQ(&slot, crate.GridSlot());
    EXPECT_FALSE(slot.IsEmpty());
    // The slot stands at (3, 0, 4) and the crate was made at the origin, so a position still at
    // the origin shows that adding only links.
    EXPECT_EQ(Engine::Vector3(), crate.GetTransform().Position());
}

// The two ways of emptying a slot differ on the item's side: GetFromSlot resets the item's link
// and does not call OnClear, while ClearSlot calls OnClear and leaves the link alone.
TEST_F(GridSlotTest, TakingOutUnlinksBothWaysWhileClearingTellsTheItemAndKeepsItsLink) {
    GridSlot& slot = InjectedSlot("0");
    Crate& crate = MakeCrate(World);
    slot.AddToSlot(crate);
    EXPECT_EQ(&crate, slot.GetFromSlot());
    EXPECT_TRUE(slot.IsEmpty());
    EXPECT_EQ(nullptr, crate.GridSlot());
    EXPECT_EQ(0, crate.Cleared);

    // The same crate can go back in once it has been taken out, as both links were reset.
    slot.AddToSlot(crate);
    slot.ClearSlot();
    EXPECT_TRUE(slot.IsEmpty());
    EXPECT_EQ(1, crate.Cleared);
    EXPECT_EQ(&slot, crate.GridSlot()) << "the caller relinks or recycles it";
    slot.ClearSlot();
    EXPECT_EQ(1, crate.Cleared) << "an empty slot has nobody to tell";
    EXPECT_EQ(nullptr, slot.GetFromSlot());
}

// The pivot sits 2 units above the slot, so returning to the pivot instead would show up as a
// wrong y.
TEST_F(GridSlotTest, AnItemGoesBackToTheSlotsOwnPositionNotItsPivotKeepingItsRotation) {
    GridSlot& slot = InjectedSlot("0", {1.4f, 0, -3.2f});
    Engine::GameObject& pivot = World.CreateGameObject("Pivot", &slot.GetTransform());
    pivot.GetTransform().SetLocalPosition({0, 2, 0});
    slot.SetPivotTransform(&pivot.GetTransform());
    Crate& crate = MakeCrate(World);
    const Engine::Quaternion turned = Engine::Quaternion::Euler(0, 90, 0);
    crate.GetTransform().SetPosition({5, 1, 5});
    crate.GetTransform().SetRotation(turned);

    crate.ResetPosition();
    EXPECT_EQ(Engine::Vector3(5, 1, 5), crate.GetTransform().Position()) << "no slot, nowhere to go";
    slot.AddToSlot(crate);
    crate.ResetPosition();
    EXPECT_EQ(Engine::Vector3(1.4f, 0, -3.2f), crate.GetTransform().Position());
    // Two equal unit quaternions have a dot product of 1; a lost 90 degree turn would give about
    // 0.71.
    EXPECT_FLOAT_EQ(1, Engine::Quaternion::Dot(turned, crate.GetTransform().Rotation()));
    EXPECT_EQ(&pivot.GetTransform(), slot.PivotTransform());
}

TEST_F(GridSlotTest, LevellingUpRaisesTheLevelThenTellsTheItem) {
    Crate& crate = MakeCrate(World, 3);
    crate.LevelUp();
    EXPECT_EQ(4, crate.Level());
    // MakeCrate set level 3 through SetLevel, so a count of exactly 1 also shows that setting a
    // level does not run the level-up hook.
    EXPECT_EQ(1, crate.LevelUps);
}

TEST_F(GridSlotTest, ALaneSlotsBoxIsTwoDeepKeepingItsWidthAndHeight) {
    struct DepthCase {
        bool Lane;
        Engine::Vector3 Size;
    };
    const DepthCase cases[] = {{false, {1.2f, 0.1f, 1.2f}}, {true, {1.2f, 0.1f, 2.0f}}};
    for (const DepthCase& row : cases) {
        SCOPED_TRACE(row.Lane);
        // The fourth argument keeps the slot unlocked, because a locked slot is tinted
        // LOCKED_COLOR whatever its kind.
        GridSlot& slot = MakeSlot(World, "0", {}, false, row.Lane);
        EXPECT_EQ(row.Lane, slot.IsLaneGrid());
        EXPECT_EQ(row.Size, slot.Collider()->Size());
        EXPECT_EQ(row.Lane ? GridSlot::LANE_COLOR : GridSlot::ORDINARY_COLOR, slot.Look()->Tint);
    }
    // Made a lane slot after the template built it as an ordinary one.
    GridSlot& later = MakeSlot(World, "1");
    later.SetLaneGrid(true);
    // Depth has to follow the flag even after the box exists: 1.2 becomes 2.0 while x and y stay
    // as built.
    EXPECT_EQ(Engine::Vector3(1.2f, 0.1f, 2.0f), later.Collider()->Size());
}

TEST_F(GridSlotTest, ALaneSlotInsideALaneTemplateIsFilledWhenFirstActive) {
    Engine::GameObject& lane = World.CreateGameObject("Lane", nullptr, false);
    Engine::GameObject& child = World.CreateGameObject("LaneSlot", &lane.GetTransform(), false);
    GridSlot& slot = GridPrefabs::BuildGridSlot(child, true);
    // The parent is still inactive here, so the child becomes active in the hierarchy only with
    // the next line. No InjectFields call is made in this test.
    child.SetActive(true);
    lane.SetActive(true);
    slot.AddToSlot(MakeCrate(World));
    EXPECT_EQ(1, Placed.Count) << "its own injector found the bus";
}

TEST_F(GridSlotTest, TheLevelDataLocksTheSlotAndTheItemsLevel) {
    GridSlot& slot = MakeSlot(World, "0");
    LevelSystem::LevelDataMemberList members;
    slot.DeclareLevelData(members);
    const LevelSystem::LevelDataMemberList::Member* locked = members.Find("isLocked");
    ASSERT_NE(nullptr, locked);
    std::string error;
    EXPECT_TRUE(locked->Read("true", error));
    EXPECT_FALSE(slot.IsAvailable());
    EXPECT_EQ(GridSlot::LOCKED_COLOR, slot.Look()->Tint);
    EXPECT_EQ("true", locked->Write());
    // A quoted string is valid text but no bool, so Read reports failure and must not touch the
    // value set before.
    EXPECT_FALSE(locked->Read("\"yes\"", error));
    EXPECT_FALSE(slot.IsAvailable()) << "text that is no bool leaves the lock";

    Crate& crate = MakeCrate(World);
    LevelSystem::LevelDataMemberList itemMembers;
    crate.DeclareLevelData(itemMembers);
    ASSERT_NE(nullptr, itemMembers.Find("_level"));
    EXPECT_TRUE(itemMembers.Find("_level")->Read("3", error));
    EXPECT_EQ(3, crate.Level());
}

TEST_F(GridSlotTest, AnItemDestroyedByOthersLeavesItsSlotEmpty) {
    GridSlot& slot = InjectedSlot("0");
    Crate& crate = MakeCrate(World);
    slot.AddToSlot(crate);
    World.Destroy(crate.GetGameObject());
    World.Step(0.02f);
    EXPECT_TRUE(slot.IsEmpty());
    // The slot must give null here rather than a pointer to the destroyed crate.
    EXPECT_EQ(nullptr, slot.GridItem());
}

} // namespace
} // namespace Game::Entities
