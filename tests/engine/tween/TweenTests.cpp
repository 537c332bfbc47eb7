/*
 * Drives single tweens through quarter-second frames and compares the value, the callbacks and the
 * handle's state with numbers worked out by hand. The tests cover easing, loops, delays,
 * speed-based durations, rotations, pausing, restarting and the end of a target, along with
 * arguments that are no valid time. A tween reads its start when it starts, not when it is made,
 * and much of what is checked follows from that. Callbacks and getters refer to locals of the
 * test, so tweens that could outlast those locals are finished or killed first.
 */
#include <gtest/gtest.h>

#include "TweenTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

using Engine::Ease;
using Engine::LoopType;
using Engine::Quaternion;
using Engine::Transform;
using Engine::Tween;
using Engine::Tweens;
using Engine::Vector3;
using Journal = std::vector<std::string>;

constexpr float FRAME = Engine::Testing::TWEEN_FRAME;

class TweenTest : public Engine::Testing::TweenTestBase {
protected:
    // Made from the base class's world, which exists before this member is initialized. The
    // reference is good only until the object is destroyed.
    Transform& transform = world.CreateGameObject("mover").GetTransform();
};

TEST_F(TweenTest, MovesWithTheDefaultEaseAndLandsExactlyOnTheEnd) {
    transform.SetPosition({1, 2, 3});
    int completed = 0;
    Tween move = Tweens::Move(transform, {9, 2, 3}, 1).OnComplete([&] { ++completed; });
    // Setting the ease to Unset must behave as never setting one, so this float follows the same
    // curve as the move.
    float unset = 0;
    tweens.To([&] { return unset; }, [&](float v) { unset = v; }, 8, 1).SetEase(Ease::Unset);

    // OutQuad is 1 - (1 - t) * (1 - t): at a quarter of the time 1 - 0.5625 = 0.4375, which puts x
    // at 1 + 8 * 0.4375 = 4.5.
    const float outQuad[] = {0.4375f, 0.75f, 0.9375f, 1};
    for (float e : outQuad) {
        SCOPED_TRACE(e);
        world.Step(FRAME);
        EXPECT_FLOAT_EQ(1 + 8 * e, transform.Position().x);
        EXPECT_FLOAT_EQ(8 * e, unset);
    }
    EXPECT_EQ(Vector3(9, 2, 3), transform.Position());
    EXPECT_EQ(1, completed);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(0u, tweens.ActiveCount());
}

struct LoopCase {
    const char* Name;
    int Loops;
    LoopType Type;
    std::vector<float> Values; // every half second, of a 0 to 10 tween of one second a loop
    int StepCompletes;
    bool Completes;
};

// When a loop ends and another follows, the frame shows the start of the next one: the restart
// rows read 0 at 1 s, not 10. Only the last loop leaves its end value standing. Eight values cover
// four seconds, hence four step completions for the endless rows, and the finite rows must hold
// still after their end.
const LoopCase LOOPS[] = {
    {"restart", 2, LoopType::Restart, {5, 0, 5, 10, 10, 10, 10, 10}, 2, true},
    {"back and forth", 2, LoopType::Yoyo, {5, 10, 5, 0, 0, 0, 0, 0}, 2, true},
    {"incremental", 2, LoopType::Incremental, {5, 10, 15, 20, 20, 20, 20, 20}, 2, true},
    {"zero loops play once", 0, LoopType::Restart, {5, 10, 10, 10, 10, 10, 10, 10}, 1, true},
    {"endless", -1, LoopType::Restart, {5, 0, 5, 0, 5, 0, 5, 0}, 4, false},
    {"below -1 is endless", -7, LoopType::Yoyo, {5, 10, 5, 0, 5, 10, 5, 0}, 4, false},
    {"endless incremental", -1, LoopType::Incremental, {5, 10, 15, 20, 25, 30, 35, 40}, 4, false},
};

TEST_F(TweenTest, LoopTypesRepeatAsTheySay) {
    for (const LoopCase& row : LOOPS) {
        SCOPED_TRACE(row.Name);
        float value = 0;
        int steps = 0;
        int completes = 0;
        Tween tween =
            Linear(value, 10, 1).SetLoops(row.Loops, row.Type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
                ++completes;
            });
        for (size_t i = 0; i < row.Values.size(); ++i) {
            SCOPED_TRACE(0.5 * (i + 1));
            Advance(0.5f);
            EXPECT_FLOAT_EQ(row.Values[i], value);
        }
        EXPECT_EQ(row.StepCompletes, steps);
        EXPECT_EQ(row.Completes ? 1 : 0, completes);
        EXPECT_EQ(!row.Completes, tween.IsActive());
        // The endless rows are still running here, and their setters and callbacks refer to locals
        // that go with this pass.
        tween.Kill();
    }
}

TEST_F(TweenTest, DelayIsWaitedOnceAndRelativeEndsFollowTheStartValue) {
    float value = 0;
    Journal journal;
    // The delay comes before the first loop only: 0.5 s of waiting and two loops of 1 s end at 2.5
    // s, the last value checked.
    Linear(value, 10, 1).SetRelative().SetDelay(0.5f).SetLoops(2).OnStart([&] { journal.push_back("start"); });
    world.Step(FRAME);
    value = 100; // changed during the delay: the tween starts from here
    world.Step(FRAME);
    EXPECT_EQ(Journal{"start"}, journal);
    const float expected[] = {105, 100, 105, 110}; // the second loop starts at once
    for (float v : expected) {
        SCOPED_TRACE(v);
        Advance(0.5f);
        EXPECT_FLOAT_EQ(v, value);
    }
    EXPECT_EQ(0u, tweens.ActiveCount());
}

// For a speed-based tween the last argument Make passes is units per second, or degrees per second
// for a rotation; Seconds is the duration that must come out.
struct SpeedCase {
    const char* Name;
    std::function<Tween(Transform&, float& value)> Make;
    float Seconds;
};

TEST_F(TweenTest, SpeedBasedTweensTakeDistanceOverSpeed) {
    const SpeedCase rows[] = {
        {"a move of 5 units at 2 per second",
         [](Transform& t, float&) {
             // The way from the origin to (3, 4, 0) is 5 units long, so 5 / 2 = 2.5 s.
             return Tweens::Move(t, {3, 4, 0}, 2);
         },
         2.5f},
        {"a float 6 away at 3 per second", [this](Transform&, float& v) { return Linear(v, -6, 3); }, 2.0f},
        {"a relative move",
         [](Transform& t, float&) {
             // A relative end is itself the distance: 3 units at 4 per second.
             return Tweens::LocalMove(t, {0, 0, 3}, 4).SetRelative();
         },
         0.75f},
        {"a quarter turn at 45 degrees per second",
         [](Transform& t, float&) {
             // The distance of a rotation is its angle: 90 / 45 = 2 s.
             return Tweens::LocalRotate(t, Vector3{0, 90, 0}, 45);
         },
         2.0f},
    };
    for (const SpeedCase& row : rows) {
        SCOPED_TRACE(row.Name);
        // The rows share one transform, and both distances and angles are measured from where it
        // stands.
        transform.SetPosition({0, 0, 0});
        transform.SetRotation(Quaternion::Identity());
        float value = 0;
        Tween tween = row.Make(transform, value).SetSpeedBased().SetEase(Ease::Linear);
        world.Step(FRAME);
        // Read after the first frame, when the tween has started and its distance has been turned
        // into seconds.
        EXPECT_FLOAT_EQ(row.Seconds, tween.Duration());
        // With the frame above, this stops one frame short of the end, so the next step must be
        // the one that finishes the tween. Each duration in the table is a multiple of the frame
        // for this to hold.
        Advance(row.Seconds - 2 * FRAME);
        EXPECT_TRUE(tween.IsActive());
        world.Step(FRAME);
        EXPECT_FALSE(tween.IsActive());
    }
    Engine::CapturingLogSink log;
    float value = 0;
    // The 0 is a speed here, and distance over 0 gives no time. The tween still writes its end
    // value on the next frame, so whatever waits for it is not left hanging.
    Tween still = Linear(value, 5, 0).SetSpeedBased();
    world.Step(FRAME);
    EXPECT_FALSE(still.IsActive());
    EXPECT_FLOAT_EQ(5, value);
    EXPECT_TRUE(log.Contains("Tween: a speed-based tween needs a speed above 0, not 0; it completes at once"));
}

TEST_F(TweenTest, ASpeedBasedTweenWithoutAFiniteDurationWarnsAndCompletesAtOnce) {
    Engine::CapturingLogSink log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A move towards a place that is no number: distance over speed is no time at all.
    Tween lost = Tweens::Move(transform, {nan, 0, 0}, 2).SetSpeedBased();
    float value = 0;
    // Here the speed itself is no number. It is replaced by 0 when the tween is made, which then
    // completes at once like any tween without a speed, and lands on 5.
    Tween still = Linear(value, 5, nan).SetSpeedBased();
    world.Step(FRAME);
    EXPECT_FALSE(lost.IsActive());
    EXPECT_FALSE(still.IsActive());
    EXPECT_FLOAT_EQ(5, value);
    EXPECT_TRUE(log.Contains("Tween: a speed-based tween over a distance of nan at 2 per second has no finite "
                             "duration; it completes at once"));
    EXPECT_TRUE(log.Contains("Tween: duration nan is not a valid time; 0 is used"));
    EXPECT_EQ(0u, tweens.ActiveCount());
}

TEST_F(TweenTest, LoopsFarShorterThanAFrameAreCountedNotPlayedOneByOne) {
    // 256 loops end in one frame: a few are played and called back, the rest are counted, and an incremental tween
    // stands where all of them together take it.
    float value = 0;
    int steps = 0;
    // The duration is a power of two, so 0.25 s holds exactly 256 loops. Each adds 1, and the
    // frame ends at the start of the next loop, so the value is 256.
    Tween counted =
        Linear(value, 1, 1.0f / 1024).SetLoops(1000, LoopType::Incremental).OnStepComplete([&] { ++steps; });
    world.Step(FRAME);
    EXPECT_FLOAT_EQ(256, value);
    EXPECT_EQ(256, counted.CompletedLoops());
    EXPECT_EQ(16, steps) << "the first loop of the frame and the last 15";
    // Four more frames would hold 1024 loops, but only 744 are left; the value must stop at 1000
    // and not run past the loop count.
    Advance(1);
    EXPECT_FALSE(counted.IsActive());
    EXPECT_FLOAT_EQ(1000, value);

    // Every loop a 32-bit count holds, each far too short to last: the frame ends them all at once.
    float tiny = 0;
    Engine::Sequence sequence = tweens.CreateSequence();
    // Even two thousand million loops of 1e-30 s last about 2e-21 s in all, far less than one
    // frame, so the step and its sequence both end on the first.
    sequence.Append(Linear(tiny, 10, 1e-30f).SetLoops(std::numeric_limits<int>::max()));
    world.Step(FRAME);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FLOAT_EQ(10, tiny);

    // Endless loops that short: loop numbers far beyond any integer, still counted without a loop per loop.
    float endless = 0;
    Tween forever = Linear(endless, 10, 1e-30f).SetLoops(-1);
    Advance(1);
    EXPECT_TRUE(forever.IsActive());
    // A quarter second holds about 2.5e29 of these loops, beyond what floating point can place
    // within one, so only the range of the value is checked. The count stops at the largest int
    // and does not wrap round.
    EXPECT_TRUE(endless >= 0 && endless <= 10) << endless;
    EXPECT_EQ(std::numeric_limits<int>::max(), forever.CompletedLoops());
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheTimeScaleIsZero) {
    // The world is stepped as before, but scaled time stands still; tweens and delayed calls set
    // to unscaled time go by the real length of the frame.
    world.GetTime().SetTimeScale(0);
    float scaled = 0;
    float unscaled = 0;
    Linear(scaled, 1, 1);
    Linear(unscaled, 1, 1).SetUnscaledTime();
    int scaledCalls = 0;
    int realCalls = 0;
    tweens.DelayedCall(0.5f, [&] { ++scaledCalls; });
    tweens.DelayedCall(0.5f, [&] { ++realCalls; }).SetUnscaledTime();
    Advance(1);
    EXPECT_FLOAT_EQ(0, scaled);
    EXPECT_FLOAT_EQ(1, unscaled);
    EXPECT_EQ(0, scaledCalls);
    EXPECT_EQ(1, realCalls);
    world.GetTime().SetTimeScale(1);
    // The scaled tween and call were waiting, not lost: once the scale is back they take their
    // full time from here.
    Advance(1);
    EXPECT_FLOAT_EQ(1, scaled);
    EXPECT_EQ(1, scaledCalls);
}

TEST_F(TweenTest, CallbacksRunInOrder) {
    float value = 0;
    Journal journal;
    // Frame by frame: start and update at 0.25; step, then update at 0.5; update at 0.75; update,
    // step and complete at 1. Where another loop follows, the step comes before the update,
    // because the value shown already belongs to the new loop; on the last frame the update comes
    // first. The two frames left over must add nothing.
    Linear(value, 1, 0.5f)
        .SetLoops(2)
        .OnStart([&] { journal.push_back("start"); })
        .OnUpdate([&] { journal.push_back("update"); })
        .OnStepComplete([&] { journal.push_back("step"); })
        .OnComplete([&] { journal.push_back("complete"); });
    Advance(1.5f);
    const Journal expected = {"start", "update", "step", "update", "update", "update", "step", "complete"};
    EXPECT_EQ(expected, journal);
}

TEST_F(TweenTest, RotationsTurnTheShorterWay) {
    // Directions are compared rather than quaternions, since a quaternion and its negative are the
    // same rotation. Turning about y by 90 degrees takes forward from (0, 0, 1) to (1, 0, 0), and
    // 45 degrees to equal parts of x and z.
    auto forward = [this] { return transform.Forward(); };
    auto expectForward = [&](Vector3 expected) {
        EXPECT_NEAR(expected.x, forward().x, 1e-4f);
        EXPECT_NEAR(expected.y, forward().y, 1e-4f);
        EXPECT_NEAR(expected.z, forward().z, 1e-4f);
    };
    const float half = std::sqrt(0.5f);

    Tweens::LocalRotate(transform, Vector3{0, 90, 0}, 1).SetEase(Ease::Linear);
    Advance(0.5f);
    expectForward({half, 0, half});
    Advance(0.5f);
    expectForward({1, 0, 0});

    // From 90 to 0 via 45, not via 180: the data's 360 is the identity.
    Tweens::LocalRotate(transform, Vector3{0, 360, 0}, 1).SetEase(Ease::Linear);
    Advance(0.5f);
    expectForward({half, 0, half});
    Advance(0.5f);
    expectForward({0, 0, 1});

    // Relative turns add to the start rotation; incremental loops keep turning.
    Tweens::Rotate(transform, Vector3{0, 90, 0}, 1).SetRelative().SetLoops(3, LoopType::Incremental);
    Advance(2);
    expectForward({0, 0, -1});
    Advance(1);
    expectForward({-1, 0, 0});
}

// Rotations playing side by side each blend along the arc of their own ends, frame after frame, the same as a
// rotation blended afresh from those ends.
TEST_F(TweenTest, RotationsPlayingTogetherEachKeepTheirOwnArc) {
    struct Turn {
        const char* Name;
        Vector3 From, To; // euler degrees
    };
    // The last two rows have ends with almost no angle between them, where the usual slerp formula
    // would divide by a sine close to 0.
    const Turn turns[] = {
        {"a quarter turn about y", {0, 0, 0}, {0, 90, 0}},
        {"back the other way", {0, 90, 0}, {0, -45, 0}},
        {"a tilt", {20, 0, 0}, {-40, 0, 10}},
        {"next to no turn", {0, 10, 0}, {0, 10.01f, 0}},
        {"all the way round is no turn", {0, 0, 0}, {0, 360, 0}},
    };
    std::vector<Engine::Transform*> turned;
    for (const Turn& t : turns) {
        Engine::Transform& object = world.CreateGameObject(t.Name).GetTransform();
        object.SetEulerAngles(t.From);
        // Linear over one second, so the share of the time passed is also the share of the arc,
        // and e below can be used for the expected blend.
        Tweens::Rotate(object, t.To, 1).SetEase(Ease::Linear);
        turned.push_back(&object);
    }
    // Stops at three quarters: all the rotations are still between their ends and get their turns
    // in the same frames, so an arc shared by mistake would show in the directions.
    for (int frame = 1; frame <= 3; ++frame) {
        Advance(0.25f);
        const float e = 0.25f * static_cast<float>(frame);
        for (size_t i = 0; i < std::size(turns); ++i) {
            SCOPED_TRACE(testing::Message() << turns[i].Name << ", frame " << frame);
            const Quaternion expected =
                Quaternion::Slerp(Quaternion::Euler(turns[i].From), Quaternion::Euler(turns[i].To), e);
            const Vector3 forward = turned[i]->Forward();
            const Vector3 expectedForward = expected * Vector3::Forward();
            EXPECT_NEAR(expectedForward.x, forward.x, 1e-3f);
            EXPECT_NEAR(expectedForward.y, forward.y, 1e-3f);
            EXPECT_NEAR(expectedForward.z, forward.z, 1e-3f);
        }
    }
}

// An incremental rotation adds the whole turns of the loops played to each frame's blend: a new loop adds one more
// turn, and new ends (each loop of an incremental sequence takes the step's start afresh) a turn of their own.
TEST_F(TweenTest, IncrementalRotationsAddTheTurnOfTheLoopsPlayed) {
    struct Case {
        const char* Name;
        bool Relative;
        float Degrees;          // about y: the step's end, or its turn when relative
        int SequenceLoops;      // loops of the sequence around the step (incremental)
        std::vector<float> Yaw; // every quarter second, from the first frame
    };
    // Both rows play four step loops of 1 s, sixteen frames, and the repeated last angle is one
    // frame after the end, which must change nothing. In the second row the step turns 0 to 90 and
    // on to 180; the sequence then loops, the step starts at 180 with its end still at 90, and two
    // turns of -90 bring it back to 0.
    const Case cases[] = {
        {"a relative quarter turn, four loops",
         true,
         90,
         1,
         {22.5f, 45, 67.5f, 90, 112.5f, 135, 157.5f, 180, 202.5f, 225, 247.5f, 270, 292.5f, 315, 337.5f, 360, 360}},
        // The sequence's second loop starts at 180 and heads back to 90, the shorter way: its turn runs the other way.
        {"to a quarter turn, again from where it ended",
         false,
         90,
         2,
         {22.5f, 45, 67.5f, 90, 112.5f, 135, 157.5f, 180, 157.5f, 135, 112.5f, 90, 67.5f, 45, 22.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Transform& turned = world.CreateGameObject(c.Name).GetTransform();
        // Shares the four loops between step and sequence, so each row lasts the same time;
        // SequenceLoops has to divide 4.
        const int loops = 4 / c.SequenceLoops;
        Tween step = Tweens::LocalRotate(turned, Vector3{0, c.Degrees, 0}, 1)
                         .SetEase(Ease::Linear)
                         .SetRelative(c.Relative)
                         .SetLoops(loops, LoopType::Incremental);
        tweens.CreateSequence().Append(step).SetLoops(c.SequenceLoops, LoopType::Incremental);
        for (size_t frame = 0; frame < c.Yaw.size(); ++frame) {
            world.Step(FRAME);
            SCOPED_TRACE(testing::Message() << "frame " << frame + 1);
            // Comparing directions makes 360 and 0 the same, so the angles in the table can run on
            // past a full turn.
            const Vector3 expected = Quaternion::Euler(0, c.Yaw[frame], 0) * Vector3::Forward();
            const Vector3 forward = turned.Forward();
            EXPECT_NEAR(expected.x, forward.x, 1e-4f);
            EXPECT_NEAR(expected.y, forward.y, 1e-4f);
            EXPECT_NEAR(expected.z, forward.z, 1e-4f);
        }
    }
}

TEST_F(TweenTest, PauseHoldsTheTweenAndItsDelay) {
    float value = 0;
    Tween tween = Linear(value, 1, 1).SetDelay(0.5f);
    world.Step(FRAME);
    // Only half of the delay has passed. The pause must keep that half: were the delay begun again
    // on Play(), the value would still be 0 at the end.
    tween.Pause();
    Advance(2);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_FLOAT_EQ(0, value);
    tween.Play();
    Advance(0.5f); // the rest of the delay, then a quarter
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_FLOAT_EQ(0.25f, value);
}

TEST_F(TweenTest, FinishedTweensCanBeRestarted) {
    float value = 0;
    int starts = 0;
    int completes = 0;
    // Without auto kill a finished tween stays active: complete, not playing, and ready for
    // Restart().
    Tween tween = Linear(value, 1, 0.5f).SetAutoKill(false).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; });
    Advance(1);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());
    tween.Restart();
    // Restart() puts the start value back at once, before any frame is stepped.
    EXPECT_FLOAT_EQ(0, value);
    EXPECT_TRUE(tween.IsPlaying());
    Advance(FRAME);
    EXPECT_FLOAT_EQ(0.5f, value);
    Advance(1);
    // The restarted run does not count as a new start, but its completion is reported again, and
    // the loop count begins afresh, so it reads 1 and not 2.
    EXPECT_EQ(1, starts);
    EXPECT_EQ(2, completes);
    EXPECT_EQ(1, tween.CompletedLoops());

    // Restarted from its own completion, even a tween killed on completion plays again.
    float again = 0;
    int runs = 0;
    Tween replay = Linear(again, 1, 0.5f);
    // The callback is set in a separate statement because it captures the handle, which must
    // already name the tween. The tween still has auto kill on: restarting inside the completion
    // prevents the kill the first time, and the second completion lets it happen.
    replay.OnComplete([&runs, replay] {
        if (++runs < 2) {
            replay.Restart();
        }
    });
    Advance(0.5f);
    EXPECT_TRUE(replay.IsPlaying());
    EXPECT_FLOAT_EQ(0, again);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(0.5f, again);
    Advance(0.25f);
    EXPECT_EQ(2, runs);
    EXPECT_FALSE(replay.IsActive());

    // Restarted as it reaches its end, it never completes.
    float cycling = 0;
    bool completed = false;
    Tween loop = Linear(cycling, 1, 0.5f).OnComplete([&] { completed = true; });
    // On the last frame the update runs before the completion, so a restart here takes the tween
    // away from its end before it is reported. With a loop of two frames this happens four times
    // in the two seconds below.
    loop.OnUpdate([&cycling, loop] {
        if (cycling == 1) {
            loop.Restart();
        }
    });
    Advance(2);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(loop.IsPlaying());
}

TEST_F(TweenTest, ADestroyedTargetKillsItsTweensQuietly) {
    Engine::GameObject& other = world.CreateGameObject("other");
    Engine::Component& component = other.GetTransform(); // any component of the target will do
    float value = 0;
    int updates = 0;
    int completes = 0;
    Tween move = Tweens::Move(transform, {4, 0, 0}, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    // The getter and setter here touch only a local float, so nothing but the target given by
    // SetTarget ties this tween to the object.
    Tween follower = Linear(value, 1, 1).SetTarget(&component).OnComplete([&] { ++completes; });
    world.Step(FRAME);
    world.Destroy(transform.GetGameObject());
    world.Destroy(other);
    world.Step(FRAME); // still there during this frame's tweens; gone at its end
    EXPECT_EQ(2, updates);
    // Neither callback may run any more. The fixture's transform went with its object, so the rest
    // of the test must not use it.
    Advance(1);
    EXPECT_EQ(2, updates);
    EXPECT_EQ(0, completes);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(follower.IsActive());
    EXPECT_EQ(0u, tweens.ActiveCount());
}

TEST_F(TweenTest, BadArgumentsAreReportedAndHarmless) {
    Engine::CapturingLogSink log;
    float value = 0;
    // Both times are replaced by 0, so there is no wait and the end value is written on the first
    // frame.
    Tween backwards = Linear(value, 3, -1).SetDelay(-2);
    // The empty getter means there is no start to read. The tween is still made and stays active
    // for its second, so that calls chained on it have a tween to work on.
    Tween blind = tweens.To(
        std::function<float()>(), [](float) {}, 1, 1);
    world.Step(FRAME);
    EXPECT_FALSE(backwards.IsActive());
    EXPECT_FLOAT_EQ(3, value);
    EXPECT_TRUE(blind.IsActive());
    EXPECT_TRUE(log.Contains("Tween: duration -1 is not a valid time; 0 is used"));
    EXPECT_TRUE(log.Contains("Tween: delay -2 is not a valid time; 0 is used"));
    EXPECT_TRUE(log.Contains("Tween: a value tween needs both a getter and a setter; this one does nothing"));

    Tween none;
    // The chain works because the calls hand back a usable handle even when there is no tween
    // behind it.
    none.SetEase(Ease::OutBack).SetLoops(3).Play().Kill(true); // a handle to nothing ignores every call
    EXPECT_FALSE(none.IsActive());
}

} // namespace
