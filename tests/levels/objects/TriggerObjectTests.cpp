/*
 * Checks what happens when something enters a trigger object. The fixture builds a gate at the
 * origin, and movers start ten units away and are moved onto it, after which the world is stepped
 * so that physics can report the overlap. A rock must leave the gate untouched; a player must
 * deactivate it, invoke the observers of its targets and reach OnInteractWith.
 */
#include "levels/objects/TriggerObject.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "levels/objects/BasicLevelObject.h"
#include "levels/objects/IBehaviourObserver.h"

namespace LevelSystem {
namespace {

// Counts calls instead of using a flag, so that a second notification would show up.
class CountingObserver final : public Engine::Component, public IBehaviourObserver {
public:
    void InvokeBehaviour() override { ++Calls; }
    int Calls = 0;
};

class TestPlayer final : public Engine::Component, public IPlayer {
public:
    void OnInteractedWith(ILevelObject&) override {}
};

class Gate final : public TriggerObject<Gate> {
public:
    std::vector<IPlayer*> Players; // handed to OnInteractWith, in order

protected:
    void OnInteractWith(IPlayer& player) override { Players.push_back(&player); }
};

class TriggerObjectTest : public ::testing::Test {
protected:
    TriggerObjectTest() {
        // Created inactive and switched on after both components are added, so the gate never
        // becomes active without its collider.
        Engine::GameObject& gateObject = World.CreateGameObject("Gate", nullptr, false);
        gateObject.AddComponent<Engine::BoxCollider>();
        GateComponent = &gateObject.AddComponent<Gate>();
        gateObject.SetActive(true);
    }

    // A box away from the gate, with an IPlayer or without.
    Engine::GameObject& MakeMover(bool isPlayer) {
        Engine::GameObject& mover = World.CreateGameObject(isPlayer ? "Player" : "Rock", nullptr, false);
        // Starts clear of the gate at the origin, so the overlap begins when the test moves it and
        // not on activation.
        mover.GetTransform().SetPosition({10, 0, 0});
        mover.AddComponent<Engine::BoxCollider>();
        if (isPlayer) {
            mover.AddComponent<TestPlayer>();
        }
        mover.SetActive(true);
        return mover;
    }

    // A level object with an observer on itself and one on a child.
    BasicLevelObject& MakeTarget(std::vector<CountingObserver*>& observers) {
        Engine::GameObject& target = World.CreateGameObject("Target");
        observers.push_back(&target.AddComponent<CountingObserver>());
        Engine::GameObject& child = World.CreateGameObject("Child", &target.GetTransform());
        observers.push_back(&child.AddComponent<CountingObserver>());
        return target.AddComponent<BasicLevelObject>();
    }

    static constexpr float FIXED_STEP = 0.02f;
    Engine::World World;
    Gate* GateComponent = nullptr;
};

TEST_F(TriggerObjectTest, APlayerEnteringHidesTheTriggerTellsEveryTargetAndIsHandedOn) {
    std::vector<CountingObserver*> observers;
    BasicLevelObject& first = MakeTarget(observers);
    BasicLevelObject& second = MakeTarget(observers);
    GateComponent->SetTargetObjects({&first, &second});
    Engine::GameObject& rock = MakeMover(false);
    Engine::GameObject& player = MakeMover(true);

    EXPECT_TRUE(GateComponent->GetComponent<Engine::BoxCollider>()->IsTrigger()) << "made a trigger when set up";
    rock.GetTransform().SetPosition({});
    // The rock gets as many steps as the player does later, so the gate's silence cannot be put
    // down to too little time.
    World.Step(FIXED_STEP);
    World.Step(FIXED_STEP);
    EXPECT_TRUE(GateComponent->GetGameObject().ActiveSelf()) << "only an IPlayer sets it off";
    EXPECT_TRUE(GateComponent->Players.empty());

    player.GetTransform().SetPosition({});
    World.Step(FIXED_STEP);
    World.Step(FIXED_STEP);
    EXPECT_FALSE(GateComponent->GetGameObject().ActiveSelf());
    // Four observers, one on each of two targets and one on each target's child, and exactly one
    // call apiece although the world was stepped twice.
    for (const CountingObserver* observer : observers) {
        EXPECT_EQ(1, observer->Calls);
    }
    EXPECT_EQ((std::vector<IPlayer*>{player.GetComponent<TestPlayer>()}), GateComponent->Players);
}

} // namespace
} // namespace LevelSystem
