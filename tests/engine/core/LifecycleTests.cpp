/*
 * Drives a World through creating, activating, stepping and destroying objects, and compares the
 * hooks their components receive with an expected list. Recorder components append to a journal
 * owned by the test, so a single list shows the order within and across objects, and "--" markers
 * pushed between actions show which action caused which hook. Tearing down a World fires hooks
 * too, so a journal has to be declared before its World or in an outer scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

using Engine::Component;
using Engine::GameObject;
using Engine::World;

// Writes "<name>.<Hook>" for every hook into a shared journal.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string name) : _journal(&journal), _name(std::move(name)) {}

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { _journal->push_back(_name + "." + hook); }
    // Not owned. It is written to on every hook, including those fired from the World's
    // destructor.
    std::vector<std::string>* _journal;
    std::string _name;
};

using Journal = std::vector<std::string>;

TEST(Lifecycle, HookOrderAcrossCreationActivationAndDestruction) {
    // Act gets a fresh world and an empty journal. Expected covers what is written up to the end
    // of Act, before the world is torn down.
    struct Case {
        const char* Name;
        std::function<void(World&, Journal&)> Act;
        Journal Expected;
    };
    const std::vector<Case> cases = {
        {"created active: awake and enable at once, start before the first update",
         [](World& w, Journal& j) {
             // On an active object AddComponent itself runs Awake and OnEnable, which is why both
             // come before the "--step" marker.
             w.CreateGameObject("a").AddComponent<Recorder>(j, "a");
             j.push_back("--step");
             w.Step(0.01f);
         },
         {"a.Awake", "a.OnEnable", "--step", "a.Start", "a.Update", "a.LateUpdate"}},
        {"created inactive: nothing until it is activated",
         [](World& w, Journal& j) {
             GameObject& go = w.CreateGameObject("a", nullptr, false);
             go.AddComponent<Recorder>(j, "a");
             // This step must leave no trace: the expected list begins with "--activate".
             w.Step(0.01f);
             j.push_back("--activate");
             go.SetActive(true);
             w.Step(0.01f);
         },
         {"--activate", "a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},
        {"a child inactive through its parent gets nothing; enabling the parent wakes it",
         [](World& w, Journal& j) {
             GameObject& parent = w.CreateGameObject("p", nullptr, false);
             GameObject& child = w.CreateGameObject("c", &parent.GetTransform());
             child.AddComponent<Recorder>(j, "c");
             // ActiveSelf is the child's own flag and stays true; ActiveInHierarchy also depends
             // on the parent.
             EXPECT_TRUE(child.ActiveSelf());
             EXPECT_FALSE(child.ActiveInHierarchy());
             w.Step(0.01f);
             j.push_back("--activate parent");
             parent.SetActive(true);
             EXPECT_TRUE(child.ActiveInHierarchy());
             j.push_back("--deactivate parent");
             // No step runs while the parent is active, so the child is woken and enabled but has
             // no Start or Update in the expected list.
             parent.SetActive(false);
         },
         {"--activate parent", "c.Awake", "c.OnEnable", "--deactivate parent", "c.OnDisable"}},
        {"destroyed mid-frame: hooks at the end of the frame, no updates after",
         [](World& w, Journal& j) {
             GameObject& go = w.CreateGameObject("a");
             go.AddComponent<Recorder>(j, "a");
             w.Step(0.01f);
             j.push_back("--destroy");
             w.Destroy(go);
             w.Destroy(go); // twice is once
             // The object is still present when this step begins, yet gets no further update, just
             // OnDisable and OnDestroy. The step after it shows that nothing more follows.
             w.Step(0.01f);
             w.Step(0.01f);
         },
         {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "--destroy", "a.OnDisable", "a.OnDestroy"}},
        {"never-activated objects are destroyed without hooks",
         [](World& w, Journal& j) {
             GameObject& go = w.CreateGameObject("a", nullptr, false);
             go.AddComponent<Recorder>(j, "a");
             // The component never woke, so it has nothing to undo: neither OnDisable nor
             // OnDestroy is expected.
             w.Destroy(go);
             w.Step(0.01f);
         },
         {}},
        {"disabling a component pauses it; enabling again does not start it twice",
         [](World& w, Journal& j) {
             auto& r = w.CreateGameObject("a").AddComponent<Recorder>(j, "a");
             w.Step(0.01f);
             j.push_back("--disable");
             r.SetEnabled(false);
             // Adds no Update or LateUpdate while the component is disabled; Start was already
             // used up by the first step.
             w.Step(0.01f);
             j.push_back("--enable");
             r.SetEnabled(true);
             w.Step(0.01f);
         },
         {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "--disable", "a.OnDisable", "--enable",
          "a.OnEnable", "a.Update", "a.LateUpdate"}},
        {"destroying a parent takes its children, disables before destroys",
         [](World& w, Journal& j) {
             GameObject& parent = w.CreateGameObject("p");
             parent.AddComponent<Recorder>(j, "p");
             w.CreateGameObject("c", &parent.GetTransform()).AddComponent<Recorder>(j, "c");
             j.push_back("--destroy");
             w.Destroy(parent);
             // A step of zero length still carries out pending destroys. Both objects were doomed
             // before their first frame, so neither gets Start, and both OnDisable calls come
             // before the first OnDestroy.
             w.Step(0.0f);
         },
         {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "--destroy", "p.OnDisable", "c.OnDisable", "p.OnDestroy",
          "c.OnDestroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Journal journal;
        {
            World world;
            // No case steps more than 3 x 0.01 = 0.03 seconds in total, far short of 1.0, so no
            // FixedUpdate comes due.
            world.GetTime().SetFixedDeltaTime(1.0f); // keep fixed steps out of these journals
            c.Act(world, journal);
            // Pushed while the world is still alive, so hooks from its destructor land after the
            // marker and are cut off with it.
            journal.push_back("--end");
        }
        // What the world's teardown adds is checked elsewhere.
        journal.erase(std::find(journal.begin(), journal.end(), "--end"), journal.end());
        EXPECT_EQ(c.Expected, journal);
    }
}

// Activation finishes one component before going on to the next: Awake and OnEnable come as a
// pair, not all Awakes first.
TEST(Lifecycle, ComponentsOfOneObjectAwakeInOrderWhenBuiltInactive) {
    Journal journal; // outlives the world, whose teardown still writes to it
    World world;
    GameObject& go = world.CreateGameObject("a", nullptr, false);
    go.AddComponent<Recorder>(journal, "first");
    go.AddComponent<Recorder>(journal, "second");
    go.SetActive(true);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ((Journal{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"}), journal);
}

TEST(Lifecycle, WorldTeardownDisablesAndDestroysEverythingOnce) {
    Journal journal;
    {
        World world;
        world.CreateGameObject("a").AddComponent<Recorder>(journal, "a");
        GameObject& b = world.CreateGameObject("b");
        b.AddComponent<Recorder>(journal, "b");
        world.Destroy(b);
        // Drops the Awake and OnEnable entries. It also proves that Destroy merely queues: had it
        // run b's hooks at once, they would be lost here and the comparison below would fail.
        journal.clear();
    }
    // b's destroy was already pending, so it goes first; each hook runs once.
    EXPECT_EQ((Journal{"b.OnDisable", "b.OnDestroy", "a.OnDisable", "a.OnDestroy"}), journal);
}

TEST(Lifecycle, DestroyedObjectHandleReadsNoneAndHooksRanOnce) {
    Journal journal; // outlives the world, whose teardown still writes to it
    World world;
    GameObject& go = world.CreateGameObject("a");
    auto& recorder = go.AddComponent<Recorder>(journal, "a");
    // Handles are taken while both objects exist. Once the destroy is carried out, go and recorder
    // are dangling references, and the handles are the way left to ask about them.
    Engine::Handle<GameObject> objectHandle(&go);
    Engine::Handle<Recorder> componentHandle(&recorder);
    world.Step(0.01f);
    world.Destroy(go);
    EXPECT_TRUE(objectHandle) << "still there until the end of the frame";
    world.Step(0.01f);
    EXPECT_FALSE(objectHandle);
    EXPECT_FALSE(componentHandle);
    EXPECT_EQ(nullptr, componentHandle.Get());
    // A new object may take the freed slot; the old handle must still read none.
    world.CreateGameObject("b");
    EXPECT_FALSE(objectHandle);
    // Counting single entries keeps the check independent of how many update hooks the steps
    // added.
    EXPECT_EQ(1, std::count(journal.begin(), journal.end(), "a.OnDisable"));
    EXPECT_EQ(1, std::count(journal.begin(), journal.end(), "a.OnDestroy"));
}

// A component that destroys and creates objects from its hooks.
class Spawner : public Component {
public:
    explicit Spawner(Journal& journal) : _journal(&journal) {}

protected:
    // Runs every frame, so the flag limits it to one spawn. The new object is created while the
    // world is in the middle of its updates.
    void Update() override {
        if (!_spawned) {
            _spawned = true;
            GetWorld().CreateGameObject("late").AddComponent<Recorder>(*_journal, "late");
        }
    }
    // Creates and destroys an object while the world is already carrying out destroys, so the
    // queue grows as it is being worked through.
    void OnDestroy() override { GetWorld().Destroy(GetWorld().CreateGameObject("orphan")); }

private:
    Journal* _journal;
    bool _spawned = false;
};

TEST(Lifecycle, ObjectsMadeDuringUpdateStartNextFrameAndDestroyHooksMayDestroyMore) {
    Journal journal; // outlives the world, whose teardown still writes to it
    World world;
    world.GetTime().SetFixedDeltaTime(1.0f);
    GameObject& spawner = world.CreateGameObject("spawner");
    // Spawner writes nothing itself, so the journal holds just the entries of "late".
    spawner.AddComponent<Spawner>(journal);
    world.Step(0.01f);
    EXPECT_EQ((Journal{"late.Awake", "late.OnEnable"}), journal) << "made during Update: awake at once, no updates";
    // The frame that created "late" gave it not even a LateUpdate; its Start and first updates all
    // come in this one.
    world.Step(0.01f);
    EXPECT_EQ((Journal{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}), journal);

    world.Destroy(spawner);
    world.Step(0.01f);
    EXPECT_EQ(nullptr, world.ActiveScene().Find("spawner"));
    EXPECT_EQ(nullptr, world.ActiveScene().Find("orphan")) << "destroyed by a destroy hook in the same flush";
}

} // namespace
