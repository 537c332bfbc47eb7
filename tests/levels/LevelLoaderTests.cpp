/*
 * Runs hand-built levels and the committed ones through a real LevelLoader and checks numbering,
 * member values, placement, targets, animations and error texts. Small helpers turn ids and JSON
 * fragments into LevelData; the fixture's Load hands that to the loader, which takes objects from
 * the pools and fills the fixture's lists and End. One test may load several levels through the
 * same pools, so pooled objects carry values from one level into the next, and several cases
 * depend on that. The old level has to be recycled and its root destroyed before the next load,
 * which is what Dispose does. A refused level shows itself by the text of its LevelLoadError, so
 * many cases compare whole messages.
 */
#include "levels/LevelLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "LevelTestObjects.h"
#include "core/pool/Pool.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenManager.h"
#include "levels/data/TransformData.h"
#include "levels/objects/BasicLevelObject.h"
#include "levels/objects/ILevelObjectObserver.h"
#include "levels/objects/LevelObjectAnimationPlayer.h"
#include "levels/objects/LevelObjectPrefabs.h"
#include "levels/objects/TargetBehaviourObject.h"
#include "levels/utils/JsonParser.h"

namespace LevelSystem {
namespace {

using Engine::Vector3;
using Game::Entities::IAreaBuff;
using Game::Entities::IBreakable;
using Game::Entities::IGridSlot;
using Game::Entities::ILane;
using Testing::TestBuff;
using Testing::TestEndStone;
using Testing::TestGridSlot;
using Testing::TestStone;

using Names = std::vector<std::string>;

// Refers to other objects of its level; does nothing when told to act.
class TestTargeter final : public TargetBehaviourObject<TestTargeter> {
public:
    TestTargeter() : TargetBehaviourObject("targeter") {}
    void InvokeBehaviour() override {}
};

// Writes, when told the level is ready, what it sees of every probe of the level: "uid@z".
class ReadyProbe final : public LevelObjectBehaviourBase<ReadyProbe>, public ILevelObjectObserver {
public:
    explicit ReadyProbe(Names* trace) : LevelObjectBehaviourBase("probe"), _trace(trace) {}

    void OnObjectIsReady() override {
        // Starts from the parent, which is the level root only for a probe that was placed: a
        // probe without a Transform entry would have no siblings to list here. Positions are cut
        // to whole numbers to keep the expected text short, so cases should use whole z values.
        std::string seen = Uid() + " sees";
        for (const ReadyProbe* probe :
             GetTransform().GetParent()->GetGameObject().GetComponentsInChildren<ReadyProbe>()) {
            seen += " " + probe->Uid() + "@" + std::to_string(static_cast<int>(probe->GetTransform().Position().z));
        }
        _trace->push_back(seen);
    }

private:
    Names* _trace;
};

// A template that keeps its own scale whatever the level data says.
class FixedScaleObject final : public LevelObjectBehaviourBase<FixedScaleObject> {
public:
    // With applyScale off, the loader should still take position, rotation and parent from the
    // data and leave only the scale alone.
    FixedScaleObject() : LevelObjectBehaviourBase("fixed_scale") { applyScale = false; }
};

// A pooled component that is no level object.
class PlainComponent final : public Engine::Component {};

// The second argument is raw JSON, not a plain value: true is a flag, while a text needs its own
// quotes inside, as in "\"yes\"".
InstanceFieldData Entry(std::string name, std::string json) {
    return {std::move(name), std::move(json)};
}

// Goes through the same JSON form as real level data. An object without this entry is loaded and
// numbered but does not become a child of the level root, so Find and UniqueIdsUnderRoot do not
// see it.
InstanceFieldData Placed(Vector3 position, Engine::Quaternion rotation = {}, Vector3 scale = Vector3::One()) {
    return Entry("Transform", Utils::JsonParser::ToJson(TransformData{position, rotation, scale}));
}

// The extra braces wrap the field list in the instance's data member; with no fields the object
// keeps whatever its pooled copy already holds.
ObjectInstanceData Object(std::string templateId, std::string uniqueId, std::vector<InstanceFieldData> fields = {}) {
    return {std::move(templateId), std::move(uniqueId), {std::move(fields)}};
}

// Adds nothing of its own. A level without an end stone, a lane or a grid slot is refused at the
// end of its load, so use this for complete lists or for loads that are meant to fail, and
// Playable otherwise.
LevelData Level(std::string id, std::vector<ObjectInstanceData> objects) {
    LevelData level;
    level.id = std::move(id);
    level.ObjectInstanceDataList = std::move(objects);
    return level;
}

// The least a level needs to be played, after the objects a case is about: a slot to buy on, a lane, an end stone.
LevelData Playable(std::string id, std::vector<ObjectInstanceData> objects) {
    // The frame comes last, so the objects of a case keep the first indexes of the lists and
    // Breakables[0] is the case's own first stone. None of the three has a Transform entry, which
    // keeps them out of the ids read under the root.
    objects.push_back(Object("grid_slot", "frame-slot"));
    objects.push_back(Object("lane", "frame-lane"));
    // The kind has to be given: a fresh end stone has kind 0, which the loader refuses. As the
    // last end stone of the level, this one also becomes End, even when the case brings its own.
    objects.push_back(Object("end_stone", "frame-end", {Entry("breakableType", "6")}));
    return Level(std::move(id), std::move(objects));
}

// The text of the LevelLoadError the load throws; empty when it loads.
template <typename Load>
std::string LoadError(Load load) {
    // Only LevelLoadError is turned into text; an exception of another type passes through and
    // fails the test instead of looking like a refusal. An empty result therefore means the load
    // returned normally.
    try {
        load();
    } catch (const LevelLoadError& error) {
        return error.what();
    }
    return "";
}

// Builds a world with pools and a loader for each test, and holds the lists the loader writes to.
// The container, the resource root and the prefab registrations are global, so the constructor
// sets them up before anything is loaded.
class LevelLoaderTest : public ::testing::Test {
protected:
    LevelLoaderTest() {
        // The container is a process-wide singleton, so it is emptied here as well as in the
        // destructor: bindings from another test must not reach this one.
        DependencyInjection::DependencyContainer::Instance().Clear();
        Engine::Resources::SetRoot(GLIMMET_SOURCE_DIR "/assets");
        LevelObjectPrefabs::Register();
        Testing::RegisterStandIn<TestTargeter>("LevelTests.Targeter");
        Testing::RegisterStandIn<ReadyProbe>("LevelTests.Probe", &Trace);
        Testing::RegisterStandIn<FixedScaleObject>("LevelTests.FixedScale");
        // The prefab adds no component, yet its template asks for a TestStone. The pool named
        // "broken" therefore has nothing to hand out, which is how a null clone is provoked.
        Engine::Prefabs::Register("LevelTests.Broken", [](Engine::GameObject&) {});
        PoolSystem::PoolTemplates::Register<TestStone>("LevelTests.Broken");
        Testing::RegisterStandIn<PlainComponent>("LevelTests.Plain");
        // Has to come before the load that follows, which reads a PoolContainer from JSON.
        PoolSystem::PoolContainer::RegisterLoader();
        const std::optional<PoolSystem::PoolContainer> plainKinds =
            Engine::Resources::Load<PoolSystem::PoolContainer>("Data/Pools/Level.json");
        Pools = &Testing::MakePoolManager(World, {Testing::RegisterGameplayStandIns(), plainKinds.value(),
                                                  PoolSystem::PoolContainer{{{"targeter", "LevelTests.Targeter"},
                                                                             {"probe", "LevelTests.Probe"},
                                                                             {"fixed_scale", "LevelTests.FixedScale"},
                                                                             {"broken", "LevelTests.Broken"},
                                                                             {"plain", "LevelTests.Plain"}}}});
        Loader = &World.CreateGameObject("LevelLoader").AddComponent<LevelLoader>();
    }
    // Runs before the members are destroyed, so the world is still alive while the global
    // container and the resource root are put back for the next test.
    ~LevelLoaderTest() override {
        DependencyInjection::DependencyContainer::Instance().Clear();
        Engine::Resources::ResetRoot();
    }

    // Every load gets the same lists and the same End, and the loader starts them afresh: the
    // index checks count from 0 for each level. Pointers copied from the lists before a load still
    // point to pooled objects, but these may now play another part.
    Engine::GameObject& Load(const LevelData& level) {
        return Loader->LoadLevel(*Pools, level, GridSlots, Lanes, Breakables, AreaBuffs, End);
    }

    // As the level controller does between levels.
    void Dispose() {
        // Recycling comes first because placed objects are children of the root; destroying the
        // root before they are taken back would take them with it, and the next level could not
        // reuse them. The step of zero length lets the destruction finish without moving any
        // animation on.
        Pools->RecycleAll();
        if (Engine::GameObject* root = Loader->CurrentLevelObject()) {
            World.Destroy(*root);
        }
        World.Step(0);
    }

    // Searches below the level root only, so an object without a Transform entry gives nullptr,
    // just as an unknown id does. A load must have made a root beforehand.
    template <typename T>
    T* Find(std::string_view uniqueId) const {
        for (T* candidate : Loader->CurrentLevelObject()->GetComponentsInChildren<T>(true)) {
            if (candidate->Uid() == uniqueId) {
                return candidate;
            }
        }
        return nullptr;
    }

    // Ids of the placed objects only. That is why a Playable level with one placed stone gives a
    // single id, although four objects were loaded.
    Names UniqueIdsUnderRoot() const {
        Names ids;
        for (const ILevelObject* object : Loader->CurrentLevelObject()->GetComponentsInChildren<ILevelObject>(true)) {
            ids.push_back(object->Uid());
        }
        return ids;
    }

    // Declared before the world so that it is destroyed after it and also catches what is logged
    // while the world is built and torn down.
    Engine::CapturingLogSink Log;
    Engine::World World;
    Names Trace;
    // Pools and Loader point to objects that live in the world, so the fixture must not delete
    // them.
    PoolSystem::PoolManager* Pools = nullptr;
    LevelLoader* Loader = nullptr;
    std::vector<IGridSlot*> GridSlots;
    std::vector<ILane*> Lanes;
    std::vector<IBreakable*> Breakables;
    std::vector<IAreaBuff*> AreaBuffs;
    Game::Entities::EndStone* End = nullptr;
};

// Takes the id getter as a pointer to member, so one helper serves slots, lanes, stones and buffs,
// whose getters have different names.
template <typename T>
Names IdsOf(const std::vector<T*>& objects, const std::string& (T::*id)() const) {
    Names ids;
    for (const T* object : objects) {
        ids.push_back((object->*id)());
    }
    return ids;
}

// A lane adds its own slot to the slot list at the moment it is loaded. The data order s, l, s2,
// l2 therefore gives slots 0 to 3, with 1 and 3 belonging to the lanes. The end stone shares the
// stones' numbering: it stands between b and c and gets 2.
TEST_F(LevelLoaderTest, NumbersEveryKindDenselyInLoadOrderWithLaneSlotsAmongTheSlots) {
    const LevelData level =
        Level("7", {Object("grid_slot", "s"), Object("lane", "l"), Object("grid_slot", "s2"), Object("stone", "a"),
                    Object("stone", "b"), Object("buff", "f"), Object("end_stone", "e", {Entry("breakableType", "6")}),
                    Object("stone", "c"), Object("lane", "l2"), Object("buff", "f2")});
    Engine::GameObject& root = Load(level);

    EXPECT_EQ("7", root.GetName());
    EXPECT_EQ(&root, Loader->CurrentLevelObject());
    EXPECT_EQ((Names{"0", "1", "2", "3"}), IdsOf(GridSlots, &IGridSlot::SlotId));
    ASSERT_EQ(4u, GridSlots.size());
    // Only 0 and 2 are cast and compared by unique id, because the other two are the lanes' own
    // slots and have no entry in the level data.
    EXPECT_EQ((Names{"s", "s2"}), (Names{dynamic_cast<TestGridSlot&>(*GridSlots[0]).Uid(),
                                         dynamic_cast<TestGridSlot&>(*GridSlots[2]).Uid()}));
    ASSERT_EQ(2u, Lanes.size());
    EXPECT_EQ((Names{"0", "1"}), IdsOf(Lanes, &ILane::LaneId));
    EXPECT_EQ(GridSlots[1], &Lanes[0]->GetGridSlot());
    EXPECT_EQ(GridSlots[3], &Lanes[1]->GetGridSlot());
    EXPECT_EQ((Names{"0", "1", "2", "3"}), IdsOf(Breakables, &IBreakable::StoneId));
    EXPECT_EQ("e", dynamic_cast<TestEndStone&>(*Breakables[2]).Uid());
    EXPECT_EQ((Names{"0", "1"}), IdsOf(AreaBuffs, &IAreaBuff::ID));
    EXPECT_EQ(Breakables[2]->AsEndStone(), End);
    EXPECT_TRUE(Log.Entries().empty());
}

// Each new end stone is compared with the one kept so far, so three of them give two warnings,
// first to second and second to frame-end. All three stay in Breakables, which makes four with the
// ordinary stone.
TEST_F(LevelLoaderTest, KeepsTheLastEndStoneOfTheLevelAndWarnsNamingBoth) {
    const auto end = [](const char* uid) { return Object("end_stone", uid, {Entry("breakableType", "6")}); };
    Load(Playable("3", {end("first"), Object("stone", "s"), end("second")}));
    ASSERT_NE(nullptr, End);
    EXPECT_EQ("frame-end", Testing::EndStoneOf(End)->Uid()) << "the last of three";
    EXPECT_EQ((Names{"Level '3' has more than one end stone: the later object second replaces object first",
                     "Level '3' has more than one end stone: the later object frame-end replaces object second"}),
              Log.Messages(Engine::LogLevel::Warning));
    EXPECT_EQ(4u, Breakables.size()) << "every end stone is a stone of the level";
}

TEST_F(LevelLoaderTest, SetsDeclaredMembersThatHaveAnEntryAndLeavesTheOthers) {
    // The entry "notAMember" matches no declared member and is passed over in silence; the empty
    // log checked further down holds the loader to that.
    Load(Level("1", {Object("grid_slot", "s", {Entry("isLocked", "true"), Entry("notAMember", "\"ignored\"")}),
                     Object("lane", "l"),
                     Object("stone", "a", {Entry("breakableType", "3"), Entry("HasHardCurrency", "true")}),
                     Object("end_stone", "e", {Entry("EndStoneHealth", "120"), Entry("breakableType", "6")}),
                     Object("buff", "f", {Entry("typeData", "2"), Entry("increaseAmountData", "27.5")})}));
    auto& slot = dynamic_cast<TestGridSlot&>(*GridSlots[0]);
    auto& stone = dynamic_cast<TestStone&>(*Breakables[0]);
    auto& buff = dynamic_cast<TestBuff&>(*AreaBuffs[0]);
    EXPECT_TRUE(slot.isLocked);
    // The kinds count from 0 in the data, so 3 is level4.
    EXPECT_EQ(Game::Entities::BreakableTypes::level4, stone.breakableType);
    EXPECT_TRUE(stone.HasHardCurrency);
    EXPECT_EQ(120, Testing::EndStoneOf(End)->EndStoneHealth);
    EXPECT_EQ(Game::Entities::BreakableTypes::end, Testing::EndStoneOf(End)->breakableType);
    EXPECT_EQ(Game::Entities::EffectType::Income, buff.typeData);
    EXPECT_EQ(27.5f, buff.increaseAmountData);
    EXPECT_TRUE(Log.Entries().empty());

    // The same pooled objects in the next level: what its data leaves out stays as the last level set it.
    Dispose();
    Load(Playable("2", {Object("grid_slot", "s"), Object("stone", "a", {Entry("HasHardCurrency", "false")})}));
    // The same addresses show that the pools handed the old objects out again. Without that, a
    // locked slot or a kept stone kind would say nothing about left-out entries.
    EXPECT_EQ(&slot, GridSlots[0]);
    EXPECT_EQ(&stone, Breakables[0]);
    EXPECT_TRUE(slot.isLocked);
    EXPECT_EQ(Game::Entities::BreakableTypes::level4, stone.breakableType);
    EXPECT_FALSE(stone.HasHardCurrency);
}

// Covers three outcomes: a stone takes position, rotation and scale; a template with applyScale
// off takes all but the scale; an object without a Transform entry is not moved under the root.
TEST_F(LevelLoaderTest, PlacesObjectsUnderTheRootTakingWhatTheirTemplateAllows) {
    const Engine::Quaternion turned = Engine::Quaternion::Euler(0, 90, 0);
    Engine::GameObject& root =
        Load(Playable("1", {Object("stone", "a", {Placed({1, 2, 3}, turned, {2, 3, 4})}),
                            Object("fixed_scale", "k", {Placed({4, 0, 5}, turned, {7, 7, 7})}), Object("stone", "b")}));
    const Engine::Transform& stone = Breakables[0]->Transform();
    EXPECT_EQ(&root.GetTransform(), stone.GetParent());
    EXPECT_EQ((Vector3{1, 2, 3}), stone.Position());
    // Rotations are compared by the angle between them, since the trip through JSON and float
    // arithmetic may change the last digits.
    EXPECT_LT(Engine::Quaternion::Angle(turned, stone.Rotation()), 0.01f);
    EXPECT_EQ((Vector3{2, 3, 4}), stone.LocalScale());

    const Engine::Transform& fixed = Find<FixedScaleObject>("k")->GetTransform();
    EXPECT_EQ(&root.GetTransform(), fixed.GetParent()) << "re-parented although it keeps its scale";
    EXPECT_EQ((Vector3{4, 0, 5}), fixed.Position());
    EXPECT_EQ(Vector3::One(), fixed.LocalScale());

    // Index 1 is stone "b": the fixed-scale object between the two stones is no breakable and
    // takes no number.
    EXPECT_NE(&root.GetTransform(), Breakables[1]->Transform().GetParent()) << "no Transform entry, not placed";
}

// The targeter asks for c before a but gets a before c, so the order of the level counts and not
// that of the id list.
TEST_F(LevelLoaderTest, ResolvesTargetIdsToTheLevelsObjectsInLoadOrder) {
    // Stone "c" comes after the targeter on purpose. Its id can be resolved only once all objects
    // exist; resolving while the targeter is being made would lose it.
    Load(Playable("1", {Object("stone", "a", {Placed({})}), Object("stone", "b", {Placed({})}),
                        Object("targeter", "t", {Placed({}), Entry("TargetObjectIds", R"(["c", "missing", "a"])")}),
                        Object("stone", "c", {Placed({})})}));
    TestTargeter* targeter = Find<TestTargeter>("t");
    ASSERT_NE(nullptr, targeter);
    const std::vector<ILevelObject*> targets = targeter->TargetObjects();
    ASSERT_EQ(2u, targets.size()) << "an id no object has is left out";
    EXPECT_EQ(&targets[0]->This(), dynamic_cast<Engine::Component*>(Breakables[0]));
    EXPECT_EQ("a", targets[0]->Uid());
    EXPECT_EQ("c", targets[1]->Uid());
    EXPECT_TRUE(Log.Entries().empty());

    // Reused in the next level, it takes that level's targets, not the ids of the last level's.
    Dispose();
    Load(Playable("2", {Object("stone", "x", {Placed({})}), Object("stone", "y", {Placed({})}),
                        Object("targeter", "t2", {Placed({}), Entry("TargetObjectIds", R"(["y"])")})}));
    // The check of identity comes first, because leftovers from the old level could only show up
    // in a reused targeter.
    ASSERT_EQ(targeter, Find<TestTargeter>("t2"));
    EXPECT_EQ((Names{"y"}), targeter->TargetObjectIds());
}

// Probe p is made first and still sees q at z = 8. A loader that told each object as soon as it
// was made would give "p sees p@3" instead.
TEST_F(LevelLoaderTest, TellsObjectsTheyAreReadyOnlyOnceTheWholeLevelIsBuilt) {
    Load(Playable("1", {Object("probe", "p", {Placed({0, 0, 3})}), Object("probe", "q", {Placed({0, 0, 8})})}));
    EXPECT_EQ((Names{"p sees p@3 q@8", "q sees p@3 q@8"}), Trace);
}

TEST_F(LevelLoaderTest, StartsTheAnimationAnObjectsDataCarriesAndRecyclingStopsIt) {
    // One step that moves y by 4 in 2 seconds. Four frames of 0.25 s cover half of the duration,
    // so linear easing gives y = 2.
    const std::string rise =
        R"({"tweenDataList":[{"animationType":0,"duration":2,"easeType":1,"endValueV3":{"x":0,"y":4,"z":0}}]})";
    Load(Playable("1", {Object("basic_object", "r", {Placed({0, 0, 5}), Entry("LevelObjectAnimationPlayer", rise)})}));
    auto* rock = Find<BasicLevelObject>("r");
    ASSERT_NE(nullptr, rock);
    auto* player = rock->GetComponent<LevelObjectAnimationPlayer>();
    ASSERT_NE(nullptr, player);
    World.Run(1, 0.25f);
    EXPECT_NEAR(2.0f, rock->GetTransform().Position().y, 1e-4f) << "relative, linear, half way";

    // Recycles without destroying the root, unlike Dispose, so that the position can be watched
    // for another second. A sequence still running would carry y from 2 on to 4.
    Pools->RecycleAll();
    EXPECT_FALSE(player->CurrentSequence().IsActive());
    const Vector3 stopped = rock->GetTransform().Position();
    World.Run(1, 0.25f);
    EXPECT_EQ(stopped, rock->GetTransform().Position());

    // Handed out again for a level that gives it no animation: it keeps its player, which stays still.
    if (Engine::GameObject* root = Loader->CurrentLevelObject()) {
        // The second half of Dispose, done by hand since the pools were recycled above.
        World.Destroy(*root);
    }
    World.Step(0);
    Load(Playable("2", {Object("basic_object", "r2", {Placed({0, 0, 5})})}));
    ASSERT_EQ(rock, Find<BasicLevelObject>("r2"));
    EXPECT_EQ(player, rock->GetComponent<LevelObjectAnimationPlayer>());
    World.Run(1, 0.25f);
    EXPECT_EQ((Vector3{0, 0, 5}), rock->GetTransform().Position());
    // Counts in the whole world, so a tween left over from the first level would be noticed even
    // if it no longer moved this rock.
    EXPECT_EQ(0u, World.GetSystem<Engine::TweenManager>().ActiveCount());
}

TEST_F(LevelLoaderTest, StopsWithCloneIsNullWhenAPoolHandsOutNothing) {
    // Uses Level without the frame: the load stops at the second object and never gets as far as
    // the check for an end stone, a lane and a slot.
    const LevelData level = Level("1", {Object("stone", "a", {Placed({})}), Object("broken", "x", {Placed({})}),
                                        Object("stone", "b", {Placed({})})});
    try {
        Load(level);
        FAIL() << "no error";
    } catch (const LevelLoadError& error) {
        EXPECT_STREQ("Clone is null!", error.what());
    }
    EXPECT_EQ((Names{"a"}), UniqueIdsUnderRoot()) << "the root keeps what was made before";
    EXPECT_EQ(1u, Breakables.size());
}

// The messages are compared in full, so they have to name the level, the object, its template and
// the entry. Each bad object stands between two good stones, which shows that the load stops right
// at it.
TEST_F(LevelLoaderTest, StopsWithAClearErrorWhenAnEntryDoesNotFit) {
    struct Row {
        const char* Name;
        ObjectInstanceData Broken;
        std::string Expected;
    };
    const std::string where = "Level 'broken', object u (template ";
    // Numbers in the messages follow from the data. The cut transform, for example, is 12
    // characters long, so the reader misses the value at offset 12, the end of the text.
    const Row rows[] = {
        {"a flag given as text", Object("grid_slot", "u", {Entry("isLocked", "\"yes\"")}),
         where + "'grid_slot'), entry 'isLocked': the value does not fit the member: expected true or false"},
        {"a stone kind given as a fraction", Object("stone", "u", {Entry("breakableType", "1.5")}),
         where + "'stone'), entry 'breakableType': the value does not fit the member: expected a 32-bit integer"},
        {"target ids given as one text", Object("targeter", "u", {Entry("TargetObjectIds", "\"a\"")}),
         where + "'targeter'), entry 'TargetObjectIds': the value does not fit the member: expected an array"},
        {"a transform cut short", Object("stone", "u", {Entry("Transform", R"({"position":)")}),
         where + "'stone'), entry 'Transform': not a transform: Invalid value. (at offset 12)"},
        {"a rotation without numbers", Object("stone", "u", {Entry("Transform", R"({"rotation":{"w":"one"}})")}),
         where + "'stone'), entry 'Transform': not a transform: expected a number at rotation.w"},
        {"an unknown transition type",
         Object("basic_object", "u",
                {Entry("LevelObjectAnimationPlayer", R"({"tweenDataList":[{},{"transitionType":7}]})")}),
         where + "'basic_object'), entry 'LevelObjectAnimationPlayer': tweenDataList[1].transitionType 7 is not "
                 "Append (0) or Join (1)"},
        {"an animation step too short to see",
         Object("basic_object", "u",
                {Entry("LevelObjectAnimationPlayer", R"({"tweenDataList":[{"duration":1e-30,"loops":2147483647}]})")}),
         where + "'basic_object'), entry 'LevelObjectAnimationPlayer': tweenDataList[0].duration 1e-30 is not 0 or "
                 "at least 0.0001 seconds"},
        {"a scale of 0", Object("stone", "u", {Entry("Transform", R"({"scale":{"x":1,"y":0,"z":1}})")}),
         where + "'stone'), entry 'Transform': scale.y 0 is not above 0"},
        {"a negative scale", Object("stone", "u", {Entry("Transform", R"({"scale":{"x":-2,"y":1,"z":1}})")}),
         where + "'stone'), entry 'Transform': scale.x -2 is not above 0"},
        {"a template without a level object", Object("plain", "u"),
         where + "'plain'): the template has no level-object component"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const LevelData level = Level(
            "broken", {Object("stone", "before", {Placed({})}), row.Broken, Object("stone", "after", {Placed({})})});
        try {
            Load(level);
            ADD_FAILURE() << "no error";
        } catch (const LevelLoadError& error) {
            EXPECT_EQ(row.Expected, error.what());
        }
        // Looks for the stones before and after but not for u itself: whether u already hangs
        // under the root depends on which of its entries was refused.
        const Names made = UniqueIdsUnderRoot();
        EXPECT_NE(made.end(), std::find(made.begin(), made.end(), "before"));
        EXPECT_EQ(made.end(), std::find(made.begin(), made.end(), "after")) << "the load stopped there";
        EXPECT_EQ(0u, World.GetSystem<Engine::TweenManager>().ActiveCount()) << "no half-built animation runs";
        // Each row leaves a half-built level behind, so it is cleared away before the next one
        // loads.
        Dispose();
    }

    // The game goes on: the next level loads.
    Load(Playable("next", {Object("stone", "a", {Placed({})})}));
    EXPECT_EQ((Names{"a"}), UniqueIdsUnderRoot());
}

// Ids and templates are checked for the whole list before the first object is taken from a pool.
// The rows are written as JSON because a missing member and a null cannot be expressed through the
// Object helper.
TEST_F(LevelLoaderTest, RefusesObjectsWithoutATemplateWithAPoolOrAnIdOfTheirOwnBeforeMakingAny) {
    struct Row {
        const char* Name;
        const char* Object; // the second object of the asset, as JSON
        std::string Expected;
    };
    // The index is 1 because a valid stone with the id "first" always comes before the object
    // under test.
    const std::string where = "Level 'bad', ObjectInstanceDataList[1] ";
    const Row rows[] = {
        {"no templateId", R"({"uniqueId":"u"})", where + "(unique id 'u'): templateId is missing or empty"},
        {"an empty templateId", R"({"templateId":"","uniqueId":"u"})",
         where + "(unique id 'u'): templateId is missing or empty"},
        {"a templateId without a pool", R"({"templateId":"rock","uniqueId":"u"})",
         where + "(unique id 'u'): templateId 'rock' names no pool"},
        {"no uniqueId", R"({"templateId":"stone"})", where + "(template 'stone'): uniqueId is missing or empty"},
        {"a null uniqueId", R"({"templateId":"stone","uniqueId":null})",
         where + "(template 'stone'): uniqueId is missing or empty"},
        {"the uniqueId of another object", R"({"templateId":"stone","uniqueId":"first"})",
         where + "(template 'stone'): uniqueId 'first' is the id of ObjectInstanceDataList[0] already"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        std::string error;
        const std::optional<LevelData> level = LevelData::FromJson(
            std::string(R"({"id":"bad","ObjectInstanceDataList":[{"templateId":"stone","uniqueId":"first"},)") +
                row.Object + "]}",
            error);
        // Parsing has to succeed, or the case would test the JSON reader: it is the loader that
        // must refuse these objects.
        ASSERT_TRUE(level) << error;
        EXPECT_EQ(row.Expected, LoadError([&] { Load(*level); }));
        // The root itself exists even after such a refusal, which is why it can be searched here.
        EXPECT_TRUE(UniqueIdsUnderRoot().empty()) << "refused before any object was made";
        EXPECT_TRUE(Breakables.empty());
        Dispose();
    }
}

TEST_F(LevelLoaderTest, RefusesATransformWithANullOrAScaleNotAboveZero) {
    struct Row {
        const char* Transform;
        const char* Member; // named in the error
    };
    const Row rows[] = {
        {R"({"rotation":{"x":null,"y":0,"z":0,"w":1}})", "rotation.x"},
        {R"({"position":{"x":0,"y":0,"z":null}})", "position.z"},
        {R"({"scale":{"x":1,"y":null,"z":1}})", "scale.y"},
        {R"({"scale":{"x":1,"y":1,"z":0}})", "scale.z"},
        {R"({"scale":{"x":-0.5,"y":1,"z":1}})", "scale.x"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Transform);
        const std::string error =
            LoadError([&] { Load(Playable("bad", {Object("stone", "u", {Entry("Transform", row.Transform)})})); });
        // A null is refused by the transform's check, or by the JSON reader where it takes no null for a number.
        EXPECT_TRUE(error.starts_with("Level 'bad', object u (template 'stone'), entry 'Transform': ")) << error;
        EXPECT_NE(std::string::npos, error.find(row.Member)) << error;
        // The stone is already in Breakables when its transform is refused, so it can be reached
        // through the list although it was never put under the root.
        EXPECT_NE(&Loader->CurrentLevelObject()->GetTransform(), Breakables[0]->Transform().GetParent())
            << "not placed";
        Dispose();
    }
}

TEST_F(LevelLoaderTest, RefusesDataMembersOutsideTheirRangeOnceApplied) {
    struct Row {
        const char* Name;
        ObjectInstanceData Object;
        std::string Expected; // empty: the level loads
    };
    // A pooled object keeps the members an asset leaves out, and its values are checked too: each row sets all of
    // its object's members but the first, which meets an end stone fresh from its pool.
    const std::string where = "Level 'bad', object u (template ";
    const auto buff = [](const char* type, const char* amount) {
        return Object("buff", "u", {Entry("typeData", type), Entry("increaseAmountData", amount)});
    };
    // The first row has to stay first. Any level that loads sets kind 6 on an end stone, and once
    // that stone is recycled, an entry without a kind would find 6 and pass. The other rows probe
    // both ends of each range: a bonus of 0 or 1000 loads, while -5 and 1000.5 are refused.
    const Row rows[] = {
        {"an end stone without its kind", Object("end_stone", "u"),
         where + "'end_stone'), entry 'breakableType': 0 is not the end stone's kind (6, end)"},
        {"the last stone kind", Object("stone", "u", {Entry("breakableType", "5")}), ""},
        {"a stone of the end stone's kind", Object("stone", "u", {Entry("breakableType", "6")}),
         where + "'stone'), entry 'breakableType': 6 is not a stone kind (0 to 5, level1 to level6)"},
        {"a negative stone kind", Object("stone", "u", {Entry("breakableType", "-1")}),
         where + "'stone'), entry 'breakableType': -1 is not a stone kind (0 to 5, level1 to level6)"},
        {"an end stone of a stone's kind", Object("end_stone", "u", {Entry("breakableType", "2")}),
         where + "'end_stone'), entry 'breakableType': 2 is not the end stone's kind (6, end)"},
        {"the last effect type and the largest bonus", buff("2", "1000"), ""},
        {"the first effect type and no bonus", buff("0", "0"), ""},
        {"an unknown effect type", buff("3", "20"),
         where + "'buff'), entry 'typeData': 3 is not an effect type (0 to 2)"},
        {"a negative effect type", buff("-1", "20"),
         where + "'buff'), entry 'typeData': -1 is not an effect type (0 to 2)"},
        {"a negative bonus", buff("1", "-5"),
         where + "'buff'), entry 'increaseAmountData': -5 is not a bonus in percent (0 to 1000)"},
        {"a bonus past the largest", buff("1", "1000.5"),
         where + "'buff'), entry 'increaseAmountData': 1000.5 is not a bonus in percent (0 to 1000)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // LoadError gives an empty text for a level that loads, which matches the empty Expected
        // of the valid rows.
        EXPECT_EQ(row.Expected, LoadError([&] { Load(Playable("bad", {row.Object})); }));
        Dispose();
    }

    // A bonus given as null reads as NaN, which no range holds (or the JSON reader refuses the null itself).
    const std::string error = LoadError([&] { Load(Playable("bad", {buff("1", "null")})); });
    EXPECT_TRUE(error.starts_with(where + "'buff'), entry 'increaseAmountData': ")) << error;
}

// Only one fault is reported for each level, and the end stone is looked at first: the empty level
// lacks all three parts, yet its message names the end stone alone.
TEST_F(LevelLoaderTest, RefusesALevelWithoutEndStoneLaneOrSlotAndTheNextLevelStillLoads) {
    const ObjectInstanceData slot = Object("grid_slot", "s");
    const ObjectInstanceData lane = Object("lane", "l");
    const ObjectInstanceData end = Object("end_stone", "e", {Entry("breakableType", "6")});
    struct Row {
        const char* Name;
        std::vector<ObjectInstanceData> Objects;
        const char* Expected;
    };
    // In the last row the slot list is not empty, since the lane brought its own slot. The check
    // has to leave such slots out, or a level with nowhere to buy a character would pass.
    const Row rows[] = {
        {"nothing at all", {}, "Level 'bad': the level has no end stone"},
        {"no end stone", {slot, lane, Object("stone", "a")}, "Level 'bad': the level has no end stone"},
        {"no lane", {slot, end}, "Level 'bad': the level has no lane"},
        {"only the lanes' own slots", {lane, end}, "Level 'bad': the level has no grid slot besides the lanes' own"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(row.Expected, LoadError([&] { Load(Level("bad", row.Objects)); }));
        Dispose();
    }
    Load(Level("good", {slot, lane, end}));
    // Two slots, s and the lane's own, and one lane make 3.
    EXPECT_EQ(3u, GridSlots.size() + Lanes.size());
    EXPECT_NE(nullptr, End);
}

// Unknown animation, easing and loop types do not stop a level, unlike an unknown transition type:
// the loader warns and falls back. The first step is dropped; the second keeps its 2 seconds and
// its rise of 4.
TEST_F(LevelLoaderTest, LoadsAnAnimationWhoseNumbersNameNothingAndWarnsNamingTheObjectAndStep) {
    const std::string rise = R"({"tweenDataList":[{"animationType":9},)"
                             R"({"animationType":0,"duration":2,"easeType":99,"loopType":7,"loops":3,)"
                             R"("endValueV3":{"x":0,"y":4,"z":0}}]})";
    Load(Playable("1", {Object("basic_object", "r", {Placed({0, 0, 5}), Entry("LevelObjectAnimationPlayer", rise)})}));
    auto* rock = Find<BasicLevelObject>("r");
    ASSERT_NE(nullptr, rock);
    const std::string object = "LevelObjectAnimationPlayer: object r ('" + rock->GetGameObject().GetName() + "'), ";
    EXPECT_EQ((Names{object + "tweenDataList[0].animationType 9 is not an animation type (0 to 4); the step is skipped",
                     object + "tweenDataList[1].easeType 99 is not an easing curve (0 to 35); linear is used",
                     object + "tweenDataList[1].loopType 7 is not a loop type (0 to 2); the step plays once"}),
              Log.Messages(Engine::LogLevel::Warning));
    World.Run(1, 0.25f);
    EXPECT_NEAR(2.0f, rock->GetTransform().Position().y, 1e-4f) << "linear, half way, the skipped step took no time";
    // Now 3 seconds in. Had the three loops been kept, a restarted second round would be half way
    // up again at y = 2; staying at 4 shows a single play.
    World.Run(2, 0.25f);
    EXPECT_NEAR(4.0f, rock->GetTransform().Position().y, 1e-4f) << "played once";
}

// The repeated id is the very last object, so the check must go through all 200001. Comparing each
// pair would take about 20 billion comparisons; the test sets no time limit itself, but such a
// check would make it crawl.
TEST_F(LevelLoaderTest, AHugeLevelWithARepeatedIdIsRefusedAtOnceAndMakesNothing) {
    constexpr size_t OBJECTS = 200000;
    std::vector<ObjectInstanceData> objects;
    objects.reserve(OBJECTS + 1);
    for (size_t i = 0; i < OBJECTS; ++i) {
        objects.push_back(Object(i % 2 ? "stone" : "grid_slot", "id" + std::to_string(i)));
    }
    // "id7" was given to the object at index 7, and this one lands at index 200000, which are the
    // two indexes in the message.
    objects.push_back(Object("stone", "id7"));
    EXPECT_EQ("Level 'huge', ObjectInstanceDataList[200000] (template 'stone'): uniqueId 'id7' is the id of "
              "ObjectInstanceDataList[7] already",
              LoadError([&] { Load(Level("huge", std::move(objects))); }));
    EXPECT_TRUE(UniqueIdsUnderRoot().empty());
}

// Runs all levels through the same pools one after the other, as in play, so values left on
// recycled objects meet the next level's data. The log must stay empty to the end, which also
// rules out warnings such as a second end stone.
TEST_F(LevelLoaderTest, LoadsEveryCommittedLevelWithOneEndStoneAndDenseIds) {
    const std::vector<LevelData> levels = LevelData::LoadAll();
    std::set<std::string> ids;
    for (const LevelData& level : levels) {
        // The set drops duplicates, so 14 levels and 14 ids together mean that no id is used
        // twice.
        ids.insert(level.id);
    }
    ASSERT_EQ(14u, levels.size());
    EXPECT_EQ(14u, ids.size());

    for (const LevelData& level : levels) {
        SCOPED_TRACE("level " + level.id);
        ASSERT_NO_THROW(Load(level));
        // Equal counts mean that each object of the level carries a Transform entry, because only
        // placed objects are found under the root.
        EXPECT_EQ(level.ObjectInstanceDataList.size(), UniqueIdsUnderRoot().size()) << "every object placed";

        ASSERT_NE(nullptr, End);
        size_t endStones = 0;
        for (size_t i = 0; i < Breakables.size(); ++i) {
            EXPECT_EQ(std::to_string(i), Breakables[i]->StoneId());
            endStones += Breakables[i]->AsEndStone() ? 1 : 0;
        }
        EXPECT_EQ(1u, endStones);
        EXPECT_GT(Testing::EndStoneOf(End)->EndStoneHealth, 0);
        ASSERT_FALSE(Lanes.empty());
        for (size_t i = 0; i < Lanes.size(); ++i) {
            EXPECT_EQ(std::to_string(i), Lanes[i]->LaneId());
        }
        for (size_t i = 0; i < GridSlots.size(); ++i) {
            EXPECT_EQ(std::to_string(i), GridSlots[i]->SlotId());
        }
        for (size_t i = 0; i < AreaBuffs.size(); ++i) {
            EXPECT_EQ(std::to_string(i), AreaBuffs[i]->ID());
        }
        Dispose();
    }
    EXPECT_TRUE(Log.Entries().empty());
}

TEST_F(LevelLoaderTest, TheRocksBesideTheEndStoneKeepTurningFrameAfterFrame) {
    const std::vector<LevelData> levels = LevelData::LoadAll();
    const auto first = std::find_if(levels.begin(), levels.end(), [](const LevelData& l) { return l.id == "1"; });
    ASSERT_NE(levels.end(), first);
    Load(*first);
    std::vector<Engine::Transform*> rocks;
    std::vector<Engine::Quaternion> starts;
    for (BasicLevelObject* object : Loader->CurrentLevelObject()->GetComponentsInChildren<BasicLevelObject>()) {
        // Having a player marks a rock as animated. This works because the pools are fresh: an
        // object reused from an earlier level keeps its player even when it has no animation.
        if (object->GetComponent<LevelObjectAnimationPlayer>()) {
            rocks.push_back(&object->GetTransform());
            starts.push_back(object->GetTransform().LocalRotation());
        }
    }
    ASSERT_EQ(2u, rocks.size());

    // A turn every 6 s, at one speed: 60 degrees a second, on through the end of each third of a turn.
    double now = 0;
    // These are times since the load, so each run covers only the difference to the one before.
    // All are multiples of the 0.25 s frame, which makes the frames land exactly on them. 2.0 is
    // the end of a third of a turn, and 2.25 lies just past it.
    for (const double seconds : {0.25, 1.0, 2.0, 2.25, 4.5, 6.0, 7.75, 20.0}) {
        SCOPED_TRACE(seconds);
        World.Run(seconds - now, 0.25f);
        now = seconds;
        for (size_t i = 0; i < rocks.size(); ++i) {
            // The turn is applied on the right of the starting rotation, so it goes around the
            // rock's own y axis however the rock was placed. Full turns are taken off first: at
            // 7.75 s, 465 degrees become 105, and at 20 s, 1200 become 120.
            const Engine::Quaternion expected =
                starts[i] * Engine::Quaternion::Euler(0, static_cast<float>(std::fmod(60 * seconds, 360.0)), 0);
            EXPECT_LT(Engine::Quaternion::Angle(expected, rocks[i]->LocalRotation()), 0.1f);
        }
    }
    EXPECT_TRUE(Log.Entries().empty());
}

} // namespace
} // namespace LevelSystem
