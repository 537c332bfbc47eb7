/*
 * Checks the registry that maps a type and an id to an object owned elsewhere. Entries are made
 * through the typed or the run-time form of Register, or through ForceRegister, and read back with
 * Resolve, TryToResolve and IsRegistered, with a log sink catching what a lookup reports. The key
 * is matched exactly: neither a base class nor another id finds an entry. Except for the last
 * test, each one uses a container of its own, so no state passes between them.
 */
#include "core/di/DependencyContainer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeindex>

#include "engine/core/Log.h"

namespace ContainerTestTypes {
namespace Interfaces {
class IPlayerData {
public:
    virtual ~IPlayerData() = default;
    virtual int Level() const = 0;
};
class IPoolManager {
public:
    virtual ~IPoolManager() = default;
};
} // namespace Interfaces

class PlayerData final : public Interfaces::IPlayerData {
public:
    explicit PlayerData(int level) : _level(level) {}
    int Level() const override { return _level; }

private:
    int _level;
};

class ManagerBase {
public:
    virtual ~ManagerBase() = default;
    int Padding = 0; // keeps the interface below at a different address than the object
};
// ManagerBase comes first, so in the usual layouts the IPoolManager part starts at a higher
// address than the object. Handing out one stored address under both types would give a wrong
// pointer for one of them, and the address checks below would fail.
class PoolManager final : public ManagerBase, public Interfaces::IPoolManager {};

struct LevelList {
    int Count = 0;
};
} // namespace ContainerTestTypes

namespace {

using DependencyInjection::DependencyContainer;
using DependencyInjection::ServiceRef;
using namespace ContainerTestTypes;

// The exact text logged for a missed lookup. The type name carries its namespaces but no leading
// class or struct.
std::string NotRegistered(const std::string& typeName) {
    return "Registered type(" + typeName + ") is not registered!";
}

// Looks (type, id) up through TryToResolve and says which object, if any, came back and what was logged.
struct LookupCase {
    const char* Name;
    // Holding the type as a value lets one loop run all rows through the run-time overloads.
    std::type_index Type;
    const char* Id;
    const void* Expected; // null: absent
    // Read only for rows whose Expected is null.
    const char* LoggedTypeName;
};

TEST(DependencyContainer, FindsAnObjectOnlyUnderTheExactTypeAndIdItWasRegisteredUnder) {
    DependencyContainer container;
    PoolManager pools;
    PlayerData player(4);
    LevelList levels;
    // One object under two keys. Neither entry follows from the other, so both registrations are
    // needed for both lookups to succeed.
    container.Register<PoolManager>(pools);
    container.Register<Interfaces::IPoolManager>(pools);
    container.Register<Interfaces::IPlayerData>(player);
    container.Register(levels, "AllLevelDataList");

    const LookupCase cases[] = {
        {"concrete type", typeid(PoolManager), "", &pools, nullptr},
        {"interface registered too", typeid(Interfaces::IPoolManager), "",
         static_cast<Interfaces::IPoolManager*>(&pools), nullptr},
        {"base class never registered", typeid(ManagerBase), "", nullptr, "ContainerTestTypes::ManagerBase"},
        {"interface under another id", typeid(Interfaces::IPlayerData), "other", nullptr,
         "ContainerTestTypes::Interfaces::IPlayerData"},
        {"concrete type of an interface entry", typeid(PlayerData), "", nullptr, "ContainerTestTypes::PlayerData"},
        {"named entry", typeid(LevelList), "AllLevelDataList", &levels, nullptr},
        {"named entry under the default id", typeid(LevelList), "", nullptr, "ContainerTestTypes::LevelList"},
        {"ids are case-sensitive", typeid(LevelList), "allLevelDataList", nullptr, "ContainerTestTypes::LevelList"},
    };
    for (const LookupCase& row : cases) {
        SCOPED_TRACE(row.Name);
        Engine::CapturingLogSink log;
        ServiceRef found(levels); // a stale value that a miss must clear
        const bool present = container.TryToResolve(row.Type, found, row.Id);
        EXPECT_EQ(row.Expected != nullptr, present);
        // Also called on a miss, before the log is counted: the single entry expected below must
        // come from TryToResolve alone.
        EXPECT_EQ(row.Expected != nullptr, container.IsRegistered(row.Type, row.Id));
        if (row.Expected) {
            EXPECT_FALSE(found.IsEmpty());
            EXPECT_TRUE(log.Entries().empty());
        } else {
            EXPECT_TRUE(found.IsEmpty());
            // An assertion that ends the test, since the next lines read entry 0.
            ASSERT_EQ(1u, log.Entries().size());
            EXPECT_EQ(Engine::LogLevel::Error, log.Entries()[0].Level);
            EXPECT_EQ(NotRegistered(row.LoggedTypeName), log.Entries()[0].Message);
        }
    }

    Engine::CapturingLogSink log;
    // The loop checks presence; the typed calls here check the addresses. The object and its
    // interface part may lie at different addresses, so each type is compared with its own
    // pointer.
    EXPECT_EQ(&pools, container.Resolve<PoolManager>());
    EXPECT_EQ(static_cast<Interfaces::IPoolManager*>(&pools), container.Resolve<Interfaces::IPoolManager>());
    EXPECT_EQ(4, container.Resolve<Interfaces::IPlayerData>()->Level());
    EXPECT_EQ(&levels, container.Resolve<LevelList>("AllLevelDataList"));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(nullptr, container.Resolve<ManagerBase>());
    EXPECT_EQ(std::vector<std::string>{NotRegistered("ContainerTestTypes::ManagerBase")},
              log.Messages(Engine::LogLevel::Error));
}

TEST(DependencyContainer, IsRegisteredNeverLogs) {
    DependencyContainer container;
    PlayerData player(1);
    container.Register<Interfaces::IPlayerData>(player);
    Engine::CapturingLogSink log;
    EXPECT_TRUE(container.IsRegistered<Interfaces::IPlayerData>());
    // Another id and the concrete class are keys of their own, so both are absent although the
    // object is registered as its interface.
    EXPECT_FALSE(container.IsRegistered<Interfaces::IPlayerData>("x"));
    EXPECT_FALSE(container.IsRegistered<PlayerData>());
    EXPECT_TRUE(log.Entries().empty());
}

TEST(DependencyContainer, RegisterRefusesATakenKeyWhileForceRegisterReplaces) {
    DependencyContainer container;
    PlayerData first(1), second(2), third(3);
    container.Register<Interfaces::IPlayerData>(first);
    container.Register<Interfaces::IPlayerData>(second, "guest"); // another id is another key

    Engine::CapturingLogSink log;
    // Both forms of Register must refuse the taken key and leave the entry as it was: the level
    // read afterwards is 1, not 2 or 3.
    EXPECT_THROW(container.Register<Interfaces::IPlayerData>(second), std::invalid_argument);
    EXPECT_THROW(
        container.Register(ServiceRef(static_cast<Interfaces::IPlayerData&>(third)), typeid(Interfaces::IPlayerData)),
        std::invalid_argument);
    EXPECT_EQ(1, container.Resolve<Interfaces::IPlayerData>()->Level());
    EXPECT_EQ(2, container.Resolve<Interfaces::IPlayerData>("guest")->Level());

    // Replaces the entry on a taken key and adds one on a free key. The default id, guest and new
    // are then the three keys counted below.
    container.ForceRegister<Interfaces::IPlayerData>(third);
    EXPECT_EQ(3, container.Resolve<Interfaces::IPlayerData>()->Level());
    container.ForceRegister<Interfaces::IPlayerData>(first, "new");
    EXPECT_EQ(1, container.Resolve<Interfaces::IPlayerData>("new")->Level());
    EXPECT_EQ(3u, container.Count());
    EXPECT_TRUE(log.Entries().empty());

    // An empty reference is refused before anything is stored, so the key stays free.
    EXPECT_THROW(container.Register(ServiceRef(), typeid(LevelList)), std::invalid_argument);
    EXPECT_FALSE(container.IsRegistered<LevelList>());
}

TEST(DependencyContainer, RunTimeTypeRegistrationReadsBackAsTheObjectsOwnTypesOnly) {
    DependencyContainer container;
    PoolManager pools;
    Interfaces::IPoolManager& asInterface = pools;
    // Handed over as the interface, registered under the object's own (most derived) type: the address is adjusted.
    container.Register(ServiceRef(asInterface), typeid(pools), "by dynamic type");
    // typeid of a polymorphic object gives its dynamic type, so the key was PoolManager although
    // the reference was to the interface. Resolve must return the start of the whole object, not
    // of its interface part.
    EXPECT_EQ(&pools, container.Resolve<PoolManager>("by dynamic type"));
    container.Register(ServiceRef(asInterface), typeid(Interfaces::IPoolManager), "by static type");
    EXPECT_EQ(&asInterface, container.Resolve<Interfaces::IPoolManager>("by static type"));

    // Stored under a type the object cannot be read as: the entry exists, reading it is a cast error.
    LevelList levels;
    // Register does not compare the object with the type it is given. The mismatch shows at
    // Resolve, which throws instead of logging and returning null as it does for an absent key.
    container.Register(ServiceRef(levels), typeid(PoolManager));
    EXPECT_TRUE(container.IsRegistered<PoolManager>());
    EXPECT_THROW(container.Resolve<PoolManager>(), std::bad_cast);
}

TEST(DependencyContainer, InstanceIsOneProcessWideRegistry) {
    DependencyContainer& instance = DependencyContainer::Instance();
    // Other tests in the process use the same instance, so the count is only predictable after a
    // Clear. The one at the end also removes the address of a local that is about to go.
    instance.Clear();
    LevelList levels;
    instance.Register(levels, "AllLevelDataList");
    EXPECT_EQ(&instance, &DependencyContainer::Instance());
    EXPECT_EQ(&levels, DependencyContainer::Instance().Resolve<LevelList>("AllLevelDataList"));
    instance.Clear();
    EXPECT_EQ(0u, instance.Count());
}

} // namespace
