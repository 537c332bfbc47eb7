/*
 * Exercises the manager that turns lists of pool entries into pools. Each entry becomes a pool
 * with its own root object below the manager, an entry in the manager's lookup by id, and
 * registrations in the process-wide dependency container. The lookup goes by id alone, while the
 * container also tells item types apart, and several tests turn on that difference. The fixture
 * registers the prefabs and templates first, because building a pool fails if its template is
 * unknown. It then creates managers that either initialize themselves on activation or wait for an
 * explicit call.
 */
#include "core/pool/PoolManager.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "PoolTestSupport.h"
#include "core/pool/Pool.h"
#include "engine/core/Transform.h"

namespace PoolSystem {
namespace {

using DependencyInjection::DependencyContainer;
using Testing::Other;
using Testing::Probe;
using Testing::Trace;

PoolContainer Container(std::vector<PoolData> entries) {
    return PoolContainer{std::move(entries)};
}

class PoolManagerTest : public Testing::PoolTest {
protected:
    PoolManagerTest() {
        Testing::RegisterProbePrefab("ManagerTests.Probe", "a", &Events);
        Engine::Prefabs::Register("ManagerTests.Other", [](Engine::GameObject& root) { root.AddComponent<Other>(); });
        PoolTemplates::Register<Other>("ManagerTests.Other");
    }

    // The manager as the game scene's installer sets it up: built inactive, registered, then activated.
    PoolManager& MakeManager(std::vector<PoolContainer> containers, bool autoInitialize = true) {
        // With autoInitialize the pools are ready when this returns. Without it the caller has to
        // run Init, which lets a test see the exception itself.
        Engine::GameObject& object = World.CreateGameObject("PoolManager", nullptr, false);
        PoolManager& manager = object.AddComponent<PoolManager>(std::move(containers), autoInitialize);
        DependencyContainer::Instance().Register<IPoolManager>(manager);
        object.SetActive(true);
        return manager;
    }

    // Names come in child order, so comparing them also checks the order in which the pools were
    // built.
    static std::vector<std::string> ChildNames(const Engine::Transform& transform) {
        std::vector<std::string> names;
        for (size_t i = 0; i < transform.ChildCount(); ++i) {
            names.push_back(transform.GetChild(i).GetGameObject().GetName());
        }
        return names;
    }
};

TEST_F(PoolManagerTest, InitBuildsAndRegistersOnePoolPerEntryOfEveryContainer) {
    // The empty container in the middle adds nothing and does not stop the one after it from being
    // read.
    PoolManager& manager = MakeManager({Container({{"a", "ManagerTests.Probe"}, {"b", "ManagerTests.Other"}}),
                                        Container({}), Container({{"c", "ManagerTests.Probe"}})});
    ASSERT_TRUE(manager.IsInitialized());
    EXPECT_EQ(&World.PersistentScene(), &manager.GetGameObject().GetScene()) << "kept across scene changes";
    EXPECT_EQ((std::vector<std::string>{"Pool_[a]", "Pool_[b]", "Pool_[c]"}), ChildNames(manager.GetTransform()));

    DependencyContainer& container = DependencyContainer::Instance();
    for (const char* id : {"a", "c"}) {
        SCOPED_TRACE(id);
        IPool<Probe>* pool = manager.GetPool<Probe>(id);
        ASSERT_NE(nullptr, pool);
        // One pool object is registered under both its interface and its concrete type, with the
        // template id as key, so both lookups must give the same pointer.
        EXPECT_EQ(pool, container.Resolve<IPool<Probe>>(id));
        EXPECT_EQ(pool, container.Resolve<Pool<Probe>>(id));
        EXPECT_EQ(id, pool->Template().TemplateId);
        EXPECT_EQ("Pool_[" + std::string(id) + "]", pool->Parent()->GetGameObject().GetName());
    }
    EXPECT_NE(nullptr, container.Resolve<IPool<Other>>("b"));
    EXPECT_EQ(nullptr, manager.GetPool<Other>("a")) << "a pool of another item type";
    // Checked after the mismatched lookup above: asking for a pool with the wrong item type gives
    // null without a message, unlike asking for an unknown id.
    EXPECT_TRUE(Log.Entries().empty());
}

TEST_F(PoolManagerTest, AnIdWithoutAPoolIsAnErrorOnlyForGetPool) {
    PoolManager& manager = MakeManager({Container({{"a", "ManagerTests.Probe"}})});
    IPoolBase* found = nullptr;
    EXPECT_FALSE(manager.TryGetPool("nope", found));
    EXPECT_EQ(nullptr, found);
    // The log has to be checked before GetPool runs, since that call reports the same missing id
    // as an error.
    EXPECT_TRUE(Log.Entries().empty());
    EXPECT_EQ(nullptr, manager.GetPool<Probe>("nope"));
    EXPECT_EQ(Log.Messages(Engine::LogLevel::Error), Trace{"There is not a valid pool with TemplateId: nope!"});
    EXPECT_TRUE(manager.TryGetPool("a", found));
    EXPECT_EQ(manager.GetPool<Probe>("a"), found);
}

TEST_F(PoolManagerTest, InitASecondTimeDoesNothing) {
    PoolManager& manager = MakeManager({Container({{"a", "ManagerTests.Probe"}})});
    IPool<Probe>* pool = manager.GetPool<Probe>("a");
    // Init already ran while the manager was being made. The registration count, the pool pointer
    // and the child count together would show a pool that was built or registered again.
    const size_t registered = DependencyContainer::Instance().Count();
    manager.Init();
    EXPECT_EQ(pool, manager.GetPool<Probe>("a"));
    EXPECT_EQ(registered, DependencyContainer::Instance().Count());
    EXPECT_EQ(1u, manager.GetTransform().ChildCount());
    EXPECT_TRUE(Log.Entries().empty());
}

TEST_F(PoolManagerTest, InitFailsOnAnUnknownTemplateOrAnIdTakenForTheSameItemType) {
    struct Case {
        const char* Label;
        std::vector<PoolData> Entries;
        std::string Error;
        int PoolsBuilt; // roots made before the failure
    };
    // Init does not undo what it has built. In the first row "a" gets its root and "x" fails
    // before getting one, which leaves 1. In the second row both roots exist by the time the
    // repeated id is refused, which leaves 2.
    const Case rows[] = {
        {"unknown template",
         {{"a", "ManagerTests.Probe"}, {"x", "ManagerTests.Unknown"}},
         "Could not create instance of pool!, KEY: [x]",
         1},
        {"id taken for the same item type", {{"a", "ManagerTests.Probe"}, {"a", "ManagerTests.Probe"}}, "", 2},
    };
    for (const Case& row : rows) {
        SCOPED_TRACE(row.Label);
        // Each row registers a manager and a pool "a" in the shared container. Without clearing,
        // the second row could fail on leftovers of the first instead of on its own duplicate.
        DependencyContainer::Instance().Clear();
        PoolManager& manager = MakeManager({Container(row.Entries)}, false);
        try {
            manager.Init();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& error) {
            // A row with no expected text checks just the exception type.
            if (!row.Error.empty()) {
                EXPECT_EQ(row.Error, error.what());
            }
        }
        EXPECT_FALSE(manager.IsInitialized());
        EXPECT_EQ(static_cast<size_t>(row.PoolsBuilt), manager.GetTransform().ChildCount());
    }
}

// On the automatic path the exception does not reach the code that activates the object. It ends
// up in the log and the manager stays uninitialized.
TEST_F(PoolManagerTest, AFailingAutomaticInitIsLogged) {
    PoolManager& manager = MakeManager({Container({{"x", "ManagerTests.Unknown"}})});
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_TRUE(Log.Contains("Could not create instance of pool!, KEY: [x]"));
}

// The same id is allowed twice when the item types differ, because the container keys on both. The
// manager's lookup has one slot per id, so the later pool replaces the earlier one there.
TEST_F(PoolManagerTest, ALaterEntryOfAnotherItemTypeTakesTheIdInTheLookup) {
    PoolManager& manager =
        MakeManager({Container({{"a", "ManagerTests.Probe"}}), Container({{"a", "ManagerTests.Other"}})});
    ASSERT_TRUE(manager.IsInitialized());
    EXPECT_EQ(nullptr, manager.GetPool<Probe>("a"));
    EXPECT_NE(nullptr, manager.GetPool<Other>("a"));
    EXPECT_NE(nullptr, DependencyContainer::Instance().Resolve<IPool<Probe>>("a")) << "still registered";
}

TEST_F(PoolManagerTest, RecycleAllPutsBackEveryHandedOutInstanceOnce) {
    PoolManager& manager = MakeManager(
        {Container({{"a", "ManagerTests.Probe"}, {"b", "ManagerTests.Probe"}, {"o", "ManagerTests.Other"}})});
    IPool<Probe>* a = manager.GetPool<Probe>("a");
    IPool<Probe>* b = manager.GetPool<Probe>("b");
    // This instance goes out, comes back and is handed out again by the next spawn. It must still
    // be recycled just once, so "a" has two instances out and "b" has one.
    Probe* kept = a->Spawn();
    a->Recycle(*kept);
    a->Spawn();
    a->Spawn();
    b->Spawn();
    // Other writes no trace, so its recycling is checked through the active flag further down.
    Engine::Component* other = manager.GetPool<Other>("o")->SpawnComponent();
    // Drops the spawn events and the earlier recycle, so that just what RecycleAll causes is
    // compared.
    Events.clear();
    manager.RecycleAll();
    // Three copies of one entry, two from "a" and one from "b". The suffix shows that an object is
    // already inactive when its recycle callback runs.
    EXPECT_EQ(Trace(3, "recycled (inactive)"), Events);
    EXPECT_FALSE(other->GetGameObject().ActiveSelf());
    EXPECT_EQ(0u, static_cast<Pool<Probe>*>(a)->ActiveCount());
    EXPECT_EQ(0u, static_cast<Pool<Probe>*>(b)->ActiveCount());
}

} // namespace
} // namespace PoolSystem
