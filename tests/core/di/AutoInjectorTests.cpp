/*
 * Checks when AutoInjector fills the injectable components of its game object, what it does about
 * missing services and late or destroyed components, and whom it tells afterwards. Services are
 * put into the process-wide DependencyContainer, an object is built inactive with its injector and
 * components and then activated, and the tests read the filled pointers and the calls recorded by
 * InjectionCounter. The container outlives each test, so the fixture clears it before and after,
 * and the last test, which has no fixture, does the same by hand.
 */
#include "core/di/AutoInjector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/di/DependencyContainer.h"
#include "core/di/IHasAutoInjector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace InjectorTestTypes {
struct Bus {};
class IStore {
public:
    virtual ~IStore() = default;
};
class Store final : public IStore {};
struct LevelList {};
} // namespace InjectorTestTypes

namespace {

using namespace DependencyInjection;
using namespace InjectorTestTypes;

// Declares the kinds of field the game uses: a plain service, an interface, and one under a named id.
class Listener : public Engine::Component, public IInjectable {
public:
    void DeclareInjections(InjectionList& list) override {
        list.Add(&_bus);
        list.Add(&_store);
        // The id must match the one in RegisterAll letter for letter, because type and id together
        // form the key.
        list.Add(&_levels, "AllLevelDataList");
    }
    Bus* _bus = nullptr;
    IStore* _store = nullptr;
    LevelList* _levels = nullptr;
};

// Has a single field, so that an object can carry several injectable components, two of them of
// the same type.
class SecondListener : public Engine::Component, public IInjectable {
public:
    void DeclareInjections(InjectionList& list) override { list.Add(&_bus); }
    Bus* _bus = nullptr;
};

class Plain : public Engine::Component {};

// Notes, at each call, how many fields of the object's injectable components are filled by then.
class InjectionCounter : public Engine::Component, public IHasAutoInjector {
public:
    // Counts one for the first Listener if its _bus is set and one for each SecondListener with a
    // _bus. The number pushed tells how far the injector had got: 1, 2, 3 means a call after each
    // component, while three calls at the end would give 3, 3, 3.
    void OnFieldValuesInjected() override {
        ++Count;
        int filled = 0;
        if (const Listener* first = GetGameObject().GetComponent<Listener>(); first && first->_bus) {
            ++filled;
        }
        for (const SecondListener* other : GetGameObject().GetComponents<SecondListener>()) {
            filled += other->_bus ? 1 : 0;
        }
        FilledAtEachCall.push_back(filled);
    }
    int Count = 0;
    std::vector<int> FilledAtEachCall;
};

class AutoInjectorTest : public testing::Test {
protected:
    // Clearing here drops entries left by tests outside the fixture. The destructor body clears
    // again before the members go, so the container keeps no pointer to a destroyed service.
    AutoInjectorTest() { DependencyContainer::Instance().Clear(); }
    ~AutoInjectorTest() override { DependencyContainer::Instance().Clear(); }

    void RegisterAll() {
        DependencyContainer& container = DependencyContainer::Instance();
        container.Register(_bus);
        // Registered under the interface, since the Listener field is an IStore* and the lookup
        // wants exactly that type.
        container.Register<IStore>(_store);
        container.Register(_levels, "AllLevelDataList");
    }

    // An object built inactive with the injector first, then activated, as scene and pool objects are built.
    Engine::GameObject& Build(InjectMode mode) {
        Engine::GameObject& go = _world.CreateGameObject("injected", nullptr, false);
        go.AddComponent<AutoInjector>(mode);
        go.AddComponent<Listener>();
        go.AddComponent<InjectionCounter>();
        go.SetActive(true);
        return go;
    }

    Engine::World _world;
    Bus _bus;
    Store _store;
    LevelList _levels;
};

// Expected values of InjectionCounter::Count. They are running totals, not differences, and Build
// adds one injectable component, so each injection adds one.
struct ModeCase {
    InjectMode Mode;
    int AfterCreation;
    int AfterTwoReEnables;
    int AfterAPoolAsks;
};
// For Enable, the activation in Build gives 1, two more enables give 3 and the direct call gives
// 4. Construct injects once by itself and ignores the enables, so it goes 1, 1, 2. Create and
// Spawn do nothing until asked.
constexpr ModeCase MODES[] = {
    {InjectMode::Construct, 1, 1, 2},
    {InjectMode::Create, 0, 0, 1},
    {InjectMode::Spawn, 0, 0, 1},
    {InjectMode::Enable, 1, 3, 4},
};

TEST_F(AutoInjectorTest, InjectsAtTheMomentItsModeNames) {
    RegisterAll();
    for (const ModeCase& row : MODES) {
        SCOPED_TRACE(static_cast<int>(row.Mode));
        // Objects of earlier rows stay in the world, but each has its own counter, so the totals
        // start at 0 for each row.
        Engine::GameObject& go = Build(row.Mode);
        auto& counter = *go.GetComponent<InjectionCounter>();
        auto& listener = *go.GetComponent<Listener>();
        EXPECT_EQ(row.Mode, go.GetComponent<IDependencyInjector>()->GetInjectMode());
        EXPECT_EQ(row.AfterCreation, counter.Count);
        // Where no injection is expected the field must be null as well, so filling without a
        // notification would also be noticed.
        EXPECT_EQ(row.AfterCreation > 0, listener._bus == &_bus);

        for (int i = 0; i < 2; ++i) {
            go.SetActive(false);
            go.SetActive(true);
        }
        EXPECT_EQ(row.AfterTwoReEnables, counter.Count);

        // Emptying a filled field proves that the direct call writes it again, whatever the mode
        // did before.
        listener._bus = nullptr;
        go.GetComponent<IDependencyInjector>()->InjectDependencies();
        EXPECT_EQ(row.AfterAPoolAsks, counter.Count);
        EXPECT_EQ(&_bus, listener._bus);
        EXPECT_EQ(&_store, listener._store);
        EXPECT_EQ(&_levels, listener._levels);
    }
}

TEST_F(AutoInjectorTest, AMissingServiceLeavesItsFieldNullAndTheOthersFilled) {
    DependencyContainer::Instance().Register(_bus);
    DependencyContainer::Instance().Register(_levels, "AllLevelDataList");
    Engine::GameObject& go = Build(InjectMode::Create);
    auto& listener = *go.GetComponent<Listener>();
    Store stale;
    // A lookup that misses must overwrite the field with null. A field that was null from the
    // start could not show the difference.
    listener._store = &stale;

    // Created after Build, so only the lines of the explicit injection are captured.
    Engine::CapturingLogSink log;
    go.GetComponent<AutoInjector>()->InjectDependencies();
    EXPECT_EQ(&_bus, listener._bus);
    EXPECT_EQ(nullptr, listener._store);
    EXPECT_EQ(&_levels, listener._levels);
    EXPECT_EQ(std::vector<std::string>{"Registered type(InjectorTestTypes::IStore) is not registered!"},
              log.Messages(Engine::LogLevel::Error));
    EXPECT_EQ(1u, log.Entries().size());
    // The miss does not suppress the notification: the component was still processed, and Build in
    // Create mode had sent none.
    EXPECT_EQ(1, go.GetComponent<InjectionCounter>()->Count);
}

TEST_F(AutoInjectorTest, SeesComponentsAddedAfterCreationFromTheNextEnableOn) {
    RegisterAll();
    Engine::GameObject& go = Build(InjectMode::Spawn);
    auto& late = go.AddComponent<SecondListener>();
    auto& lateToo = go.AddComponent<SecondListener>();
    auto& injector = *go.GetComponent<AutoInjector>();
    auto& counter = *go.GetComponent<InjectionCounter>();

    // The injector still works from what it gathered at the activation, which is the Listener
    // alone, so one call is counted and the late components stay empty.
    injector.InjectDependencies();
    EXPECT_EQ(nullptr, late._bus);
    EXPECT_EQ(1, counter.Count);

    // Switching off and on makes the injector gather again, but Spawn mode fills nothing by
    // itself, hence the direct call after it. The count goes from 1 to 1 + 3 = 4.
    go.SetActive(false);
    go.SetActive(true);
    injector.InjectDependencies();
    EXPECT_EQ(&_bus, late._bus);
    EXPECT_EQ(&_bus, lateToo._bus);
    EXPECT_EQ(4, counter.Count) << "once more for each of the three injectable components";
}

TEST_F(AutoInjectorTest, TheFirstListenerHearsRightAfterEachComponentIsFilled) {
    RegisterAll();
    Engine::GameObject& go = _world.CreateGameObject("injected", nullptr, false);
    auto& injector = go.AddComponent<AutoInjector>(InjectMode::Spawn);
    go.AddComponent<Listener>();
    auto& first = go.AddComponent<InjectionCounter>(); // hears, though it comes after a filled component
    go.AddComponent<SecondListener>();
    auto& second = go.AddComponent<InjectionCounter>();
    go.AddComponent<SecondListener>();
    go.SetActive(true);

    injector.InjectDependencies();
    EXPECT_EQ((std::vector<int>{1, 2, 3}), first.FilledAtEachCall);
    EXPECT_EQ(0, second.Count) << "only the object's first listener is told";

    // A component without declared fields is not injectable and does not count; nor does a destroyed one.
    go.AddComponent<Plain>();
    // The world is not stepped afterwards, so the mark alone must keep the component out of the
    // next gathering.
    _world.Destroy(*go.GetComponents<SecondListener>().back());
    go.SetActive(false);
    go.SetActive(true);
    // The pointers of the first pass must go, or they would count as filled at the first call.
    // With Listener and one SecondListener left, the calls then see 1 and 2.
    go.GetComponent<Listener>()->_bus = nullptr;
    for (SecondListener* other : go.GetComponents<SecondListener>()) {
        other->_bus = nullptr;
    }
    first.FilledAtEachCall.clear();
    injector.InjectDependencies();
    EXPECT_EQ((std::vector<int>{1, 2}), first.FilledAtEachCall);
}

// With no activation there is no enable at which to gather, so the direct call has to find the
// components itself.
TEST_F(AutoInjectorTest, AnObjectThatWasNeverActiveIsFilledWhenAsked) {
    RegisterAll();
    Engine::GameObject& go = _world.CreateGameObject("pooled", nullptr, false);
    auto& injector = go.AddComponent<AutoInjector>();
    auto& listener = go.AddComponent<Listener>();
    injector.InjectDependencies();
    EXPECT_EQ(&_bus, listener._bus);
    EXPECT_EQ(&_store, listener._store);
}

} // namespace

namespace {

// Components that look their services up on first use keep what an injector filled and fill only the rest.
TEST(InjectMissingFields, FillsOnlyTheFieldsStillNull) {
    DependencyContainer& container = DependencyContainer::Instance();
    container.Clear();
    Bus registeredBus;
    Store store;
    LevelList levels;
    container.Register<Bus>(registeredBus);
    container.Register<IStore>(store);
    container.Register(levels, "AllLevelDataList");

    Listener listener;
    Bus earlierBus;
    // Differs from the registered bus, so keeping the field and filling it again give different
    // addresses. The listener belongs to no game object here, as only its declared fields matter.
    listener._bus = &earlierBus;
    InjectMissingFields(listener, container);
    EXPECT_EQ(&earlierBus, listener._bus);
    EXPECT_EQ(&store, listener._store);
    EXPECT_EQ(&levels, listener._levels);
    container.Clear();
}

} // namespace
