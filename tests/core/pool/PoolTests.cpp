/*
 * Exercises a single pool without a manager. A spawn takes an instance from the reserve or builds
 * one from the prefab, activates it, runs its callbacks and then places it; a recycle deactivates
 * it and returns it to the reserve under the pool's root. The probe component records callbacks
 * and injections in a trace, which lets the tests check their order as well as their number. A
 * pool needs its template and parent set before its first spawn. The fixture aliases just give the
 * groups of tests their own suite names.
 */
#include "core/pool/Pool.h"

#include <string>
#include <vector>

#include "PoolTestSupport.h"
#include "core/pool/IPoolManager.h"
#include "core/pool/PoolTemplates.h"
#include "engine/core/Transform.h"

namespace PoolSystem {
namespace {

using DependencyInjection::InjectMode;
using Testing::Probe;
using Testing::Trace;

// A bare pool of Probe over the prefab "PoolTests.Probe", rooted at "Pool_[probe]".
class PoolFixture : public Testing::PoolTest {
protected:
    // The prefab and its template have to be registered before Find is called, since its result is
    // dereferenced straight away.
    explicit PoolFixture(InjectMode mode = InjectMode::Create) {
        Testing::RegisterProbePrefab("PoolTests.Probe", "probe", &Events, mode);
        Root = &World.CreateGameObject("Pool_[probe]");
        ThePool.SetTemplate(*PoolTemplates::Find("probe", "PoolTests.Probe"));
        ThePool.SetParent(Root->GetTransform());
    }

    Engine::GameObject* Root;
    // As a member of the derived fixture, the pool is destroyed before the world and the trace
    // held by the base.
    Pool<Probe> ThePool;
};

using PoolCallbacks = PoolFixture;

TEST_F(PoolCallbacks, FirstSpawnCreatesOneInstanceAndInjectsAtTheMomentItsModeNames) {
    struct Case {
        InjectMode Mode;
        Trace FirstSpawn;
        Trace SecondSpawn; // after a recycle
    };
    // Create and Construct inject once, before the created callback. Spawn injects after creation
    // and again on each later spawn. Enable injects twice on the first spawn, once ahead of
    // creation and once on activation, and then once for each reuse.
    const Case rows[] = {
        {InjectMode::Create, {"injected", "created", "spawned"}, {"recycled (inactive)", "spawned"}},
        {InjectMode::Spawn, {"created", "injected", "spawned"}, {"recycled (inactive)", "injected", "spawned"}},
        {InjectMode::Construct, {"injected", "created", "spawned"}, {"recycled (inactive)", "spawned"}},
        {InjectMode::Enable,
         {"injected", "created", "injected", "spawned"},
         {"recycled (inactive)", "injected", "spawned"}},
    };
    for (const Case& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.Mode));
        Trace events;
        // Registering under the same name again makes the prefab build probes with this row's mode
        // and trace.
        Testing::RegisterProbePrefab("PoolTests.Probe", "probe", &events, row.Mode);
        Pool<Probe> pool;
        pool.SetTemplate(*PoolTemplates::Find("probe", "PoolTests.Probe"));
        pool.SetParent(Root->GetTransform());

        Probe* first = pool.Spawn();
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(row.FirstSpawn, events);
        EXPECT_TRUE(first->GetGameObject().ActiveSelf());
        EXPECT_EQ(1u, pool.ActiveCount());
        EXPECT_EQ(0u, pool.InactiveCount());

        events.clear();
        pool.Recycle(*first);
        // Getting the same pointer back proves that the second trace describes a reused instance,
        // so "created" must not appear in it.
        EXPECT_EQ(first, pool.Spawn());
        EXPECT_EQ(row.SecondSpawn, events);
    }
}

TEST_F(PoolCallbacks, CreateItemLeavesTheNewInstanceInactiveInReserve) {
    Probe* made = ThePool.CreateItem();
    ASSERT_NE(nullptr, made);
    // Neither entry is marked inactive, so the object is active while it is injected and created
    // and is switched off afterwards. There is no "spawned" entry, because nothing has been handed
    // out yet.
    EXPECT_EQ((Trace{"injected", "created"}), Events);
    EXPECT_FALSE(made->GetGameObject().ActiveSelf());
    EXPECT_EQ(&Root->GetTransform(), made->GetTransform().GetParent());
    EXPECT_EQ(1u, ThePool.InactiveCount());
    EXPECT_EQ(made, ThePool.Spawn()) << "a spawn takes the instance in reserve rather than making one";
}

using PoolReserve = PoolFixture;

// The reserve is a queue. With "a" recycled before "b", "a" comes out first; a stack would give
// "b".
TEST_F(PoolReserve, TheInstanceRecycledLongestAgoIsHandedOutFirst) {
    Probe* a = ThePool.Spawn();
    Probe* b = ThePool.Spawn();
    Probe* c = ThePool.Spawn();
    ThePool.Recycle(*a);
    ThePool.Recycle(*b);
    EXPECT_EQ(a, ThePool.Spawn());
    EXPECT_EQ(b, ThePool.Spawn());
    // The reserve is empty again and "c" is still out, so this spawn has to build a fourth
    // instance.
    Probe* d = ThePool.Spawn();
    EXPECT_NE(c, d);
    EXPECT_EQ(4u, ThePool.ActiveCount());

    ThePool.RecycleAll();
    EXPECT_EQ(0u, ThePool.ActiveCount());
    EXPECT_EQ(4u, ThePool.InactiveCount());
    for (Probe* item : {a, b, c, d}) {
        EXPECT_FALSE(item->GetGameObject().ActiveSelf());
    }
}

TEST_F(PoolReserve, RecyclingWhatIsNotHandedOutIsRefused) {
    Probe* item = ThePool.Spawn();
    ThePool.Recycle(*item);
    // The second recycle must leave the reserve alone. If it queued the item again, the two spawns
    // below would return the same pointer.
    ThePool.Recycle(*item);
    EXPECT_TRUE(Log.Contains("Pool_[probe]: 'PoolTests.Probe' is not handed out by this pool and was not recycled"));
    Probe* first = ThePool.Spawn();
    Probe* second = ThePool.Spawn();
    EXPECT_NE(first, second) << "one instance must not be handed out twice";
}

TEST_F(PoolReserve, AnInstanceDestroyedByOthersIsForgotten) {
    Probe* kept = ThePool.Spawn();
    Probe* doomed = ThePool.Spawn();
    // Recycled first, so the doomed instance is at the head of the queue when it is destroyed. The
    // next spawn has to step over it and return the other one.
    ThePool.Recycle(*doomed);
    ThePool.Recycle(*kept);
    World.Destroy(doomed->GetGameObject());
    World.Step(0.1f);
    EXPECT_EQ(kept, ThePool.Spawn());
    EXPECT_EQ(0u, ThePool.InactiveCount());
    // The reserve is empty, so this is a new instance, and this time it is destroyed while handed
    // out. RecycleAll must pass over it, which leaves just the kept instance in reserve.
    Probe* handedOut = ThePool.Spawn();
    World.Destroy(handedOut->GetGameObject());
    World.Step(0.1f);
    ThePool.RecycleAll();
    EXPECT_EQ(0u, ThePool.ActiveCount());
    EXPECT_EQ(1u, ThePool.InactiveCount());
}

using PoolPlacement = PoolFixture;

TEST_F(PoolPlacement, PlacementComesAfterOnSpawnedAndRecyclingReturnsToTheRoot) {
    Engine::GameObject& holder = World.CreateGameObject("holder");
    holder.GetTransform().SetPosition({100, 0, 0});
    const Engine::Vector3 spot{1, 2, 3};
    const Engine::Quaternion turn = Engine::Quaternion::Euler(0, 90, 0);
    struct Case {
        const char* Label;
        std::function<Probe*()> Spawn;
        Engine::Transform* Parent;
        Engine::Vector3 Position;
    };
    // The probe moves itself to (9, 9, 9) in its spawned callback. An explicit position overrides
    // that and is a world position even under the holder. Keeping the world placement leaves (9,
    // 9, 9), while keeping the local one adds the holder's offset: 100 + 9 gives 109 on x.
    const Case rows[] = {
        {"position and rotation", [&] { return ThePool.Spawn(spot, turn); }, &Root->GetTransform(), spot},
        {"position, rotation and parent", [&] { return ThePool.Spawn(spot, turn, &holder.GetTransform()); },
         &holder.GetTransform(), spot},
        {"parent, world placement kept",
         [&] { return ThePool.Spawn(&holder.GetTransform(), true); },
         &holder.GetTransform(),
         {9, 9, 9}},
        {"parent, local placement kept",
         [&] { return ThePool.Spawn(&holder.GetTransform(), false); },
         &holder.GetTransform(),
         {109, 9, 9}},
        {"no placement", [&] { return ThePool.Spawn(); }, &Root->GetTransform(), {9, 9, 9}},
    };
    for (const Case& row : rows) {
        SCOPED_TRACE(row.Label);
        Probe* item = row.Spawn();
        ASSERT_NE(nullptr, item);
        Engine::Transform& transform = item->GetTransform();
        EXPECT_EQ(row.Parent, transform.GetParent());
        // Compared with a tolerance, because a position worked out through a parent can pick up
        // rounding errors.
        EXPECT_NEAR(0, Engine::Vector3::Distance(row.Position, transform.Position()), 1e-4f);
        // Returning the item lets the next row reuse it, so each row also starts from an instance
        // that an earlier placement had moved.
        ThePool.Recycle(*item);
        EXPECT_EQ(&Root->GetTransform(), transform.GetParent());
        EXPECT_FALSE(item->GetGameObject().ActiveSelf());
    }
}

using PoolFailures = Testing::PoolTest;

TEST_F(PoolFailures, APrefabThatBuildsNothingToHandOutSpawnsNone) {
    Engine::Prefabs::Register("PoolTests.Bare", [](Engine::GameObject& root) { root.SetTag("bare"); });
    PoolTemplates::Register<Probe>("PoolTests.Bare");
    // Has a template but no prefab behind it, so the build itself fails. The bare prefab does
    // build an object, but one without the component the pool looks for.
    PoolTemplates::Register<Probe>("PoolTests.Missing");
    struct Case {
        const char* Prefab;
        const char* Error;
    };
    const Case rows[] = {
        {"PoolTests.Missing", "Pool_[broken]: could not build an instance of the prefab 'PoolTests.Missing'"},
        {"PoolTests.Bare", "Pool_[broken]: the prefab 'PoolTests.Bare' builds no component the pool hands out"},
    };
    Engine::GameObject& root = World.CreateGameObject("Pool_[broken]");
    for (const Case& row : rows) {
        SCOPED_TRACE(row.Prefab);
        // Emptied for each row, so an error left by the previous prefab cannot satisfy the check.
        Log.Clear();
        Pool<Probe> pool;
        pool.SetTemplate(*PoolTemplates::Find("broken", row.Prefab));
        pool.SetParent(root.GetTransform());
        EXPECT_EQ(nullptr, pool.Spawn());
        EXPECT_EQ(nullptr, pool.SpawnComponent());
        EXPECT_TRUE(Log.Contains(row.Error));
        EXPECT_EQ(0u, pool.ActiveCount() + pool.InactiveCount());
    }
    // Destroyed objects are checked after a world step, once the removal has been carried out. The
    // bare prefab was built under this root on failed spawns, and none of those objects may
    // remain.
    World.Step(0.1f);
    EXPECT_EQ(0u, root.GetTransform().ChildCount()) << "the useless instances are destroyed";
}

// The template was registered for Probe, so a pool of Other does not take it over and keeps the
// template it had before the call.
TEST_F(PoolFailures, ATemplateOfAnotherItemTypeIsIgnored) {
    Testing::RegisterProbePrefab("PoolTests.Probe", "probe", &Events);
    Pool<Testing::Other> pool;
    pool.SetTemplate(*PoolTemplates::Find("probe", "PoolTests.Probe"));
    EXPECT_EQ("", pool.Template().Prefab);
}

} // namespace
} // namespace PoolSystem
