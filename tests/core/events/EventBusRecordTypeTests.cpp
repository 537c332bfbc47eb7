/*
 * Checks that an event bus keeps the handlers of each record type apart, and apart from those of
 * other buses. Two buses subscribe to different types in a different order, then each type is
 * fired on both or one of them and the calls are compared. Unsubscribing is checked the same way
 * at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/EventBus.h"
#include "engine/core/Log.h"

namespace {

using namespace EventSystem;
using Calls = std::vector<std::string>;

struct First : IEvent {
    int Value = 0;
};
struct Second : IEvent {
    int Value = 0;
};
struct Third : IEvent {};

// Each record type reaches only its own handlers, on each bus separately, whichever bus or type was used first and
// however many types a bus has seen.
TEST(EventBusRecordTypes, EachTypeReachesItsOwnHandlersOnItsOwnBus) {
    Calls calls;
    // The generic inner lambda serves each event type that has a Value, so the name passed in
    // tells which subscription was reached.
    auto record = [&calls](std::string name) {
        return [&calls, name](const auto& e) { calls.push_back(std::string(name).append(std::to_string(e.Value))); };
    };
    EventBus early, late;
    const TypedHandler<Second> onSecond(record("early second "));
    early.Subscribe<Second>(onSecond);

    const TypedHandler<First> lateFirst(record("late first "));
    const ParameterlessHandler lateThird([&calls] { calls.push_back("late third"); });
    late.Subscribe<First>(lateFirst);
    late.Subscribe<Third>(lateThird);

    // The empty braces initialise the IEvent base; the number goes to Value.
    early.Fire(First{{}, 1});
    early.Fire(Third{});
    EXPECT_TRUE(calls.empty()) << "types the early bus has no handlers for";

    early.Fire(Second{{}, 2});
    late.Fire(Second{{}, 3});
    late.Fire(First{{}, 4});
    late.Fire(Third{});
    EXPECT_EQ((Calls{"early second 2", "late first 4", "late third"}), calls);

    Engine::CapturingLogSink log;
    early.Unsubscribe<First>(lateFirst);
    EXPECT_EQ(1u, log.Count(Engine::LogLevel::Warning)) << "a type the bus never had handlers for";
    // The late bus has lists for both types, so these removals succeed and the warning count stays
    // at 1.
    late.Unsubscribe<First>(lateFirst);
    late.Unsubscribe<Third>(lateThird);
    EXPECT_EQ(1u, log.Count(Engine::LogLevel::Warning));
    calls.clear();
    late.Fire(First{{}, 5});
    late.Fire(Third{});
    early.Fire(Second{{}, 6});
    EXPECT_EQ((Calls{"early second 6"}), calls);
}

} // namespace
