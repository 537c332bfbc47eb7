/*
 * Covers the free helpers around RoutineController: starting with or without a key, one-shot
 * completion callbacks and unique strings, as well as the finished signal they depend on. Routines
 * that last one frame keep a key busy until the test steps the world or stops them.
 */
#include "core/routines/RoutineExtensions.h"

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "RoutineTestSupport.h"
#include "core/routines/Waits.h"

namespace RoutineSystem {
namespace {

using Testing::RoutineTest;

// Stays suspended after its first step, so its key is running until the next frame or a stop.
Routine OneFrame() {
    co_await WaitForNextFrame();
}

using RoutineExtensions = RoutineTest;

TEST_F(RoutineExtensions, StartingAnEmptyRoutineIsAnArgumentError) {
    // Covers a start with a key, one that would generate its key, and the controller called
    // directly; all three must throw the same message.
    const std::function<void()> starts[] = {
        [] { StartRoutine(Routine(), "empty"); },
        [] { StartRoutine(Routine()); },
        [] { RoutineController::StartRoutine("empty", Routine()); },
    };
    for (const auto& start : starts) {
        try {
            start();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ("Null routine", error.what());
        }
    }
    EXPECT_TRUE(RoutineController::RoutineKeys().empty());
    // A refused start leaves nothing behind that blocks a valid one.
    StartRoutine(OneFrame(), "one frame");
    EXPECT_TRUE(RoutineController::IsRoutineRunning("one frame"));
}

TEST_F(RoutineExtensions, KeyCompletionCallsBackOnceForItsOwnKeyOnly) {
    // The fixture already listens to this signal, so the later check compares with this count and
    // not with zero.
    const size_t listenersBefore = RoutineController::RoutineFinished().ListenerCount();
    int calls = 0;
    OnRoutineWithKeyCompleted("A", [&] { ++calls; });
    StartRoutine(OneFrame(), "B");
    StartRoutine(OneFrame(), "A");
    RoutineController::StopRoutine("B");
    EXPECT_EQ(0, calls);
    Frames(1);
    EXPECT_EQ(1, calls);
    // The callback was removed when "A" first completed, so a second run under the same key must
    // leave calls at 1.
    StartRoutine(OneFrame(), "A");
    RoutineController::StopRoutine("A");
    EXPECT_EQ(1, calls);
    EXPECT_EQ(listenersBefore, RoutineController::RoutineFinished().ListenerCount());

    OnRoutineWithKeyCompleted("C", [&] { ++calls; });
    StartRoutine(OneFrame(), "C");
    RoutineController::StopRoutine("C");
    EXPECT_EQ(2, calls) << "a stop counts as completion";
}

TEST_F(RoutineExtensions, ListenersMayComeAndGoWhileBeingTold) {
    RoutineFinishedSignal signal;
    std::vector<std::string> told;
    // Filled in only after the first listener is subscribed, which is why that listener captures
    // it by reference.
    RoutineFinishedSignal::ListenerId second = 0;
    signal.Subscribe([&](const std::string& key) {
        told.push_back("first " + key);
        signal.Unsubscribe(second);
        signal.Subscribe([&](const std::string& k) { told.push_back("late " + k); });
    });
    second = signal.Subscribe([&](const std::string& key) { told.push_back("second " + key); });
    // On "x" the first listener removes the second before its turn, and the listener added
    // meanwhile is not told. On "y" that one is told, while the one added during "y" is not, so
    // "late y" appears once.
    signal.Tell("x");
    signal.Tell("y");
    EXPECT_EQ((std::vector<std::string>{"first x", "first y", "late y"}), told);
}

TEST_F(RoutineExtensions, UniqueStringsAreBase64WithoutPaddingOrPlus) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string text = GenerateUniqueString();
        SCOPED_TRACE(text);
        EXPECT_LE(text.size(), 22u);
        EXPECT_GE(text.size(), 16u);
        EXPECT_EQ(std::string::npos,
                  text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/"));
        // The set merges duplicates, so a final size of 200 means that no string came twice.
        seen.insert(text);
    }
    EXPECT_EQ(200u, seen.size());
}

} // namespace
} // namespace RoutineSystem
