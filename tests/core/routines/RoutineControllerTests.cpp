/*
 * Runs keyed routines through the static RoutineController: starting, stopping, key collisions,
 * delayed callbacks and generated keys. The fixture steps a world in frames of 0.1 s and records
 * each finished key in Finished and each log line in Log. The helper coroutines report through
 * pointers to the test's locals, so a routine must have ended or been stopped before those locals
 * go out of scope. A start runs the first step inside the call; later steps need Frames.
 */
#include "core/routines/RoutineController.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "RoutineTestSupport.h"
#include "core/routines/Waits.h"

namespace RoutineSystem {
namespace {

using Testing::RoutineTest;
using Trace = std::vector<std::string>;

// Counts how many times it was destroyed, to show a routine's frame went away.
struct FrameProbe {
    int* Destroyed;
    // Runs both when the routine reaches its end and when its frame is destroyed while suspended.
    ~FrameProbe() { ++*Destroyed; }
};

Routine Steps(bool* firstStep, int* laterSteps, int* destroyed) {
    // Built when the body starts, not when the coroutine is called, so a routine dropped unrun
    // adds nothing to destroyed.
    FrameProbe probe{destroyed};
    *firstStep = true;
    co_await WaitForNextFrame();
    ++*laterSteps;
}

Routine WaitsForever(int* destroyed, int* resumed) {
    FrameProbe probe{destroyed};
    // A named local lives in the coroutine frame across the suspension; WaitUntil refuses a
    // temporary lambda.
    auto never = [] { return false; };
    co_await WaitUntil(never);
    ++*resumed;
}

// Holds a probe in its own frame and one in the nested frame, so tearing down the whole chain
// counts 2. Either level would raise resumed if it ever continued.
Routine AwaitsForever(int* destroyed, int* resumed) {
    FrameProbe probe{destroyed};
    co_await WaitsForever(destroyed, resumed);
    ++*resumed;
}

Routine StopsItself(std::string key, int* stepsAfterStop) {
    RoutineController::StopRoutine(key);
    ++*stepsAfterStop; // the current step still finishes
    // The stop requested above takes hold at this suspension: the increment after it is not
    // reached and the count stays at 1.
    co_await WaitForNextFrame();
    ++*stepsAfterStop;
}

using RoutineControllerTest = RoutineTest;

TEST_F(RoutineControllerTest, FirstStepRunsInsideTheStartCallAndTheKeyRunsUntilTheEnd) {
    bool firstStep = false;
    int laterSteps = 0;
    int destroyed = 0;
    RoutineController::StartRoutine("steps", Steps(&firstStep, &laterSteps, &destroyed));
    EXPECT_TRUE(firstStep);
    EXPECT_TRUE(RoutineController::IsRoutineRunning("steps"));
    EXPECT_EQ(Trace{"steps"}, RoutineController::RoutineKeys());
    // The single frame resumes the routine past its wait to its end, which destroys the frame,
    // frees the key and reports it once.
    Frames(1);
    EXPECT_EQ(1, laterSteps);
    EXPECT_EQ(1, destroyed);
    EXPECT_FALSE(RoutineController::IsRoutineRunning("steps"));
    EXPECT_EQ(Trace{"steps"}, Finished);
    EXPECT_EQ(0u, Log.Count(Engine::LogLevel::Error));
}

// The key is taken by the first delay, so both later starts are refused with one error line each,
// whether they come from a timed callback or a plain routine.
TEST_F(RoutineControllerTest, ASecondRoutineUnderARunningKeyIsDroppedUnrun) {
    int firstCalls = 0;
    int secondCalls = 0;
    RoutineController::DoAfterGivenTime(
        0.3f, [&] { ++firstCalls; }, "delay");
    RoutineController::DoAfterGivenTime(
        0.1f, [&] { ++secondCalls; }, "delay");
    bool dropped = false;
    int laterSteps = 0;
    int destroyed = 0;
    RoutineController::StartRoutine("delay", Steps(&dropped, &laterSteps, &destroyed));
    EXPECT_EQ(2u, Log.Count(Engine::LogLevel::Error));
    EXPECT_EQ(Log.Messages(Engine::LogLevel::Error), Trace(2, "There is a routine running with key delay!"));
    EXPECT_FALSE(dropped);
    // Five frames cover the first delay, which needs four (0.3 s counted down in float), and would
    // also have covered the refused 0.1 s one.
    Frames(5);
    EXPECT_EQ(1, firstCalls);
    EXPECT_EQ(0, secondCalls);
    EXPECT_EQ(Trace{"delay"}, Finished) << "nothing is told for a dropped routine";
}

TEST_F(RoutineControllerTest, StoppingMidWaitEndsTheRoutineAndTellsOnce) {
    struct Case {
        const char* Label;
        std::function<Routine(int*, int*)> Make;
        int Frames; // of the routine and the routines it awaits
    };
    const Case rows[] = {{"waiting on a condition", WaitsForever, 1},
                         {"waiting on a nested routine", AwaitsForever, 2}};
    for (const Case& row : rows) {
        SCOPED_TRACE(row.Label);
        // The recorder belongs to the fixture and is shared by the rows, so each row starts it
        // empty.
        Finished.clear();
        int destroyed = 0;
        int resumed = 0;
        RoutineController::StartRoutine("waiting", row.Make(&destroyed, &resumed));
        // Lets the wait be polled before the stop, so the routine is stopped in mid-wait and not
        // right after its start.
        Frames(2);
        RoutineController::StopRoutine("waiting");
        EXPECT_FALSE(RoutineController::IsRoutineRunning("waiting"));
        EXPECT_EQ(row.Frames, destroyed);
        RoutineController::StopRoutine("waiting"); // absent now: nothing happens
        // Further frames would resume a routine that was only marked as stopped; resumed must stay
        // 0 and the key must have been told once.
        Frames(3);
        EXPECT_EQ(0, resumed);
        EXPECT_EQ(Trace{"waiting"}, Finished);
    }
    EXPECT_TRUE(Log.Entries().empty());
}

TEST_F(RoutineControllerTest, StoppingAWaitingTimeRoutineDropsItsCallback) {
    int calls = 0;
    RoutineController::DoAfterGivenTime(
        0.5f, [&] { ++calls; }, "timer");
    Frames(2);
    RoutineController::StopRoutine("timer");
    EXPECT_FALSE(RoutineController::IsRoutineRunning("timer"));
    // About 0.3 s were left at the stop. Ten frames are 1 s, well past the point where a surviving
    // countdown would have called back.
    Frames(10);
    EXPECT_EQ(0, calls);
    EXPECT_EQ(Trace{"timer"}, Finished);
}

TEST_F(RoutineControllerTest, ARoutineThatStopsItselfFinishesOnlyItsCurrentStep) {
    int stepsAfterStop = 0;
    // The stop comes from inside the first step, while StartRoutine is still on the stack. The
    // step finishes, giving 1, and the key is already free when the call returns.
    RoutineController::StartRoutine("self", StopsItself("self", &stepsAfterStop));
    EXPECT_EQ(1, stepsAfterStop);
    EXPECT_FALSE(RoutineController::IsRoutineRunning("self"));
    Frames(2);
    EXPECT_EQ(1, stepsAfterStop);
    EXPECT_EQ(Trace{"self"}, Finished);
}

TEST_F(RoutineControllerTest, DoAfterGivenTimeCountsDownFrameByFrame) {
    struct Case {
        float Time;
        int FramesUntilCalled; // 0: inside the call
    };
    // Frames of 0.1 s, counted down in float: 0.3f - 0.1f - 0.1f - 0.1f is a hair above zero, so 0.3 s costs a
    // fourth frame (and 0.4 s a fifth); any positive time, however small, waits one.
    const Case rows[] = {{0, 0},    {-1, 0},   {5e-7f, 1}, {std::numeric_limits<float>::denorm_min(), 1},
                         {0.1f, 1}, {0.2f, 2}, {0.3f, 4},  {0.35f, 4},
                         {0.4f, 5}, {0.7f, 7}};
    // Without a frame before it, the first row with a positive time would begin from a world that
    // has not stepped yet and so has no 0.1 s delta to subtract.
    Frames(1); // the countdown starts with the current frame's delta
    for (const Case& row : rows) {
        SCOPED_TRACE(row.Time);
        int calls = 0;
        int framesUntilCalled = 0;
        RoutineController::DoAfterGivenTime(
            row.Time, [&] { ++calls; }, "countdown");
        // A callback made inside the call leaves the count at 0. The cap of ten ends the loop if
        // the callback does not come; the longest row expects seven. As a worked row, 0.35 s goes
        // 0.25, 0.15, 0.05, -0.05 and so takes four.
        while (calls == 0 && framesUntilCalled < 10) {
            Frames(1);
            ++framesUntilCalled;
        }
        EXPECT_EQ(row.FramesUntilCalled, framesUntilCalled);
        // Extra frames would expose a second call. The key must be free by then too, since the
        // next row starts under the same one.
        Frames(3);
        EXPECT_EQ(1, calls);
        EXPECT_FALSE(RoutineController::IsRoutineRunning("countdown"));
    }
}

TEST_F(RoutineControllerTest, DoAfterGivenTimeStandsStillAtTimeScaleZero) {
    int calls = 0;
    World.GetTime().SetTimeScale(0);
    RoutineController::DoAfterGivenTime(
        0.2f, [&] { ++calls; }, "frozen");
    // Twenty frames are 2 s of real time, ten times the delay, but each scaled delta is zero and
    // nothing is subtracted.
    Frames(20);
    EXPECT_EQ(0, calls);
    World.GetTime().SetTimeScale(1);
    Frames(3);
    EXPECT_EQ(1, calls);
}

TEST_F(RoutineControllerTest, EmptyKeysAreMadeFromEachWaitsPrefixAndARandomKey) {
    auto never = [] { return false; };
    // No frame is stepped in this test, so none of these waits ends: the four keys stay listed and
    // the null callbacks are not reached.
    RoutineController::DoAfterGivenTime(1, nullptr);
    RoutineController::DoAfterGivenTime(1, nullptr);
    RoutineController::DoAfterEndOfFrame(nullptr);
    RoutineController::DoAfterCondition(never, nullptr);
    const Trace keys = RoutineController::RoutineKeys();
    // Must stop the test on a mismatch, because the loop uses the key index to read the four
    // prefixes.
    ASSERT_EQ(4u, keys.size());
    const std::string prefixes[] = {"TimeRoutine", "TimeRoutine", "EndOfFrameRoutine", "ConditionRoutine_"};
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        // Twenty random letters follow the prefix: "TimeRoutine" has 11 characters, so its key has
        // 31. A shorter key would put the iterator below past its end, hence the assert.
        ASSERT_EQ(prefixes[i].size() + 20, keys[i].size());
        EXPECT_TRUE(keys[i].starts_with(prefixes[i]));
        EXPECT_TRUE(std::all_of(keys[i].begin() + prefixes[i].size(), keys[i].end(),
                                [](char c) { return c >= 'A' && c <= 'Z'; }));
    }
    // Equal keys would make the second timer collide with the first and be dropped.
    EXPECT_NE(keys[0], keys[1]);
}

TEST_F(RoutineControllerTest, ConditionIsTestedAtOnceThenOncePerFrameAfterUpdate) {
    int tests = 0;
    bool open = false;
    int calls = 0;
    // The comma operator counts each test and then yields open. One test inside the call and three
    // frames make 4; the fifth finds it open and is the last, so two more frames leave the count
    // at 5.
    RoutineController::DoAfterCondition([&] { return ++tests, open; }, [&] { ++calls; }, "door");
    EXPECT_EQ(1, tests);
    Frames(3);
    EXPECT_EQ(4, tests);
    open = true;
    Frames(1);
    EXPECT_EQ(1, calls);
    Frames(2);
    EXPECT_EQ(5, tests);

    RoutineController::DoAfterCondition([] { return true; }, [&] { ++calls; }, "open door");
    EXPECT_EQ(2, calls) << "a condition that already holds calls back inside the call";
    EXPECT_EQ((Trace{"door", "open door"}), Finished);
}

TEST_F(RoutineControllerTest, EndOfFrameCallsBackAfterRendering) {
    Trace trace;
    World.AddHook(Engine::FramePhase::Render, [&] { trace.push_back("render"); });
    World.AddHook(Engine::FramePhase::FrameEnd, [&] { trace.push_back("frame end"); });
    RoutineController::DoAfterEndOfFrame([&] { trace.push_back("called"); }, "late");
    EXPECT_TRUE(trace.empty());
    // The second frame shows that the callback is made once: it adds "render" and "frame end" but
    // no second "called".
    Frames(2);
    EXPECT_EQ((Trace{"render", "called", "frame end", "render", "frame end"}), trace);
}

TEST_F(RoutineControllerTest, ToggleStartsOnlyWhenIdleAndStopsWhenAskedTo) {
    bool started = false;
    int laterSteps = 0;
    int destroyed = 0;
    RoutineController::ToggleRoutine(true, "toggle", Steps(&started, &laterSteps, &destroyed));
    EXPECT_TRUE(started);
    bool restarted = false;
    // The key is running, so this routine is discarded without running and, unlike with
    // StartRoutine, without an error line.
    RoutineController::ToggleRoutine(true, "toggle", Steps(&restarted, &laterSteps, &destroyed));
    EXPECT_FALSE(restarted);
    EXPECT_TRUE(Log.Entries().empty()) << "toggling a running key on is not a collision";
    // Switching off starts nothing, so an empty routine is accepted here, although StartRoutine
    // throws on one.
    RoutineController::ToggleRoutine(false, "toggle", Routine());
    EXPECT_FALSE(RoutineController::IsRoutineRunning("toggle"));
    Frames(2);
    EXPECT_EQ(0, laterSteps);
    EXPECT_EQ(Trace{"toggle"}, Finished);
}

TEST_F(RoutineControllerTest, RandomKeysHaveTheAskedSizeAndCase) {
    struct Case {
        int Size;
        bool LowerCase;
    };
    const Case rows[] = {{20, false}, {7, true}, {1, false}, {0, true}, {-3, false}};
    for (const Case& row : rows) {
        SCOPED_TRACE(row.Size);
        const std::string key = RoutineController::GenerateRandomKey(row.Size, row.LowerCase);
        // Zero and negative sizes both give an empty key, for which the letter check below holds
        // trivially.
        EXPECT_EQ(static_cast<size_t>(std::max(row.Size, 0)), key.size());
        const char first = row.LowerCase ? 'a' : 'A';
        EXPECT_TRUE(std::all_of(key.begin(), key.end(), [&](char c) { return c >= first && c <= first + 25; }));
    }
    // With 26 letters in 20 places, two equal keys by chance are not a practical concern.
    EXPECT_NE(RoutineController::GenerateRandomKey(20, false), RoutineController::GenerateRandomKey(20, false));
}

TEST_F(RoutineControllerTest, RoutinesDieSilentlyWithTheirWorld) {
    int destroyed = 0;
    int resumed = 0;
    {
        // While it exists this is the current world, so the routine started below lives and dies
        // with it and not with the fixture's world.
        Engine::World other;
        RoutineController::StartRoutine("doomed", AwaitsForever(&destroyed, &resumed));
    }
    // Both the outer and the nested frame are destroyed, yet no finished key is reported, unlike
    // after StopRoutine.
    EXPECT_EQ(2, destroyed);
    EXPECT_FALSE(RoutineController::IsRoutineRunning("doomed"));
    EXPECT_TRUE(Finished.empty());
    RoutineController::StartRoutine("doomed", AwaitsForever(&destroyed, &resumed));
    EXPECT_TRUE(RoutineController::IsRoutineRunning("doomed")) << "a new worker starts in the world now current";
    RoutineController::StopRoutine("doomed"); // its frame counts into this test's locals: gone before they are
}

} // namespace
} // namespace RoutineSystem
