/*
 * Pins down where in a frame each kind of wait resumes. A tracker hooked into the world notes the
 * phase that is running, the routines stamp frame number and phase when they resume, and the tests
 * compare the stamps with a table. Each row builds its own world, so the frame count starts afresh
 * and the tracker's hooks are in place before the routine starts. The last test separates scaled
 * from real time.
 */
#include "core/routines/Waits.h"

#include <functional>
#include <string>
#include <vector>

#include "RoutineTestSupport.h"
#include "core/routines/RoutineController.h"

namespace RoutineSystem {
namespace {

using Testing::RoutineTest;

// A temporary lambda dies inside the co_await expression; WaitUntil refuses it.
using TemporaryLambda = decltype([] { return true; });
// Rvalue conditions are refused because they would be gone by the time they are polled. Lvalues
// stay with the caller, and a plain function pointer can be copied without losing what it points
// to.
static_assert(!detail::IS_SAFE_CONDITION_ARGUMENT<TemporaryLambda>);
static_assert(!detail::IS_SAFE_CONDITION_ARGUMENT<std::function<bool()>>);
static_assert(detail::IS_SAFE_CONDITION_ARGUMENT<TemporaryLambda&>);
static_assert(detail::IS_SAFE_CONDITION_ARGUMENT<const std::function<bool()>&>);
static_assert(detail::IS_SAFE_CONDITION_ARGUMENT<bool (*)()>);
// A trivially copyable WaitUntil cannot own a std::function, so the condition has to outlive the
// wait.
static_assert(std::is_trivially_copyable_v<WaitUntil> && std::is_trivially_copyable_v<WaitForSeconds>);

enum class Kind { NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds, Condition };

struct Stamp {
    int64_t Frame;
    std::string Phase;
    // Lets the tests compare single stamps and whole vectors of them with EXPECT_EQ.
    bool operator==(const Stamp&) const = default;
};

// Names the part of the frame that is running, for the routines to stamp when they resume.
struct PhaseTracker {
    // Keeps this value until the first hook runs, so a stamp made before any frame would stand
    // out.
    std::string Current = "outside";
    explicit PhaseTracker(Engine::World& world) {
        const std::pair<Engine::FramePhase, const char*> phases[] = {
            {Engine::FramePhase::FixedStep, "FixedStep"},     {Engine::FramePhase::Input, "Input"},
            {Engine::FramePhase::AfterUpdate, "AfterUpdate"}, {Engine::FramePhase::Render, "Render"},
            {Engine::FramePhase::EndOfFrame, "EndOfFrame"},   {Engine::FramePhase::FrameEnd, "FrameEnd"}};
        for (const auto& [phase, name] : phases) {
            // The hook captures this, so the tracker must neither move nor be destroyed while the
            // world is still being stepped.
            world.AddHook(
                phase, [this, name] { Current = name; }, -100); // before the routines' hooks
        }
    }
};

Routine AwaitRepeatedly(Kind kind, float seconds, int repeats, const Engine::World* world, const PhaseTracker* tracker,
                        std::vector<Stamp>* stamps) {
    // Named so that it lives in the coroutine frame for as long as WaitUntil polls it.
    auto fromFrameTwo = [world] { return world->GetTime().FrameCount() >= 2; };
    for (int i = 0; i < repeats; ++i) {
        switch (kind) {
        case Kind::NextFrame:
            co_await WaitForNextFrame();
            break;
        case Kind::EndOfFrame:
            co_await WaitForEndOfFrame();
            break;
        case Kind::FixedStep:
            co_await WaitForFixedStep();
            break;
        case Kind::Seconds:
            co_await WaitForSeconds(seconds);
            break;
        case Kind::RealSeconds:
            co_await WaitForSecondsRealtime(seconds);
            break;
        case Kind::Condition:
            co_await WaitUntil(fromFrameTwo);
            break;
        }
    }
    // One stamp after the last wait, not one per wait: "next frame twice" is stamped in frame 2
    // only.
    stamps->push_back({world->GetTime().FrameCount(), tracker->Current});
}

// A row gives a wait, when it starts and the stamp expected. With frames of 0.02 s, 0.05 s is
// passed at 0.06 s: in frame 3 when started before the first frame, and in frame 4 when started
// during frame 1.
struct PlaceCase {
    const char* Label;
    Kind Wait;
    float Seconds;
    int Repeats;
    int StartFrame; // 0: before the first frame; n: from frame n's input phase, after its fixed step
    Stamp Expected;
};

// Frames are 0.02 s, one fixed step each.
const PlaceCase PLACES[] = {
    {"next frame", Kind::NextFrame, 0, 1, 0, {1, "AfterUpdate"}},
    {"next frame, started mid-frame", Kind::NextFrame, 0, 1, 1, {2, "AfterUpdate"}},
    {"next frame twice", Kind::NextFrame, 0, 2, 0, {2, "AfterUpdate"}},
    {"end of frame", Kind::EndOfFrame, 0, 1, 0, {1, "EndOfFrame"}},
    {"end of frame, started mid-frame", Kind::EndOfFrame, 0, 1, 1, {1, "EndOfFrame"}},
    {"end of frame twice", Kind::EndOfFrame, 0, 2, 0, {2, "EndOfFrame"}},
    {"fixed step", Kind::FixedStep, 0, 1, 0, {1, "FixedStep"}},
    {"fixed step, started after it", Kind::FixedStep, 0, 1, 1, {2, "FixedStep"}},
    {"fixed step twice", Kind::FixedStep, 0, 2, 0, {2, "FixedStep"}},
    {"seconds", Kind::Seconds, 0.05f, 1, 0, {3, "AfterUpdate"}},
    {"seconds, started mid-frame", Kind::Seconds, 0.05f, 1, 1, {4, "AfterUpdate"}},
    {"seconds of exactly three frames", Kind::Seconds, 0.06f, 1, 0, {3, "AfterUpdate"}},
    {"zero seconds still wait a frame", Kind::Seconds, 0, 1, 0, {1, "AfterUpdate"}},
    {"real seconds", Kind::RealSeconds, 0.05f, 1, 0, {3, "AfterUpdate"}},
    {"condition", Kind::Condition, 0, 1, 0, {2, "AfterUpdate"}},
    {"condition already true", Kind::Condition, 0, 1, 2, {2, "Input"}},
};

using RoutineWaits = RoutineTest;

TEST_F(RoutineWaits, EachWaitResumesAtItsPlaceInTheFrame) {
    for (const PlaceCase& row : PLACES) {
        SCOPED_TRACE(row.Label);
        Engine::World world; // a fresh clock per row; the worker moves to it
        PhaseTracker rowTracker(world);
        std::vector<Stamp> stamps;
        auto start = [&] {
            RoutineController::StartRoutine(
                "place", AwaitRepeatedly(row.Wait, row.Seconds, row.Repeats, &world, &rowTracker, &stamps));
        };
        if (row.StartFrame == 0) {
            start();
        } else {
            // Starts the routine from inside frame n. The tracker's hook runs earlier in this
            // phase, so a condition that already holds does not suspend and is stamped "Input" in
            // frame 2.
            world.AddHook(Engine::FramePhase::Input, [&] {
                if (world.GetTime().FrameCount() == row.StartFrame) {
                    start();
                }
            });
        }
        // The latest resume expected is in frame 4, so six frames leave room for a late one to
        // show up as a wrong stamp.
        for (int frame = 0; frame < 6; ++frame) {
            world.Step(0.02f);
        }
        // Stops the test if there is no stamp, since the next line reads the first one.
        ASSERT_EQ(1u, stamps.size());
        EXPECT_EQ(row.Expected, stamps[0]);
    }
}

// Resumes forever, on the waits of kinds in turn, stamping each resume.
Routine ResumeOnEach(std::vector<Kind> kinds, const Engine::World* world, const PhaseTracker* tracker,
                     std::vector<Stamp>* stamps) {
    // Has no end of its own and must be stopped, or go with its world. The modulo walks through
    // kinds again and again, so the list must not be empty. It is taken by value because the
    // callers pass a braced temporary that is gone after the first suspension.
    for (size_t i = 0;; ++i) {
        switch (kinds[i % kinds.size()]) {
        case Kind::EndOfFrame:
            co_await WaitForEndOfFrame();
            break;
        case Kind::FixedStep:
            co_await WaitForFixedStep();
            break;
        // Kinds other than the two above all wait for the next frame here.
        default:
            co_await WaitForNextFrame();
            break;
        }
        stamps->push_back({world->GetTime().FrameCount(), tracker->Current});
    }
}

// Routines waiting side by side: one keeps resuming at its place in every frame while others waiting for the same
// place end or are stopped, and another moves from one place to the next.
TEST_F(RoutineWaits, AWaitingRoutineResumesWhileOthersEndStopOrWaitElsewhere) {
    struct Case {
        const char* Label;
        Kind Wait;
        const char* Phase;
    };
    const Case rows[] = {{"end of frame", Kind::EndOfFrame, "EndOfFrame"},
                         {"fixed step", Kind::FixedStep, "FixedStep"},
                         {"next frame", Kind::NextFrame, "AfterUpdate"}};
    for (const Case& row : rows) {
        SCOPED_TRACE(row.Label);
        Engine::World world;
        PhaseTracker tracker(world);
        std::vector<Stamp> kept, stopped, ended, moving;
        // The first three share a waiting place, so ending or stopping one must not make the list
        // skip or repeat its neighbours.
        RoutineController::StartRoutine("kept", ResumeOnEach({row.Wait}, &world, &tracker, &kept));
        RoutineController::StartRoutine("stopped", ResumeOnEach({row.Wait}, &world, &tracker, &stopped));
        RoutineController::StartRoutine("ended", AwaitRepeatedly(row.Wait, 0, 1, &world, &tracker, &ended));
        // It resumes at the end of frame 1 and in the fixed step of frame 2. The next-frame wait
        // begun there skips frame 2's own AfterUpdate and resumes in frame 3, early enough to
        // catch that frame's end as well. The pattern then repeats two frames later.
        RoutineController::StartRoutine(
            "moving", ResumeOnEach({Kind::EndOfFrame, Kind::FixedStep, Kind::NextFrame}, &world, &tracker, &moving));
        world.Step(0.02f);
        // Stopped after a single resume, so its one stamp must remain the only one through the
        // four frames that follow.
        RoutineController::StopRoutine("stopped");
        for (int frame = 2; frame <= 5; ++frame) {
            world.Step(0.02f);
        }
        const std::vector<Stamp> everyFrame = {
            {1, row.Phase}, {2, row.Phase}, {3, row.Phase}, {4, row.Phase}, {5, row.Phase}};
        EXPECT_EQ(everyFrame, kept);
        EXPECT_EQ(1u, stopped.size());
        EXPECT_EQ(1u, ended.size());
        // A frame wait parked in a fixed step is for a later frame.
        const std::vector<Stamp> eachPlaceInTurn = {{1, "EndOfFrame"}, {2, "FixedStep"}, {3, "AfterUpdate"},
                                                    {3, "EndOfFrame"}, {4, "FixedStep"}, {5, "AfterUpdate"},
                                                    {5, "EndOfFrame"}};
        EXPECT_EQ(eachPlaceInTurn, moving);
        // These two do not end by themselves and write into this row's vectors, so they are
        // stopped before those go away.
        RoutineController::StopRoutine("kept");
        RoutineController::StopRoutine("moving");
    }
}

struct ScaleCase {
    Kind Wait;
    bool Resumes;
};

TEST_F(RoutineWaits, ScaledSecondsStandStillAtTimeScaleZeroAndRealSecondsDoNot) {
    const ScaleCase rows[] = {{Kind::Seconds, false}, {Kind::RealSeconds, true}};
    for (const ScaleCase& row : rows) {
        SCOPED_TRACE(row.Resumes ? "real seconds" : "scaled seconds");
        Engine::World world;
        PhaseTracker tracker(world);
        std::vector<Stamp> stamps;
        // Set before the start, so no scaled time at all passes in the ten frames below.
        world.GetTime().SetTimeScale(0);
        RoutineController::StartRoutine("frozen", AwaitRepeatedly(row.Wait, 0.3f, 1, &world, &tracker, &stamps));
        // Ten frames are 1 s of real time, enough for the 0.3 s real wait but worth nothing to the
        // scaled one.
        for (int frame = 0; frame < 10; ++frame) {
            world.Step(0.1f);
        }
        EXPECT_EQ(row.Resumes, !stamps.empty());
        world.GetTime().SetTimeScale(1);
        // Three frames of 0.1 s give the scaled wait its 0.3 s. The real wait has its stamp
        // already and must not gain another.
        for (int frame = 0; frame < 3; ++frame) {
            world.Step(0.1f);
        }
        EXPECT_EQ(1u, stamps.size()) << "runs once time moves again";
    }
}

} // namespace
} // namespace RoutineSystem
