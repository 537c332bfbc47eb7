#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"

namespace {

using Engine::Component;
using Engine::FramePhase;
using Engine::World;
using Journal = std::vector<std::string>;

class FrameRecorder : public Component {
public:
    explicit FrameRecorder(Journal& journal) : _journal(&journal) {}

protected:
    void Start() override { _journal->push_back("Start"); }
    void FixedUpdate() override { _journal->push_back("FixedUpdate"); }
    void Update() override { _journal->push_back("Update"); }
    void LateUpdate() override { _journal->push_back("LateUpdate"); }
    void OnTriggerStay(Engine::Collider&) override { _journal->push_back("OnTriggerStay"); }
    void OnDestroy() override { _journal->push_back("OnDestroy"); }

private:
    Journal* _journal;
};

TEST(FrameLoop, PhasesRunInTheDocumentedOrder) {
    Journal journal; // outlives the world, whose teardown still writes to it
    World world;
    const std::pair<FramePhase, const char*> phases[] = {
        {FramePhase::FixedStep, "hook:FixedStep"},     {FramePhase::Input, "hook:Input"},
        {FramePhase::AfterUpdate, "hook:AfterUpdate"}, {FramePhase::Animation, "hook:Animation"},
        {FramePhase::Tweens, "hook:Tweens"},           {FramePhase::Render, "hook:Render"},
        {FramePhase::EndOfFrame, "hook:EndOfFrame"},   {FramePhase::FrameEnd, "hook:FrameEnd"},
    };
    for (const auto& [phase, label] : phases) {
        world.AddHook(phase, [&journal, label = std::string(label)] { journal.push_back(label); });
    }
    auto& trigger = world.CreateGameObject("trigger");
    trigger.AddComponent<Engine::BoxCollider>().SetTrigger(true);
    trigger.AddComponent<FrameRecorder>(journal);
    world.CreateGameObject("other").AddComponent<Engine::BoxCollider>();
    world.GetInput().SetPointerHandler([&journal](const Engine::PointerEvent&) { journal.push_back("pointer"); });
    world.GetInput().QueuePointerDown({10, 10});

    world.Step(0.02f); // exactly one fixed step
    world.Destroy(trigger);
    journal.push_back("--destroy requested");
    world.Step(0.0f); // no fixed step at zero time

    const Journal expected = {
        "Start",           "FixedUpdate",      "OnTriggerStay",    "hook:FixedStep", "pointer",
        "hook:Input",      "Update",           "hook:AfterUpdate", "hook:Animation", "hook:Tweens",
        "LateUpdate",      "hook:Render",      "hook:EndOfFrame",  "hook:FrameEnd",  "--destroy requested",
        "hook:Input",      "hook:AfterUpdate", "hook:Animation",   "hook:Tweens",    "hook:Render",
        "hook:EndOfFrame", "OnDestroy",        "hook:FrameEnd",
    };
    EXPECT_EQ(expected, journal);
}

TEST(FrameLoop, HooksOrderedByOrderAndRemovableFromInside) {
    Journal journal; // outlives the world, whose teardown still writes to it
    World world;
    world.AddHook(
        FramePhase::AfterUpdate, [&] { journal.push_back("late"); }, 10);
    Engine::HookId self = 0;
    self = world.AddHook(FramePhase::AfterUpdate, [&] {
        journal.push_back("once");
        world.RemoveHook(self);
        world.AddHook(
            FramePhase::AfterUpdate, [&] { journal.push_back("added"); }, -5);
    });
    world.Step(0.01f);
    world.Step(0.01f);
    EXPECT_EQ((Journal{"once", "late", "added", "added", "late"}), journal)
        << "a hook added while its phase runs runs in that pass, then in its place";
}

TEST(FrameLoop, TimeScaleZeroFreezesScaledTimeOnly) {
    Journal journal; // outlives the world, whose teardown still writes to it
    World world;
    world.CreateGameObject("a").AddComponent<FrameRecorder>(journal);
    world.Step(0.1f);
    world.GetTime().SetTimeScale(0);
    const double scaledBefore = world.GetTime().TotalTime();
    const auto fixedSteps = [&] { return std::count(journal.begin(), journal.end(), "FixedUpdate"); };
    const auto stepsBefore = fixedSteps();
    for (int i = 0; i < 10; ++i) {
        world.Step(0.1f);
    }
    EXPECT_EQ(scaledBefore, world.GetTime().TotalTime());
    EXPECT_EQ(0.0f, world.GetTime().DeltaTime());
    EXPECT_FLOAT_EQ(0.1f, world.GetTime().UnscaledDeltaTime());
    EXPECT_NEAR(1.1, world.GetTime().UnscaledTotalTime(), 1e-6);
    EXPECT_EQ(11, world.GetTime().FrameCount());
    EXPECT_EQ(stepsBefore, fixedSteps()) << "no fixed steps while time is frozen";
    EXPECT_EQ(11, std::count(journal.begin(), journal.end(), "Update")) << "frames still run";
}

TEST(FrameLoop, FixedStepsFollowScaledTimeWithACappedAccumulator) {
    struct Case {
        const char* Name;
        float TimeScale;
        std::vector<float> Frames;
        int ExpectedSteps;
    };
    const Case cases[] = {
        {"60 fps for one second: fifty 0.02 s steps", 1, std::vector<float>(60, 1.0f / 60.0f), 50},
        {"one 10 s stall is capped at a third of a second", 1, {10.0f}, 16},
        {"double speed doubles the steps", 2, std::vector<float>(30, 1.0f / 60.0f), 50},
        {"negative and NaN frames count as zero", 1, {-1.0f, std::numeric_limits<float>::quiet_NaN()}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Journal journal;
        World world;
        world.CreateGameObject("a").AddComponent<FrameRecorder>(journal);
        world.GetTime().SetTimeScale(c.TimeScale);
        for (float f : c.Frames) {
            world.Step(f);
        }
        EXPECT_EQ(c.ExpectedSteps, std::count(journal.begin(), journal.end(), "FixedUpdate"));
    }
}

TEST(FrameLoop, DeltaTimeInsideFixedStepIsTheStep) {
    World world;
    float seen = -1;
    world.AddHook(FramePhase::FixedStep, [&] { seen = world.GetTime().DeltaTime(); });
    world.Step(0.05f);
    EXPECT_FLOAT_EQ(0.02f, seen);
    EXPECT_FLOAT_EQ(0.05f, world.GetTime().DeltaTime());
}

} // namespace

namespace {

// Logs its name each update.
class NamedUpdater : public Engine::Component {
public:
    NamedUpdater(Journal& journal, std::string name) : _journal(&journal), _name(std::move(name)) {}

protected:
    void Update() override { _journal->push_back(_name); }

private:
    Journal* _journal;
    std::string _name;
};

// Components update in scene, object and component order; destroying some, in any mix and in the same frame as
// new ones start, leaves the others in that order and never calls the destroyed ones again.
TEST(FrameLoop, UpdatesKeepTheirOrderAcrossDestroysAndStarts) {
    using Objects = std::vector<Engine::GameObject*>;
    struct Case {
        const char* Name;
        std::function<void(World&, Objects&, Journal&)> Change;
        Journal Expected;
    };
    const Case cases[] = {
        {"nothing changed", [](World&, Objects&, Journal&) {}, {"a1", "a2", "b1", "c1", "d1"}},
        {"an object destroyed", [](World& w, Objects& o, Journal&) { w.Destroy(*o[1]); }, {"a1", "a2", "c1", "d1"}},
        {"a component destroyed",
         [](World& w, Objects& o, Journal&) { w.Destroy(*o[0]->GetComponents<NamedUpdater>()[0]); },
         {"a2", "b1", "c1", "d1"}},
        {"the first and the last objects destroyed",
         [](World& w, Objects& o, Journal&) {
             w.Destroy(*o[0]);
             w.Destroy(*o[3]);
         },
         {"b1", "c1"}},
        {"a component and another object destroyed",
         [](World& w, Objects& o, Journal&) {
             w.Destroy(*o[0]->GetComponents<NamedUpdater>()[1]);
             w.Destroy(*o[2]);
         },
         {"a1", "b1", "d1"}},
        {"one destroyed while another starts",
         [](World& w, Objects& o, Journal& j) {
             w.Destroy(*o[1]);
             o[2]->AddComponent<NamedUpdater>(j, "c2");
             w.CreateGameObject("e").AddComponent<NamedUpdater>(j, "e1");
         },
         {"a1", "a2", "c1", "c2", "d1", "e1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Journal journal;
        World world;
        Objects objects;
        for (const char* name : {"a", "b", "c", "d"}) {
            objects.push_back(&world.CreateGameObject(name));
            objects.back()->AddComponent<NamedUpdater>(journal, std::string(name) + "1");
        }
        objects[0]->AddComponent<NamedUpdater>(journal, "a2");
        world.Step(1.0f / 60);
        c.Change(world, objects, journal);
        world.Step(1.0f / 60); // the change takes effect at the end of this frame
        journal.clear();
        world.Step(1.0f / 60);
        world.Step(1.0f / 60);
        Journal twice = c.Expected;
        twice.insert(twice.end(), c.Expected.begin(), c.Expected.end());
        EXPECT_EQ(twice, journal);
    }
}

} // namespace

namespace {

// Logs its name at each Update and LateUpdate, and runs a one-off action in its Update when given one. It has every
// per-frame hook, so the frame loop learns nothing new about it after its start.
class OrderProbe : public Engine::Component {
public:
    OrderProbe(Journal& journal, std::string name) : _journal(&journal), _name(std::move(name)) {}
    std::function<void()> OnNextUpdate;

protected:
    void FixedUpdate() override {}
    void Update() override {
        _journal->push_back(_name);
        if (auto action = std::exchange(OnNextUpdate, nullptr)) {
            action();
        }
    }
    void LateUpdate() override { _journal->push_back("late " + _name); }

private:
    Journal* _journal;
    std::string _name;
};

// Four root objects a, b, c, d in the active scene, a child b.1 under b, and x built inactive between b and c.
struct OrderScene {
    Journal journal;
    World world;
    std::vector<Engine::GameObject*> objects;
    Engine::GameObject* child = nullptr;
    Engine::GameObject* late = nullptr;

    OrderScene() {
        for (const char* name : {"a", "b", "x", "c", "d"}) {
            const bool inactive = std::string(name) == "x";
            Engine::GameObject& object = world.CreateGameObject(name, nullptr, !inactive);
            object.AddComponent<OrderProbe>(journal, name);
            if (inactive) {
                late = &object;
            } else {
                objects.push_back(&object);
            }
            if (std::string(name) == "b") {
                child = &world.CreateGameObject("b.1", &object.GetTransform());
                child->AddComponent<OrderProbe>(journal, "b.1");
            }
        }
    }
    Engine::GameObject& Named(char name) const { return *objects[static_cast<size_t>(name - 'a')]; }
    // The names in one frame's Update pass, then the same in its LateUpdate pass.
    static Journal Frame(const std::vector<std::string>& names) {
        Journal frame = names;
        for (const std::string& name : names) {
            frame.push_back("late " + name);
        }
        return frame;
    }
};

// Components tick in scene order (the persistent scene first, then by creation), and in a scene by the order in
// which objects came into it, created there or moved there; components of one object in the order they were added.
// An object that starts late still ticks where it was created.
TEST(FrameLoop, ComponentsTickInSceneOrderAcrossMovesAndLateStarts) {
    struct Case {
        const char* Name;
        std::function<void(OrderScene&)> Change;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {
        {"nothing changed", [](OrderScene&) {}, {"a", "b", "b.1", "c", "d"}},
        {"an object kept across scenes goes first",
         [](OrderScene& s) { s.world.DontDestroyOnLoad(s.Named('c')); },
         {"c", "a", "b", "b.1", "d"}},
        {"a child moves with its parent",
         [](OrderScene& s) { s.world.DontDestroyOnLoad(s.Named('b')); },
         {"b", "b.1", "a", "c", "d"}},
        {"an object moved away and back comes last",
         [](OrderScene& s) {
             s.world.DontDestroyOnLoad(s.Named('a'));
             s.Named('a').GetTransform().SetParent(&s.Named('d').GetTransform());
         },
         {"b", "b.1", "c", "d", "a"}},
        {"an object moved into a newer scene follows the older scene's objects",
         [](OrderScene& s) {
             Engine::Scene& other = s.world.CreateScene("other");
             Engine::GameObject& holder = other.CreateGameObject("holder");
             s.Named('a').GetTransform().SetParent(&holder.GetTransform());
         },
         {"b", "b.1", "c", "d", "a"}},
        {"an object activated late ticks where it was made",
         [](OrderScene& s) { s.late->SetActive(true); },
         {"a", "b", "b.1", "x", "c", "d"}},
        {"a component added to an old object follows that object's others",
         [](OrderScene& s) { s.Named('b').AddComponent<OrderProbe>(s.journal, "b2"); },
         {"a", "b", "b2", "b.1", "c", "d"}},
        {"moves and starts together",
         [](OrderScene& s) {
             s.late->SetActive(true);
             s.world.DontDestroyOnLoad(s.Named('d'));
             s.Named('a').AddComponent<OrderProbe>(s.journal, "a2");
             s.world.DontDestroyOnLoad(s.Named('a'));
         },
         {"d", "a", "a2", "b", "b.1", "x", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        OrderScene scene;
        scene.world.Step(1.0f / 60);
        c.Change(scene);
        scene.world.Step(1.0f / 60); // starts and moves take effect from this frame's walks
        scene.journal.clear();
        scene.world.Step(1.0f / 60);
        EXPECT_EQ(OrderScene::Frame(c.Expected), scene.journal);
    }
}

// A move made while the frame's components update leaves that pass as it was and counts from the next pass: the
// moved object is neither skipped nor called twice.
TEST(FrameLoop, AnObjectMovedDuringUpdateTicksInItsNewPlaceFromTheNextPass) {
    OrderScene scene;
    scene.world.Step(1.0f / 60);
    scene.Named('a').GetComponent<OrderProbe>()->OnNextUpdate = [&scene] {
        scene.world.DontDestroyOnLoad(scene.Named('d'));
    };
    scene.journal.clear();
    scene.world.Step(1.0f / 60);
    const Journal expected = {"a", "b", "b.1", "c", "d", "late d", "late a", "late b", "late b.1", "late c"};
    EXPECT_EQ(expected, scene.journal);
    scene.journal.clear();
    scene.world.Step(1.0f / 60);
    EXPECT_EQ(OrderScene::Frame({"d", "a", "b", "b.1", "c"}), scene.journal);
}

// An object switched off stays out of the frame passes; switched on again, it ticks in its old place, within the
// pass that is running when that place is still to come.
TEST(FrameLoop, AnObjectSwitchedBackOnTicksInItsPlace) {
    struct Case {
        const char* Name;
        char Switcher; // switches the object on in its Update
        char Switched;
        Journal Expected; // the frame in which it is switched on
    };
    const Case cases[] = {
        {"switched on by one before it", 'a', 'c', OrderScene::Frame({"a", "b", "b.1", "c", "d"})},
        {"switched on by one after it", 'd', 'b', {"a", "c", "d", "late a", "late b", "late b.1", "late c", "late d"}},
        {"switched on by the one just after it",
         'b',
         'a',
         {"b", "b.1", "c", "d", "late a", "late b", "late b.1", "late c", "late d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        OrderScene scene;
        scene.world.Step(1.0f / 60);
        scene.Named(c.Switched).SetActive(false);
        scene.world.Step(1.0f / 60);
        scene.world.Step(1.0f / 60);
        Engine::GameObject& switched = scene.Named(c.Switched);
        scene.Named(c.Switcher).GetComponent<OrderProbe>()->OnNextUpdate = [&switched] { switched.SetActive(true); };
        scene.journal.clear();
        scene.world.Step(1.0f / 60);
        EXPECT_EQ(c.Expected, scene.journal);
        scene.journal.clear();
        scene.world.Step(1.0f / 60);
        EXPECT_EQ(OrderScene::Frame({"a", "b", "b.1", "c", "d"}), scene.journal);
    }
}

// Switched off and on by others within one pass: whether it ticks depends only on whether it is on when its turn
// comes, and the one destroyed is never called again.
TEST(FrameLoop, WhatOthersSwitchDuringAPassTicksIfOnWhenItsTurnComes) {
    using Action = std::function<void(OrderScene&)>;
    struct Case {
        const char* Name;
        std::vector<std::pair<char, Action>> Actions; // run in the Update of the named object
        Journal Expected;                             // the frame of the actions
    };
    auto off = [](char name) { return [name](OrderScene& s) { s.Named(name).SetActive(false); }; };
    auto on = [](char name) { return [name](OrderScene& s) { s.Named(name).SetActive(true); }; };
    const Case cases[] = {
        {"switched off by one before it",
         {{'a', off('c')}},
         {"a", "b", "b.1", "d", "late a", "late b", "late b.1", "late d"}},
        {"switched off and on again before its turn",
         {{'a', off('c')}, {'b', on('c')}},
         OrderScene::Frame({"a", "b", "b.1", "c", "d"})},
        {"switched off after its turn and on again",
         {{'c', off('b')}, {'d', on('b')}},
         OrderScene::Frame({"a", "b", "b.1", "c", "d"})},
        {"its component switched off and on",
         {{'a',
           [](OrderScene& s) {
               s.Named('c').GetComponent<OrderProbe>()->SetEnabled(false);
               s.Named('c').GetComponent<OrderProbe>()->SetEnabled(true);
           }}},
         OrderScene::Frame({"a", "b", "b.1", "c", "d"})},
        {"destroyed by one before it",
         {{'a', [](OrderScene& s) { s.world.Destroy(s.Named('d')); }}},
         {"a", "b", "b.1", "c", "late a", "late b", "late b.1", "late c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        OrderScene scene;
        scene.world.Step(1.0f / 60);
        for (const auto& [name, action] : c.Actions) {
            scene.Named(name).GetComponent<OrderProbe>()->OnNextUpdate = [&scene, action] { action(scene); };
        }
        scene.journal.clear();
        scene.world.Step(1.0f / 60);
        EXPECT_EQ(c.Expected, scene.journal);
    }
}

} // namespace
