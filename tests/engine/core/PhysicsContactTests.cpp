// Trigger contacts among many boxes: every overlapping (trigger, other) pair is told, and no other, whether the
// field is small or crowded, and whatever odd boxes it holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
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

// Every trigger call an object's components hear, in the order they come.
struct Heard {
    enum Kind { Enter, Stay, Exit };
    Kind What;
    std::string Hearer;
    std::string Other;
    bool operator<(const Heard& o) const { return std::tie(What, Hearer, Other) < std::tie(o.What, o.Hearer, o.Other); }
};

class HearingLog final : public Engine::Component {
public:
    explicit HearingLog(std::vector<Heard>& into) : _into(&into) {}

protected:
    void OnTriggerEnter(Collider& other) override { Note(Heard::Enter, other); }
    void OnTriggerStay(Collider& other) override { Note(Heard::Stay, other); }
    void OnTriggerExit(Collider& other) override { Note(Heard::Exit, other); }

private:
    void Note(Heard::Kind what, const Collider& other) {
        _into->push_back({what, GetGameObject().GetName(), other.GetGameObject().GetName()});
    }
    std::vector<Heard>* _into;
};

// A field whose boxes move, turn into triggers and back, resize, switch off, come and go between fixed steps, with
// every object hearing its contacts. What it hears each step is checked against the boxes as they stand.
struct ChangingField {
    World world;
    std::vector<Heard> heard;
    std::vector<BoxCollider*> boxes; // live ones, by creation
    int made = 0;

    BoxCollider& Add(Vector3 at, Vector3 size, bool trigger) {
        std::string name("o");
        name.append(std::to_string(made++));
        GameObject& go = world.CreateGameObject(name);
        go.GetTransform().SetPosition(at);
        go.AddComponent<HearingLog>(heard);
        auto& box = go.AddComponent<BoxCollider>(Vector3{}, size);
        box.SetTrigger(trigger);
        boxes.push_back(&box);
        return box;
    }
    static bool TakesPart(const BoxCollider& c) { return c.TakesPart() && !c.GetGameObject().IsMarkedForDestroy(); }
    static uint64_t Key(const Collider& c) { return (uint64_t(c.SlotIndex()) << 32) | c.SlotGeneration(); }
    // The touching pairs, as (trigger, other) with the trigger of lower key first when both are triggers, in the
    // order their calls come: by the trigger's key, then the other's.
    std::vector<std::pair<const BoxCollider*, const BoxCollider*>> Touching() const {
        std::vector<std::pair<const BoxCollider*, const BoxCollider*>> out;
        for (const BoxCollider* t : boxes) {
            for (const BoxCollider* o : boxes) {
                if (t->IsTrigger() && o != t && TakesPart(*t) && TakesPart(*o) &&
                    &t->GetGameObject() != &o->GetGameObject() && !(o->IsTrigger() && Key(*o) < Key(*t)) &&
                    t->WorldBounds().Intersects(o->WorldBounds())) {
                    out.emplace_back(t, o);
                }
            }
        }
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
            return std::pair(Key(*a.first), Key(*a.second)) < std::pair(Key(*b.first), Key(*b.second));
        });
        return out;
    }
};

std::string NameOf(const Collider* c) {
    return c->GetGameObject().GetName();
}

TEST(PhysicsContacts, KeptPairsFollowEveryChangeBetweenSteps) {
    struct Case {
        const char* Name;
        int Lanes;
        int StonesPerLane;
    };
    // Few boxes (every pair tested when the pairs are worked out again) and many (boxes in cells).
    const Case cases[] = {{"a few boxes", 2, 4}, {"a crowd", 30, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ChangingField field;
        uint32_t seed = 777;
        auto next = [&seed](uint32_t below) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % below;
        };
        for (int lane = 0; lane < c.Lanes; ++lane) {
            const float x = 1.6f * static_cast<float>(lane);
            for (int i = 0; i < c.StonesPerLane; ++i) {
                field.Add({x, 0, 3.0f * static_cast<float>(i)}, {1, 1, 1}, false);
            }
            field.Add({x, 0, 4.5f}, {1.2f, 1, 7}, true);
        }
        std::map<std::string, const BoxCollider*> live;
        for (const BoxCollider* box : field.boxes) {
            live[NameOf(box)] = box;
        }
        std::vector<std::pair<std::string, std::string>> before; // (trigger, other) touching at the last step
        std::vector<Engine::Transform*> bare;                    // objects whose collider alone went
        for (int step = 0; step < 150; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            // A few changes of every kind the kept pairs must notice, on boxes picked at random.
            for (int change = 0; change < 3; ++change) {
                BoxCollider& box = *field.boxes[next(static_cast<uint32_t>(field.boxes.size()))];
                Engine::Transform& t = box.GetTransform();
                switch (next(11)) {
                case 0: // along its lane
                    t.Translate({0, 0, static_cast<float>(next(7)) - 3.0f});
                    break;
                case 1: // to a lane beside
                    t.Translate({1.6f * (static_cast<float>(next(3)) - 1), 0, 0});
                    break;
                case 2:
                    box.SetTrigger(!box.IsTrigger());
                    break;
                case 3:
                    box.SetSize({1, 1, 1.0f + static_cast<float>(next(8))});
                    break;
                case 4:
                    box.SetEnabled(!box.IsEnabled());
                    break;
                case 5:
                    box.GetGameObject().SetActive(!box.GetGameObject().ActiveSelf());
                    break;
                case 6:
                    box.SetCenter({0, 0, static_cast<float>(next(5)) - 2.0f});
                    break;
                case 7: {
                    const Vector3 p = t.Position();
                    const BoxCollider& added = field.Add({p.x, 0, p.z + 1}, {1, 1, 2}, next(2) == 0);
                    live[NameOf(&added)] = &added;
                    break;
                }
                case 8: // the whole object
                    if (field.boxes.size() > 4) {
                        live.erase(NameOf(&box));
                        field.world.Destroy(box.GetGameObject());
                        std::erase(field.boxes, &box);
                    }
                    break;
                case 9: // the collider alone; its object stays and may move on
                    if (field.boxes.size() > 4) {
                        live.erase(NameOf(&box));
                        bare.push_back(&t);
                        field.world.Destroy(box);
                        std::erase(field.boxes, &box);
                    }
                    break;
                case 10:
                    if (!bare.empty()) {
                        bare[next(static_cast<uint32_t>(bare.size()))]->Translate({0, 0, 1});
                    }
                    break;
                }
            }
            field.world.Step(0); // the destroys go at the end of this frame, which has no fixed step
            const auto touching = field.Touching();
            field.heard.clear();
            field.world.Step(0.02f); // one fixed step
            // Each touching pair in key order: enter on both sides when new, then stay on both sides.
            std::vector<Heard> expected;
            std::vector<std::pair<std::string, std::string>> now;
            for (const auto& [t, o] : touching) {
                const std::pair names{NameOf(t), NameOf(o)};
                now.push_back(names);
                if (std::find(before.begin(), before.end(), names) == before.end()) {
                    expected.push_back({Heard::Enter, names.first, names.second});
                    expected.push_back({Heard::Enter, names.second, names.first});
                }
                expected.push_back({Heard::Stay, names.first, names.second});
                expected.push_back({Heard::Stay, names.second, names.first});
            }
            // Then the pairs that stopped touching, where both are still there, in key order, told on each side
            // whose object is active.
            std::vector<std::pair<const BoxCollider*, const BoxCollider*>> left;
            for (const auto& names : before) {
                if (std::find(now.begin(), now.end(), names) == now.end() && live.contains(names.first) &&
                    live.contains(names.second)) {
                    left.emplace_back(live[names.first], live[names.second]);
                }
            }
            std::sort(left.begin(), left.end(), [](const auto& a, const auto& b) {
                return std::pair(ChangingField::Key(*a.first), ChangingField::Key(*a.second)) <
                       std::pair(ChangingField::Key(*b.first), ChangingField::Key(*b.second));
            });
            for (const auto& [t, o] : left) {
                if (t->GetGameObject().ActiveInHierarchy()) {
                    expected.push_back({Heard::Exit, NameOf(t), NameOf(o)});
                }
                if (o->GetGameObject().ActiveInHierarchy()) {
                    expected.push_back({Heard::Exit, NameOf(o), NameOf(t)});
                }
            }
            ASSERT_EQ(expected.size(), field.heard.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "call " << i);
                EXPECT_EQ(expected[i].What, field.heard[i].What);
                EXPECT_EQ(expected[i].Hearer, field.heard[i].Hearer);
                EXPECT_EQ(expected[i].Other, field.heard[i].Other);
            }
            before = std::move(now);
        }
    }
}

TEST(PhysicsContacts, ABoxMadeAfterThePairsWereWorkedOutIsPaired) {
    // Boxes of every size made one at a time, the last a point at the origin (all of a new box's bounds bits zero).
    const Vector3 sizes[] = {{1, 1, 1}, {0.5f, 3, 0.5f}, {0, 0, 0}};
    ChangingField field;
    field.Add({0, 0, 0}, {2, 2, 2}, true);
    field.world.Step(0.02f);
    for (const Vector3& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y << " x " << size.z);
        const BoxCollider& box = field.Add({0, 0, 0}, size, false);
        field.heard.clear();
        field.world.Step(0.02f);
        const Heard entered{Heard::Enter, "o0", NameOf(&box)};
        EXPECT_TRUE(std::any_of(field.heard.begin(), field.heard.end(), [&](const Heard& h) {
            return h.What == entered.What && h.Hearer == entered.Hearer && h.Other == entered.Other;
        }));
    }
}

} // namespace
