// Who hears OnTriggerStay on an object whose components change: between steps, and while the stays of a step run.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace {

using Engine::BoxCollider;
using Engine::Collider;
using Engine::GameObject;
using Engine::Vector3;
using Engine::World;

// Writes "<name>:<other's object>" for every stay it hears; OnStay lets a test act while the stays run.
class StayLog final : public Engine::Component {
public:
    StayLog(std::vector<std::string>& into, std::string name) : _into(&into), _name(std::move(name)) {}
    std::function<void()> OnStay;

protected:
    void OnTriggerStay(Collider& other) override {
        _into->push_back(_name + ":" + other.GetGameObject().GetName());
        if (OnStay) {
            OnStay();
        }
    }

private:
    std::vector<std::string>* _into;
    std::string _name;
};

// Hears nothing of stays (the default hook), between the logs.
class Quiet final : public Engine::Component {};

// A patch (trigger) with a stone on it; the stone carries logs a and b around a quiet component.
struct Patch {
    World world;
    std::vector<std::string> heard;
    GameObject* stone;
    StayLog* a;
    StayLog* b;

    Patch() {
        GameObject& patch = world.CreateGameObject("patch");
        patch.AddComponent<BoxCollider>(Vector3{}, Vector3{2, 1, 2}).SetTrigger(true);
        stone = &world.CreateGameObject("stone");
        stone->GetTransform().SetPosition({0.5f, 0, 0});
        stone->AddComponent<BoxCollider>();
        a = &stone->AddComponent<StayLog>(heard, "a");
        stone->AddComponent<Quiet>();
        b = &stone->AddComponent<StayLog>(heard, "b");
    }
    std::vector<std::string> Step() {
        heard.clear();
        world.Step(Engine::Time::DEFAULT_FIXED_DELTA_TIME);
        return heard;
    }
};

using Heard = std::vector<std::string>;

TEST(TriggerStay, TheComponentsAnObjectHasAtEachStepHearIt) {
    struct Row {
        const char* Name;
        std::function<void(Patch&)> Change; // between the second and the third step
        Heard Third;
    };
    const Row rows[] = {
        {"nothing", [](Patch&) {}, {"a:patch", "b:patch"}},
        {"a log added",
         [](Patch& p) { p.stone->AddComponent<StayLog>(p.heard, "c"); },
         {"a:patch", "b:patch", "c:patch"}},
        {"a log destroyed", [](Patch& p) { p.world.Destroy(*p.a); }, {"b:patch"}},
        {"a log switched off", [](Patch& p) { p.b->SetEnabled(false); }, {"a:patch"}},
        {"a quiet component added", [](Patch& p) { p.stone->AddComponent<Quiet>(); }, {"a:patch", "b:patch"}},
        {"the stone switched off and on",
         [](Patch& p) {
             p.stone->SetActive(false);
             p.stone->SetActive(true);
         },
         {"a:patch", "b:patch"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Patch p;
        EXPECT_EQ((Heard{"a:patch", "b:patch"}), p.Step());
        EXPECT_EQ((Heard{"a:patch", "b:patch"}), p.Step()); // the quiet one is no longer asked
        row.Change(p);
        EXPECT_EQ(row.Third, p.Step());
        EXPECT_EQ(row.Third, p.Step());
    }
}

TEST(TriggerStay, ComponentsChangedByAStayAreAskedAsTheListThenStands) {
    struct Row {
        const char* Name;
        std::function<void(Patch&)> During; // run by a's first stay of the third step
        Heard Third;
        Heard Fourth;
    };
    const Row rows[] = {
        {"a log added",
         [](Patch& p) { p.stone->AddComponent<StayLog>(p.heard, "c"); },
         {"a:patch", "b:patch", "c:patch"},
         {"a:patch", "b:patch", "c:patch"}},
        {"the next log destroyed", [](Patch& p) { p.world.Destroy(*p.b); }, {"a:patch"}, {"a:patch"}},
        {"the next log switched off", [](Patch& p) { p.b->SetEnabled(false); }, {"a:patch"}, {"a:patch"}},
        {"itself destroyed", [](Patch& p) { p.world.Destroy(*p.a); }, {"a:patch", "b:patch"}, {"b:patch"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Patch p;
        p.Step();
        p.Step();
        bool done = false;
        p.a->OnStay = [&] {
            if (!done) {
                done = true;
                row.During(p);
            }
        };
        EXPECT_EQ(row.Third, p.Step());
        EXPECT_EQ(row.Fourth, p.Step());
    }
}

} // namespace
