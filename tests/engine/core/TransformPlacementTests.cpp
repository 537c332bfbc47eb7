// World placement is kept per transform between reads; these check that what is kept follows every change above it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;
using Engine::World;

struct Placement {
    Vector3 Position;
    Quaternion Rotation;
    Vector3 Scale;
};

// The world placement composed afresh from the local values up the chain, with the same arithmetic as the engine.
Placement Composed(const Transform& t) {
    if (!t.GetParent()) {
        return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    }
    const Placement parent = Composed(*t.GetParent());
    return {parent.Position + parent.Rotation * Vector3::Scale(parent.Scale, t.LocalPosition()),
            parent.Rotation * t.LocalRotation(), Vector3::Scale(parent.Scale, t.LocalScale())};
}

void ExpectPlacement(const Transform& t) {
    SCOPED_TRACE(t.GetGameObject().GetName());
    const Placement expected = Composed(t);
    EXPECT_EQ(expected.Position, t.Position());
    EXPECT_EQ(expected.Rotation, t.Rotation());
    EXPECT_EQ(expected.Scale, t.LossyScale());
    EXPECT_EQ(expected.Position + expected.Rotation * Vector3::Scale(expected.Scale, {1, 2, 3}),
              t.TransformPoint({1, 2, 3}));
}

// root -> arm -> hand -> tip, and a second root with nothing under it.
struct Rig {
    World world;
    Transform& root = world.CreateGameObject("root").GetTransform();
    Transform& arm = world.CreateGameObject("arm", &root).GetTransform();
    Transform& hand = world.CreateGameObject("hand", &arm).GetTransform();
    Transform& tip = world.CreateGameObject("tip", &hand).GetTransform();
    Transform& other = world.CreateGameObject("other").GetTransform();

    Rig() {
        root.SetPosition({1, 2, 3});
        root.SetEulerAngles({0, 30, 0});
        arm.SetLocalPosition({0, 1, 0});
        arm.SetLocalScale({2, 2, 2});
        hand.SetLocalPosition({0.5f, 0, 0});
        hand.SetLocalEulerAngles({0, 0, 45});
        tip.SetLocalPosition({0, 0, 1});
        other.SetPosition({-4, 0, 2});
        other.SetEulerAngles({10, 0, 0});
        other.SetLocalScale({1, 3, 1});
    }
    void ReadAll() const {
        for (const Transform* t : {&root, &arm, &hand, &tip, &other}) {
            (void)t->Position();
            (void)t->Rotation();
            (void)t->LossyScale();
        }
    }
};

TEST(TransformPlacement, KeptPlacementFollowsEveryChangeAbove) {
    struct Case {
        std::string Name;
        std::function<void(Rig&)> Change;
    };
    const Case cases[] = {
        {"root moved",
         [](Rig& r) {
             r.root.SetPosition({7, -1, 0});
         }},
        {"root turned", [](Rig& r) { r.root.SetRotation(Quaternion::Euler(20, 0, 70)); }},
        {"arm scaled",
         [](Rig& r) {
             r.arm.SetLocalScale({1, 0.5f, 4});
         }},
        {"arm moved in local space",
         [](Rig& r) {
             r.arm.SetLocalPosition({3, 0, -2});
         }},
        {"hand turned in local space", [](Rig& r) { r.hand.SetLocalRotation(Quaternion::Euler(0, 90, 0)); }},
        {"root translated",
         [](Rig& r) {
             r.root.Translate({0, 0, 5});
         }},
        {"arm moved under the other root, world kept", [](Rig& r) { r.arm.SetParent(&r.other); }},
        {"arm moved under the other root, local kept", [](Rig& r) { r.arm.SetParent(&r.other, false); }},
        {"hand made a root", [](Rig& r) { r.hand.SetParent(nullptr, false); }},
        {"other root put above the root", [](Rig& r) { r.root.SetParent(&r.other, false); }},
        {"tip moved under the other root", [](Rig& r) { r.tip.SetParent(&r.other, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Rig rig;
        rig.ReadAll(); // everything kept before the change
        c.Change(rig);
        for (const Transform* t : {&rig.root, &rig.arm, &rig.hand, &rig.tip, &rig.other}) {
            ExpectPlacement(*t);
        }
        // A second change after reads in between, and reads of the lowest first.
        rig.root.SetLocalPosition(rig.root.LocalPosition() + Vector3{0, 1, 0});
        rig.arm.SetLocalEulerAngles({0, 15, 0});
        for (const Transform* t : {&rig.tip, &rig.hand, &rig.arm, &rig.root, &rig.other}) {
            ExpectPlacement(*t);
        }
    }
}

TEST(TransformPlacement, TwoChangesWithoutReadsBetweenAreBothSeen) {
    Rig rig;
    rig.ReadAll();
    rig.root.SetPosition({0, 0, 0});
    rig.arm.SetLocalScale({3, 3, 3}); // the arm's subtree is stale already from the root
    rig.hand.SetLocalPosition({0, 2, 0});
    ExpectPlacement(rig.arm); // the arm is fresh again, the hand and tip still stale
    rig.arm.SetLocalPosition({1, 1, 1});
    ExpectPlacement(rig.tip);
    ExpectPlacement(rig.hand);
}

TEST(TransformPlacement, VersionChangesExactlyWhenThePlacementMay) {
    Rig rig;
    rig.ReadAll();
    const uint64_t tip = rig.tip.PlacementVersion();
    const uint64_t arm = rig.arm.PlacementVersion();
    const uint64_t other = rig.other.PlacementVersion();
    rig.ReadAll();
    EXPECT_EQ(tip, rig.tip.PlacementVersion()) << "reading changes nothing";

    rig.hand.SetLocalPosition({0, 0, 2});
    EXPECT_NE(tip, rig.tip.PlacementVersion()) << "a parent moved";
    EXPECT_EQ(arm, rig.arm.PlacementVersion()) << "a child moving leaves its parent";
    EXPECT_EQ(other, rig.other.PlacementVersion()) << "an unrelated transform moved";

    const uint64_t stale = rig.tip.PlacementVersion();
    rig.ReadAll();
    rig.root.SetPosition({9, 9, 9});
    EXPECT_NE(stale, rig.tip.PlacementVersion()) << "a change after a read is seen";

    // Versions are never shared, so a key built on them cannot mix two transforms up.
    EXPECT_NE(rig.tip.PlacementVersion(), rig.hand.PlacementVersion());
    Transform& fresh = rig.world.CreateGameObject("fresh").GetTransform();
    for (const Transform* t : {&rig.root, &rig.arm, &rig.hand, &rig.tip, &rig.other}) {
        EXPECT_NE(fresh.PlacementVersion(), t->PlacementVersion());
    }
}

// Counts what it is told, noting the version the transform has by then.
class CountingWatcher final : public Engine::PlacementWatcher {
public:
    int Told = 0;
    uint64_t SeenVersion = 0;
    const Transform* Watched = nullptr;

    void PlacementChanged() override {
        ++Told;
        SeenVersion = Watched->PlacementVersion();
    }
};

TEST(TransformPlacement, WatchersAreToldExactlyWhenTheVersionChanges) {
    Rig rig;
    CountingWatcher tip;
    CountingWatcher tipToo;
    CountingWatcher arm;
    tip.Watched = tipToo.Watched = &rig.tip;
    arm.Watched = &rig.arm;
    rig.tip.AddPlacementWatcher(tip);
    rig.tip.AddPlacementWatcher(tipToo);
    rig.arm.AddPlacementWatcher(arm);
    struct Step {
        std::string Name;
        std::function<void(Rig&)> Change;
    };
    const Step steps[] = {
        {"everything read", [](Rig& r) { r.ReadAll(); }},
        {"root moved",
         [](Rig& r) {
             r.root.SetPosition({0, 5, 0});
         }},
        {"root moved again before any read",
         [](Rig& r) {
             r.root.SetPosition({0, 6, 0});
         }},
        {"tip read", [](Rig& r) { (void)r.tip.Position(); }},
        {"hand turned",
         [](Rig& r) {
             r.hand.SetLocalEulerAngles({0, 0, 10});
         }},
        {"everything read again", [](Rig& r) { r.ReadAll(); }},
        {"other moved",
         [](Rig& r) {
             r.other.SetPosition({1, 1, 1});
         }},
        {"arm scaled",
         [](Rig& r) {
             r.arm.SetLocalScale({1, 1, 2});
         }},
        {"everything read, then arm moved under other",
         [](Rig& r) {
             r.ReadAll();
             r.arm.SetParent(&r.other, false);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        const uint64_t tipBefore = rig.tip.PlacementVersion();
        const uint64_t armBefore = rig.arm.PlacementVersion();
        const int tipTold = tip.Told;
        const int armTold = arm.Told;
        step.Change(rig);
        const bool tipChanged = tipBefore != rig.tip.PlacementVersion();
        EXPECT_EQ(tipTold + (tipChanged ? 1 : 0), tip.Told);
        EXPECT_EQ(tip.Told, tipToo.Told) << "every watcher of a transform is told";
        EXPECT_EQ(armTold + (armBefore != rig.arm.PlacementVersion() ? 1 : 0), arm.Told);
        if (tipChanged) {
            EXPECT_EQ(rig.tip.PlacementVersion(), tip.SeenVersion) << "told after the version changed";
        }
    }

    // A removed watcher hears nothing more; the others still do.
    rig.ReadAll();
    rig.tip.RemovePlacementWatcher(tip);
    const int told = tip.Told;
    rig.other.SetPosition({2, 2, 2}); // the arm, and so the tip, are under it now
    EXPECT_EQ(told, tip.Told);
    EXPECT_EQ(told + 1, tipToo.Told);

    // Watching another transform leaves the first one.
    rig.ReadAll();
    tipToo.Watched = &rig.other;
    rig.other.AddPlacementWatcher(tipToo);
    const int tooTold = tipToo.Told;
    rig.tip.SetLocalPosition({0, 0, 3});
    EXPECT_EQ(tooTold, tipToo.Told);
    rig.other.SetLocalPosition({0, 0, 3});
    EXPECT_EQ(tooTold + 1, tipToo.Told);
}

TEST(TransformPlacement, AWatcherAndItsTransformMayGoInEitherOrder) {
    World world;
    Transform& kept = world.CreateGameObject("kept").GetTransform();
    Transform& going = world.CreateGameObject("going").GetTransform();
    CountingWatcher outlived; // its transform goes first
    outlived.Watched = &going;
    going.AddPlacementWatcher(outlived);
    {
        CountingWatcher brief; // goes while its transform stays and moves on
        brief.Watched = &kept;
        kept.AddPlacementWatcher(brief);
        (void)kept.Position();
        kept.SetPosition({1, 0, 0});
        EXPECT_EQ(1, brief.Told);
    }
    (void)kept.Position();
    kept.SetPosition({2, 0, 0}); // the sanitizer build catches a call into the watcher that went

    world.Destroy(going.GetGameObject());
    world.Step(0.01f);
    EXPECT_EQ(0, outlived.Told);
    // outlived goes at the end of the test, after its transform: it must not reach back into it.
}

} // namespace
