/*
 * Checks how routines behave as coroutines: awaiting one another, naming themselves after their
 * function and ending by exception. Calling a routine function only creates it; the body runs once
 * StartRoutine or a parent's co_await takes it over. Most tests let the routines write to a trace
 * or counter and compare it right after the start and again after a frame.
 */
#include "core/routines/Routine.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "RoutineTestSupport.h"
#include "core/routines/RoutineController.h"
#include "core/routines/Waits.h"

namespace RoutineTestKinds {

// Sits in a named namespace with one static and one const member coroutine, so the generated keys
// can be checked for both kinds.
struct Blinker {
    static RoutineSystem::Routine Blink(int* steps) {
        ++*steps;
        co_await RoutineSystem::WaitForNextFrame();
        ++*steps;
    }
    RoutineSystem::Routine Pulse() const { co_await RoutineSystem::WaitForNextFrame(); }
};

} // namespace RoutineTestKinds

namespace RoutineSystem {
namespace {

using Testing::RoutineTest;
using Trace = std::vector<std::string>;

// Without waits it runs to its end in its first step, the case where a parent must carry on
// without a frame in between.
Routine Child(Trace* trace, bool waits) {
    trace->push_back("child first step");
    if (waits) {
        co_await WaitForNextFrame();
    }
    trace->push_back("child end");
}

Routine Parent(Trace* trace, bool childWaits, bool emptyChild) {
    trace->push_back("parent first step");
    Routine child = emptyChild ? Routine() : Child(trace, childWaits);
    // An empty routine may be awaited and counts as already ended, whereas starting one directly
    // is an error.
    co_await std::move(child);
    trace->push_back("parent after child");
}

using NestedRoutines = RoutineTest;

TEST_F(NestedRoutines, ChildRunsInsideTheParentsStepAndHandsBackWhenItEnds) {
    struct Case {
        const char* Label;
        bool ChildWaits;
        bool EmptyChild;
        Trace AfterStart;
        Trace AfterFrame;
    };
    const Case rows[] = {
        {"child waits a frame",
         true,
         false,
         {"parent first step", "child first step"},
         {"parent first step", "child first step", "child end", "parent after child"}},
        {"child ends in its first step",
         false,
         false,
         {"parent first step", "child first step", "child end", "parent after child"},
         {"parent first step", "child first step", "child end", "parent after child"}},
        {"empty child",
         false,
         true,
         {"parent first step", "parent after child"},
         {"parent first step", "parent after child"}},
    };
    for (const Case& row : rows) {
        SCOPED_TRACE(row.Label);
        Trace trace;
        RoutineController::StartRoutine("parent", Parent(&trace, row.ChildWaits, row.EmptyChild));
        EXPECT_EQ(row.AfterStart, trace);
        // One frame is enough for both levels: the resumed child ends and its parent continues in
        // the same frame. In the rows that do not wait, this frame must add nothing.
        Frames(1);
        EXPECT_EQ(row.AfterFrame, trace);
        EXPECT_FALSE(RoutineController::IsRoutineRunning("parent"));
    }
}

// Each level awaits the next; the innermost waits a frame. Resuming parents by nested calls (or destroying the chain
// through the promises' destructors) would need a stack frame per level.
Routine Descend(int depth, int* deepest, int* unwound) {
    // The innermost level records that the bottom was reached and then holds the whole chain
    // suspended for a frame.
    if (depth == 0) {
        *deepest = 0;
        co_await WaitForNextFrame();
    } else {
        // The call only creates the next level's frame; its body starts when it is awaited, so the
        // recursion goes through co_await and not through plain calls.
        co_await Descend(depth - 1, deepest, unwound);
    }
    ++*unwound;
}

TEST_F(NestedRoutines, DeepChainsRunAndComeApartWithoutGrowingTheStack) {
    // Deep enough that a stack frame per level would be likely to overflow a usual thread stack.
    constexpr int DEPTH = 100000;
    for (bool stopMidWait : {false, true}) {
        SCOPED_TRACE(stopMidWait ? "stopped" : "finished");
        // Starts below zero, so reading 0 after the start proves that the innermost level ran
        // inside the call.
        int deepest = -1;
        int unwound = 0;
        RoutineController::StartRoutine("deep", Descend(DEPTH, &deepest, &unwound));
        EXPECT_EQ(0, deepest);
        if (stopMidWait) {
            RoutineController::StopRoutine("deep");
        }
        Frames(1);
        // Levels DEPTH down to 0 each add one when they finish, which makes 100001. After a stop
        // no level continues, so the count stays 0.
        EXPECT_EQ(stopMidWait ? 0 : DEPTH + 1, unwound);
        EXPECT_FALSE(RoutineController::IsRoutineRunning("deep"));
    }
    EXPECT_EQ((Trace{"deep", "deep"}), Finished);
}

using RoutineKinds = RoutineTest;

TEST_F(RoutineKinds, GeneratedKeyIsTheRoutineFunctionsQualifiedName) {
    int steps = 0;
    const RoutineTestKinds::Blinker blinker;
    EXPECT_EQ("RoutineTestKinds::Blinker::Blink", RoutineTestKinds::Blinker::Blink(&steps).GeneratedKey());
    EXPECT_EQ("RoutineTestKinds::Blinker::Pulse", blinker.Pulse().GeneratedKey());
    // The null trace is not touched, because the body does not run before a start. A function in
    // an unnamed namespace shows that part as {anonymous}.
    EXPECT_EQ("RoutineSystem::{anonymous}::Child", Child(nullptr, false).GeneratedKey());
    EXPECT_EQ("", Routine().GeneratedKey());
    EXPECT_EQ(0, steps) << "a routine does not run before it is started";
}

TEST_F(RoutineKinds, OneKindRunsOnceAtATimeUnderItsGeneratedKey) {
    int first = 0;
    int second = 0;
    RoutineController::StartRoutine(RoutineTestKinds::Blinker::Blink(&first));
    // Asks by the generated key of a routine made just for the question; that routine is discarded
    // unrun, so second stays 0. The argument is not part of the key, so &first and &second are one
    // kind.
    EXPECT_TRUE(RoutineController::IsRoutineRunning(RoutineTestKinds::Blinker::Blink(&second)));
    RoutineController::StartRoutine(RoutineTestKinds::Blinker::Blink(&second));
    EXPECT_TRUE(Log.Contains("There is a routine running with key RoutineTestKinds::Blinker::Blink!"));
    Frames(1);
    EXPECT_EQ(2, first);
    EXPECT_EQ(0, second);
    EXPECT_EQ((Trace{"RoutineTestKinds::Blinker::Blink"}), Finished);
}

Routine Throws(bool atOnce) {
    // The co_await makes this a coroutine even when the branch is skipped, so the throw ends the
    // routine and does not leave the call that creates it.
    if (!atOnce) {
        co_await WaitForNextFrame();
    }
    throw std::runtime_error("boom");
}

TEST_F(RoutineKinds, AnExceptionEndsTheRoutineWithAnErrorLine) {
    for (bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "in the first step" : "in a later step");
        // Both rows expect the same line, so without clearing, the second could pass on what the
        // first one logged.
        Log.Clear();
        Finished.clear();
        // With atOnce the exception is raised inside this call, yet it must not escape: it is
        // logged, and the key is freed and reported as finished.
        RoutineController::StartRoutine("thrower", Throws(atOnce));
        Frames(2);
        EXPECT_TRUE(Log.Contains("Routine 'thrower' stopped by an exception: boom"));
        EXPECT_EQ((Trace{"thrower"}), Finished);
        EXPECT_FALSE(RoutineController::IsRoutineRunning("thrower"));
    }
}

} // namespace
} // namespace RoutineSystem
