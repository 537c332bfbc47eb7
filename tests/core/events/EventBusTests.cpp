/*
 * Checks the order, timing and identity rules of EventBus. Probes subscribe their members as typed
 * handlers, which receive the event, or as parameterless ones, and append a line to a shared list
 * on each call; the tests fire an event and compare that list. Two tables hold the harder rules:
 * one changes subscriptions in the middle of a delivery, the other pairs handlers that do or do
 * not count as the same. The remaining tests cover duplicates, warnings, throwing handlers and
 * nested fires.
 */
#include "core/events/EventBus.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/events/Events.h"
#include "engine/core/Log.h"

namespace {

using namespace EventSystem;
using Calls = std::vector<std::string>;

// Records each call as its name (typed calls add the level) and runs Once on its first call.
struct Probe {
    Probe(Calls& calls, std::string name) : _calls(&calls), Name(std::move(name)) {}

    // With a probe named b and level 7 the line is b(7), so typed and parameterless calls of one
    // probe can be told apart.
    void Typed(const Events::OnLevelStarted& e) {
        _calls->push_back(Name + "(" + std::to_string(e.Level) + ")");
        RunOnce();
    }
    void Plain() {
        _calls->push_back(Name);
        RunOnce();
    }
    void Other() { _calls->push_back(Name + " other"); }
    void Both() { _calls->push_back(Name + " both"); }
    void Both(const Events::OnLevelStarted& e) { _calls->push_back(Name + " both(" + std::to_string(e.Level) + ")"); }
    void Inspect() const { _calls->push_back(Name + " const"); }

    // Once is moved out and emptied before the call, so a nested event that reaches this probe
    // again does not repeat the action. The explicit null is needed because a moved-from
    // std::function has no specified content.
    void RunOnce() {
        if (Once) {
            auto once = std::move(Once);
            Once = nullptr;
            once();
        }
    }

    Calls* _calls;
    std::string Name;
    std::function<void()> Once;
};

// Gives the identity table a second pointer type for the same inherited members.
struct DerivedProbe : Probe {
    using Probe::Probe;
};

// Clears the list first, so the result holds this delivery and what it fires in turn. The list is
// returned as a copy and survives later clearing.
Calls FireAndCollect(EventBus& bus, Calls& calls, int level = 1) {
    calls.clear();
    bus.Fire(Events::OnLevelStarted(level));
    return calls;
}

TEST(EventBus, TypedHandlersRunBeforeParameterlessOnesEachInSubscriptionOrder) {
    EventBus bus;
    Calls calls;
    Probe a(calls, "a"), b(calls, "b"), c(calls, "c"), d(calls, "d"), e(calls, "e");
    bus.Subscribe<Events::OnLevelStarted>(Handler(&a, &Probe::Plain));
    bus.Subscribe<Events::OnLevelStarted>(ParameterlessHandler(&e, &Probe::Both)); // overloads: picked by the kind
    bus.Subscribe<Events::OnLevelStarted>(Handler(&b, &Probe::Typed));
    bus.Subscribe<Events::OnLevelStarted>(Handler(&c, &Probe::Plain));
    // The event type is spelled out because Both has two overloads. The probe e is now in both
    // groups.
    bus.Subscribe<Events::OnLevelStarted>(Handler<Events::OnLevelStarted>(&e, &Probe::Both));
    bus.Subscribe<Events::OnLevelStarted>(Handler(&d, &Probe::Typed));

    Engine::CapturingLogSink log;
    // Typed handlers b, e and d were subscribed third, fifth and sixth, yet come before the
    // parameterless a, e and c, subscribed first, second and fourth.
    EXPECT_EQ((Calls{"b(7)", "e both(7)", "d(7)", "a", "e both", "c"}), FireAndCollect(bus, calls, 7));
    calls.clear();
    bus.Fire(Events::OnLevelCompleted{}); // nobody listens: no call, no line
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Entries().empty());

    Handler(&a, &Probe::Plain)(); // a handler value can be called on its own too
    Handler(&b, &Probe::Typed)(Events::OnLevelStarted(3));
    ParameterlessHandler()(); // an empty one does nothing
    EXPECT_EQ((Calls{"a", "b(3)"}), calls);
}

// A bus with probes subscribed; the first probe's Once changes the subscriptions during the first delivery.
struct Scene {
    EventBus Bus;
    Calls Log;
    // Handlers keep pointers to the probes. Appending to a deque leaves references to its elements
    // valid, where a vector could move them.
    std::deque<Probe> Probes;
    std::optional<ParameterlessHandler> Lambda; // a lambda handler kept only here and in the bus

    Probe& Add(const char* name) { return Probes.emplace_back(Log, name); }
};

// FirstFire is the delivery in which Once makes its change; SecondFire shows the subscriptions
// that remain.
struct SnapshotCase {
    const char* Name;
    std::function<void(Scene&)> Setup;
    Calls FirstFire;
    Calls SecondFire;
};

// The rows rest on two copies made at different times: the typed list before the first typed
// handler runs, the parameterless list only after the typed handlers are done. A change to the
// group being delivered therefore waits for the next fire, while a typed handler can still change
// who is called among the parameterless ones.
const SnapshotCase SNAPSHOT_CASES[] = {
    {"a typed handler unsubscribes a later typed one: still called this time",
     [](Scene& s) {
         Probe& first = s.Add("first");
         Probe& later = s.Add("later");
         s.Bus.Subscribe<Events::OnLevelStarted>(Handler(&first, &Probe::Typed));
         s.Bus.Subscribe<Events::OnLevelStarted>(Handler(&later, &Probe::Typed));
         // The handler is built anew for removal, which works because object and member identify
         // it.
         first.Once = [&s, &later] { s.Bus.Unsubscribe<Events::OnLevelStarted>(Handler(&later, &Probe::Typed)); };
     },
     {"first(1)", "later(1)"},
     {"first(1)"}},
    {"a typed handler unsubscribes itself",
     [](Scene& s) {
         Probe& first = s.Add("first");
         Probe& later = s.Add("later");
         s.Bus.Subscribe<Events::OnLevelStarted>(Handler(&first, &Probe::Typed));
         s.Bus.Subscribe<Events::OnLevelStarted>(Handler(&later, &Probe::Typed));
         // The entry goes while it is being called. Walking the live list by index would now skip
         // later, which has moved into the freed place.
         first.Once = [&s, &first] { s.Bus.Unsubscribe<Events::OnLevelStarted>(Handler(&first, &Probe::Typed)); };
     },
     {"first(1)", "later(1)"},
     {"later(1)"}},
    {"a typed handler subscribes a typed one: called from the next fire",
     [](Scene& s) {
         Probe& first = s.Add("first");
         Probe& fresh = s.Add("fresh");
         s.Bus.Subscribe<Events::OnLevelStarted>(Handler(&first, &Probe::Typed));
         // Once runs in the first fire only, so fresh is subscribed a single time and appears once
         // in the second fire.
         first.Once = [&s, &fresh] { s.Bus.Subscribe<Events::OnLevelStarted>(Handler(&fresh, &Probe::Typed)); };
     },
     {"first(1)"},
     {"first(1)", "fresh(1)"}},
    {"a typed handler subscribes a parameterless one: called in the same delivery",
     [](Scene& s) {
         Probe& first = s.Add("first");
         Probe& fresh = s.Add("fresh");
         s.Bus.Subscribe<Events::OnLevelStarted>(Handler(&first, &Probe::Typed));
         first.Once = [&s, &fresh] { s.Bus.Subscribe<Events::OnLevelStarted>(Handler(&fresh, &Probe::Plain)); };
     },
     {"first(1)", "fresh"},
     {"first(1)", "fresh"}},
    {"a typed handler unsubscribes a parameterless one: not called in the same delivery",
     [](Scene& s) {
         Probe& first = s.Add("first");
         Probe& plain = s.Add("plain");
         // Subscribed before first but called after it, as it is parameterless, so first can still
         // remove it in time.
         s.Bus.Subscribe<Events::OnLevelStarted>(Handler(&plain, &Probe::Plain));
         s.Bus.Subscribe<Events::OnLevelStarted>(Handler(&first, &Probe::Typed));
         first.Once = [&s, &plain] { s.Bus.Unsubscribe<Events::OnLevelStarted>(Handler(&plain, &Probe::Plain)); };
     },
     {"first(1)"},
     {"first(1)"}},
    {"a parameterless handler changes its own group: counts from the next fire",
     [](Scene& s) {
         Probe& first = s.Add("first");
         Probe& later = s.Add("later");
         Probe& fresh = s.Add("fresh");
         s.Bus.Subscribe<Events::OnLevelStarted>(Handler(&first, &Probe::Plain));
         s.Bus.Subscribe<Events::OnLevelStarted>(Handler(&later, &Probe::Plain));
         // Removes one handler and adds another in the group being delivered: later is still
         // called from the copy, and fresh has to wait.
         first.Once = [&s, &later, &fresh] {
             s.Bus.Unsubscribe<Events::OnLevelStarted>(Handler(&later, &Probe::Plain));
             s.Bus.Subscribe<Events::OnLevelStarted>(Handler(&fresh, &Probe::Plain));
         };
     },
     {"first", "later"},
     {"first", "fresh"}},
    {"a lambda unsubscribed and dropped by an earlier handler still runs this time",
     [](Scene& s) {
         Probe& first = s.Add("first");
         s.Bus.Subscribe<Events::OnLevelStarted>(Handler(&first, &Probe::Plain));
         // The text is owned by the lambda itself, so running it after its last owner had gone
         // would read a destroyed string.
         s.Lambda = ParameterlessHandler([&log = s.Log, text = std::string("lambda")] { log.push_back(text); });
         s.Bus.Subscribe<Events::OnLevelStarted>(*s.Lambda);
         // After these two steps neither the bus nor the scene holds the handler. Only the copy
         // made for the running delivery keeps it alive until its turn.
         first.Once = [&s] {
             s.Bus.Unsubscribe<Events::OnLevelStarted>(*s.Lambda);
             s.Lambda.reset();
         };
     },
     {"first", "lambda"},
     {"first"}},
};

TEST(EventBus, EachGroupIsCopiedBeforeDeliverySoChangesDuringDeliveryCountAsDocumented) {
    for (const SnapshotCase& row : SNAPSHOT_CASES) {
        SCOPED_TRACE(row.Name);
        // A new scene for each row, as Setup leaves subscriptions and a pending Once behind.
        Scene scene;
        row.Setup(scene);
        EXPECT_EQ(row.FirstFire, FireAndCollect(scene.Bus, scene.Log));
        EXPECT_EQ(row.SecondFire, FireAndCollect(scene.Bus, scene.Log));
    }
}

// A free function cannot capture the list of calls, so it counts in a global.
int g_freeCalls = 0;
void FreeHandler() {
    ++g_freeCalls;
}

struct IdentityCase {
    const char* Name;
    // Returns the handler to subscribe and the handler then passed to Unsubscribe.
    std::function<std::pair<ParameterlessHandler, ParameterlessHandler>(DerivedProbe& a, DerivedProbe& b, Calls&)> Make;
    // True if the second handler must compare equal to the first and remove it.
    bool Unsubscribed;
};

const IdentityCase IDENTITY_CASES[] = {
    {"the same object and member, built anew",
     [](DerivedProbe& a, DerivedProbe&, Calls&) {
         return std::pair{Handler(&a, &Probe::Plain), Handler(&a, &Probe::Plain)};
     },
     true},
    {"a base-class member through the derived object and through the base",
     [](DerivedProbe& a, DerivedProbe&, Calls&) {
         // The inherited member has the same pointer-to-member type under either class name; only
         // the type of the object pointer differs. The two must still count as one handler.
         return std::pair{Handler(&a, &DerivedProbe::Plain), Handler(static_cast<Probe*>(&a), &Probe::Plain)};
     },
     true},
    {"a const member, built anew",
     [](DerivedProbe& a, DerivedProbe&, Calls&) {
         const Probe* constA = &a;
         return std::pair{Handler(constA, &Probe::Inspect), Handler(constA, &Probe::Inspect)};
     },
     true},
    {"another object, same member",
     [](DerivedProbe& a, DerivedProbe& b, Calls&) {
         // The member is the same, so only the object's address can tell these apart.
         return std::pair{Handler(&a, &Probe::Plain), Handler(&b, &Probe::Plain)};
     },
     false},
    {"same object, another member",
     [](DerivedProbe& a, DerivedProbe&, Calls&) {
         return std::pair{Handler(&a, &Probe::Plain), Handler(&a, &Probe::Other)};
     },
     false},
    {"a stored lambda value and its copy",
     [](DerivedProbe&, DerivedProbe&, Calls& calls) {
         ParameterlessHandler stored([&calls] { calls.push_back("lambda"); });
         // A copy keeps the identity of the value it was made from, which is how code holding a
         // lambda handler can unsubscribe it later.
         ParameterlessHandler copy = stored;
         return std::pair{stored, copy};
     },
     true},
    {"a lambda built again from the same code",
     [](DerivedProbe&, DerivedProbe&, Calls& calls) {
         // Both closures have the same type and captures, but each wrapping gets an identity of
         // its own. A handler made in place can therefore not be removed by writing the lambda
         // again.
         auto make = [&calls] { return ParameterlessHandler([&calls] { calls.push_back("lambda"); }); };
         return std::pair{make(), make()};
     },
     false},
    {"a stored free-function value",
     [](DerivedProbe&, DerivedProbe&, Calls&) {
         ParameterlessHandler stored(&FreeHandler);
         return std::pair{stored, stored};
     },
     true},
    {"a free function wrapped again",
     [](DerivedProbe&, DerivedProbe&, Calls&) {
         // The function pointers are equal, yet the handlers are not: free functions follow the
         // rule for lambdas, and the stored value has to be kept.
         return std::pair{ParameterlessHandler(&FreeHandler), ParameterlessHandler(&FreeHandler)};
     },
     false},
};

TEST(EventBus, HandlersAreIdentifiedByObjectAndMemberOrByTheStoredValue) {
    for (const IdentityCase& row : IDENTITY_CASES) {
        SCOPED_TRACE(row.Name);
        EventBus bus;
        Calls calls;
        DerivedProbe a(calls, "a"), b(calls, "b");
        auto [subscribed, removed] = row.Make(a, b, calls);
        // The comparison of handlers and the effect of Unsubscribe must agree, so both are checked
        // against the same flag.
        EXPECT_EQ(row.Unsubscribed, subscribed == removed);
        bus.Subscribe<Events::OnLevelStarted>(subscribed);

        Engine::CapturingLogSink log;
        bus.Unsubscribe<Events::OnLevelStarted>(removed);
        // The global keeps its value between rows and must start at 0 for this delivery.
        g_freeCalls = 0;
        const Calls after = FireAndCollect(bus, calls);
        // Both places have to be looked at: with the free function the list stays empty even when
        // the handler is still subscribed.
        EXPECT_EQ(row.Unsubscribed, after.empty() && g_freeCalls == 0);
        EXPECT_TRUE(log.Entries().empty()); // the list existed: a miss is silent
    }
}

TEST(EventBus, TheSameHandlerSubscribedTwiceIsCalledTwiceAndUnsubscribeRemovesTheEarliestCopy) {
    EventBus bus;
    Calls calls;
    Probe x(calls, "x"), y(calls, "y");
    bus.Subscribe<Events::OnLevelStarted>(Handler(&x, &Probe::Typed));
    bus.Subscribe<Events::OnLevelStarted>(Handler(&y, &Probe::Typed));
    bus.Subscribe<Events::OnLevelStarted>(Handler(&x, &Probe::Typed));
    bus.Subscribe<Events::OnLevelStarted>(Handler(&x, &Probe::Plain));
    bus.Subscribe<Events::OnLevelStarted>(Handler(&x, &Probe::Plain));
    EXPECT_EQ((Calls{"x(1)", "y(1)", "x(1)", "x", "x"}), FireAndCollect(bus, calls));

    bus.Unsubscribe<Events::OnLevelStarted>(Handler(&x, &Probe::Typed));
    bus.Unsubscribe<Events::OnLevelStarted>(Handler(&x, &Probe::Plain));
    // Of x, y, x the first x went, which leaves y, x; removing the last one would have left x, y.
    // A single call removes one copy, so one of the two parameterless entries remains too.
    EXPECT_EQ((Calls{"y(1)", "x(1)", "x"}), FireAndCollect(bus, calls));
}

TEST(EventBus, UnsubscribingFromATypeWithoutHandlersOfThatKindWarns) {
    const std::string warning = "EventBus: Unsubscribe failed, no event of type EventSystem::Events::OnLevelStarted";
    EventBus bus;
    Calls calls;
    Probe p(calls, "p"), q(calls, "q");
    Engine::CapturingLogSink log;
    // WarningsAfter is a running total, and the steps share one bus, so their order matters.
    struct Step {
        const char* Name;
        std::function<void()> Run;
        size_t WarningsAfter;
    };
    // The warning depends on whether a list of that kind exists, not on whether the handler is
    // found. The third step warns because only typed handlers are there, the fourth is silent
    // because p is still listed, and the last warns because removing p took the typed list away.
    const Step steps[] = {
        {"typed, nothing subscribed", [&] { bus.Unsubscribe<Events::OnLevelStarted>(Handler(&p, &Probe::Typed)); }, 1},
        {"subscribing a typed handler", [&] { bus.Subscribe<Events::OnLevelStarted>(Handler(&p, &Probe::Typed)); }, 1},
        {"parameterless, only typed handlers there",
         [&] { bus.Unsubscribe<Events::OnLevelStarted>(Handler(&p, &Probe::Plain)); }, 2},
        {"typed, a handler that is not in the list",
         [&] { bus.Unsubscribe<Events::OnLevelStarted>(Handler(&q, &Probe::Typed)); }, 2},
        {"typed, the last handler", [&] { bus.Unsubscribe<Events::OnLevelStarted>(Handler(&p, &Probe::Typed)); }, 2},
        {"typed, after the last one went", [&] { bus.Unsubscribe<Events::OnLevelStarted>(Handler(&q, &Probe::Typed)); },
         3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Run();
        EXPECT_EQ(step.WarningsAfter, log.Count(Engine::LogLevel::Warning));
        // Comparing with the total shows that no lines of another level were written.
        EXPECT_EQ(step.WarningsAfter, log.Entries().size());
    }
    for (const std::string& message : log.Messages(Engine::LogLevel::Warning)) {
        EXPECT_EQ(warning, message);
    }
}

TEST(EventBus, AHandlerThatThrowsIsLoggedAndTheOthersStillRun) {
    EventBus bus;
    Calls calls;
    Probe typed(calls, "typed"), plain(calls, "plain");
    // The throwing handler comes first in its group, as does the one in the parameterless group
    // below, so a delivery that stopped at an exception would lose a call in either group.
    bus.Subscribe<Events::OnLevelStarted>(
        TypedHandler<Events::OnLevelStarted>([](const Events::OnLevelStarted&) { throw std::runtime_error("boom"); }));
    bus.Subscribe<Events::OnLevelStarted>(Handler(&typed, &Probe::Typed));
    // An int is not a std::exception and has no message, which leads to the text unknown error.
    bus.Subscribe<Events::OnLevelStarted>(ParameterlessHandler([] { throw 42; }));
    bus.Subscribe<Events::OnLevelStarted>(Handler(&plain, &Probe::Plain));
    // Must be skipped without a call and without a line, so the log holds two entries, not three.
    bus.Subscribe<Events::OnLevelStarted>(ParameterlessHandler()); // an empty entry is skipped

    Engine::CapturingLogSink log;
    EXPECT_EQ((Calls{"typed(1)", "plain"}), FireAndCollect(bus, calls));
    EXPECT_EQ((std::vector<std::string>{
                  "EventBus: a handler of EventSystem::Events::OnLevelStarted failed: boom",
                  "EventBus: a handler of EventSystem::Events::OnLevelStarted failed: unknown error",
              }),
              log.Messages(Engine::LogLevel::Error));
    EXPECT_EQ(2u, log.Entries().size());
}

TEST(EventBus, AFireFromInsideAHandlerCompletesBeforeTheOuterDeliveryGoesOn) {
    EventBus bus;
    Calls calls;
    Probe outer(calls, "outer"), after(calls, "after"), plain(calls, "plain"), completed(calls, "completed");
    bus.Subscribe<Events::OnLevelStarted>(TypedHandler<Events::OnLevelStarted>([&](const Events::OnLevelStarted& e) {
        calls.push_back("fire(" + std::to_string(e.Level) + ")");
        // Only level 1 fires again. The nested event has level 2, which ends the recursion after
        // one step.
        if (e.Level == 1) {
            bus.Fire(Events::OnLevelStarted(2));
            bus.Fire(Events::OnLevelCompleted{});
        }
    }));
    bus.Subscribe<Events::OnLevelStarted>(Handler(&after, &Probe::Typed));
    bus.Subscribe<Events::OnLevelStarted>(Handler(&plain, &Probe::Plain));
    bus.Subscribe<Events::OnLevelCompleted>(Handler(&completed, &Probe::Plain));

    // The nested level 2 event runs through both groups, then completed follows, and only then
    // does the outer delivery go on with after(1) and plain. The outer copies must not be
    // disturbed by the inner ones.
    EXPECT_EQ((Calls{"fire(1)", "fire(2)", "after(2)", "plain", "completed", "after(1)", "plain"}),
              FireAndCollect(bus, calls));
    // Nested deliveries hand their copies back; a second round sees the same lists.
    EXPECT_EQ((Calls{"fire(1)", "fire(2)", "after(2)", "plain", "completed", "after(1)", "plain"}),
              FireAndCollect(bus, calls));
}

} // namespace
