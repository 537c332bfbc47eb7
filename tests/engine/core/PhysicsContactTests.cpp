// Trigger contacts among many boxes: every overlapping (trigger, other) pair is told, and no other, whether the
// field is small or crowded, and whatever odd boxes it holds.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

using Engine::BoxCollider;
using Engine::Collider;
using Engine::GameObject;
using Engine::Vector3;
using Engine::World;

using Pair = std::pair<std::string, std::string>; // (trigger, other) by object name

// Every trigger enter a trigger's object hears, as (its name, the other's name).
struct Entered {
    std::set<Pair> Pairs;
    size_t Count = 0;
};

class EnterLog final : public Engine::Component {
public:
    explicit EnterLog(Entered& into) : _into(&into) {}

protected:
    void OnTriggerEnter(Collider& other) override {
        _into->Pairs.emplace(GetGameObject().GetName(), other.GetGameObject().GetName());
        ++_into->Count;
    }

private:
    Entered* _into;
};

struct Field {
    World world;
    Entered entered;
    std::vector<BoxCollider*> boxes;

    BoxCollider& Add(Vector3 at, Vector3 size, bool trigger) {
        std::string name(trigger ? "t" : "b");
        name.append(std::to_string(boxes.size()));
        GameObject& go = world.CreateGameObject(name);
        go.GetTransform().SetPosition(at);
        auto& box = go.AddComponent<BoxCollider>(Vector3{}, size);
        box.SetTrigger(trigger);
        if (trigger) {
            go.AddComponent<EnterLog>(entered);
        }
        boxes.push_back(&box);
        return box;
    }
    // The pairs worked out from the boxes' bounds directly: each trigger with every box of another object it
    // overlaps (two triggers told on both sides, as each hears the other).
    std::set<Pair> Expected() const {
        std::set<Pair> out;
        for (const BoxCollider* t : boxes) {
            if (!t->IsTrigger()) {
                continue;
            }
            for (const BoxCollider* o : boxes) {
                if (o != t && t->WorldBounds().Intersects(o->WorldBounds())) {
                    out.emplace(t->GetGameObject().GetName(), o->GetGameObject().GetName());
                }
            }
        }
        return out;
    }
};

// Lanes of stones along z with a trigger patch over part of each lane, then boxes that spread over many lanes or
// none: a wide bar, a box with no extent, one far out, one without end.
void Populate(Field& field, int lanes, int stonesPerLane) {
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int lane = 0; lane < lanes; ++lane) {
        const float x = 1.6f * static_cast<float>(lane);
        for (int i = 0; i < stonesPerLane; ++i) {
            field.Add({x + (next() - 0.5f) * 0.4f, 0, 3.0f * static_cast<float>(i)}, {1, 1, 1}, false);
        }
        field.Add({x, 0, 3.0f * next() * static_cast<float>(stonesPerLane)}, {1.2f, 1, 7}, true);
    }
    field.Add({0.8f * static_cast<float>(lanes), 0, 9}, {1.6f * static_cast<float>(lanes), 1, 1}, false); // wide
    field.Add({3.2f, 0, 12}, {0, 0, 0}, false);                                                           // a point
    field.Add({200, 0, 0}, {1, 1, 1}, true);                                                              // far out
    field.Add({0, 0, 40}, {INFINITY, 1, 1}, false); // without end across x
    field.Add({4.8f, 0, 6}, {3.5f, 1, 3.5f}, true); // a trigger over triggers and stones of two lanes
}

TEST(PhysicsContacts, EveryOverlappingPairIsToldOnceWhateverTheCrowd) {
    struct Case {
        int Lanes;
        int StonesPerLane;
    };
    const Case cases[] = {{1, 3}, {3, 6}, {12, 20}, {50, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Lanes << " lanes of " << c.StonesPerLane);
        Field field;
        Populate(field, c.Lanes, c.StonesPerLane);
        field.world.Step(0.02f); // one fixed step
        const std::set<Pair> expected = field.Expected();
        EXPECT_FALSE(expected.empty());

        EXPECT_EQ(expected, field.entered.Pairs);
        EXPECT_EQ(expected.size(), field.entered.Count) << "each pair enters once";

        // Moving every trigger to a new place gives the pairs of the new places.
        for (BoxCollider* box : field.boxes) {
            if (box->IsTrigger()) {
                box->GetTransform().Translate({0.8f, 0, 2.5f});
            }
        }
        field.entered = {};
        field.world.Step(0.02f);
        std::set<Pair> entering;
        for (const Pair& p : field.Expected()) {
            if (!expected.contains(p)) {
                entering.insert(p);
            }
        }
        EXPECT_EQ(entering, field.entered.Pairs);
    }
}

} // namespace
