/*
 * Builds sequences of tweens, steps a world in quarter-second frames and checks when the steps
 * start and which values they leave. Steps either write a local float or a transform, or note
 * their name and the frame's time in a journal that is compared at the end. A sequence takes steps
 * only until it has started, so the tests lay out the timeline first and then advance it. Step
 * times are multiples of the frame, so starts and ends land exactly on frames.
 */
#include <gtest/gtest.h>

#include "TweenTestSupport.h"

#include <cstdio>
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
using Engine::Sequence;
using Engine::Transform;
using Engine::Tween;
using Engine::Tweens;
using Engine::Vector3;
using Journal = std::vector<std::string>;

constexpr float FRAME = Engine::Testing::TWEEN_FRAME;

class SequenceTest : public Engine::Testing::TweenTestBase {
protected:
    // A tween that notes "name@t" when it starts, t being the frame's time.
    Tween Step(const char* name, float duration) {
        // The tween keeps a reference to the float it writes, so the float is static and outlives
        // the tween; its value is never checked. The name is kept as a bare pointer and must live
        // as long as the tween, as the string literals passed here do.
        static float sink = 0;
        return Linear(sink, 1, duration).OnStart([this, name] { Note(name); });
    }
    void Note(const char* name) {
        char line[64];
        std::snprintf(line, sizeof line, "%s@%g", name, world.GetTime().TotalTime());
        journal.emplace_back(line);
    }

    // The initializer needs the base class's world, which is constructed before the members here.
    Transform& transform = world.CreateGameObject("mover").GetTransform();
    Journal journal;
};

// The timeline comes out as A 0 to 1, B 0 to 2, C 2 to 3, a gap to 3.5, D 3.5 to 4, with E and F
// laid over it from 0.5 to 0.75. Inserting does not move the end, so the appended callback still
// lands on 4. A step is noted on the frame that reaches its start; A and B start at 0, which the
// first frame, at 0.25, is the first to play.
TEST_F(SequenceTest, AppendJoinAndInsertPlaceTheSteps) {
    Sequence s = tweens.CreateSequence();
    s.Append(Step("A", 1))
        .Join(Step("B", 2))   // with A
        .Append(Step("C", 1)) // after the longer of A and B
        .AppendInterval(0.5f)
        .Append(Step("D", 0.5f))
        .Insert(0.5f, Step("E", 0.25f))
        .Join(Step("F", 0.25f)) // with E, the step added last
        .InsertCallback(1, [this] { Note("call"); })
        .AppendCallback([this] { Note("end"); });
    s.OnComplete([this] { Note("complete"); });
    EXPECT_FLOAT_EQ(4, s.Duration());
    Advance(5);
    const Journal expected = {"A@0.25", "B@0.25", "E@0.5", "F@0.5", "call@1", "C@2", "D@3.5", "end@4", "complete@4"};
    EXPECT_EQ(expected, journal);
}

TEST_F(SequenceTest, StepsStartFromWhereEarlierStepsLeftTheValues) {
    // As level animations chain relative moves on one transform.
    Sequence s = tweens.CreateSequence();
    // A relative move reads its start when its turn comes, not when it is appended: the second
    // starts from (2, 0, 0), so half a second in it stands at (2, 1.5, 0).
    s.Append(Tweens::LocalMove(transform, {2, 0, 0}, 1).SetRelative().SetEase(Ease::Linear))
        .Append(Tweens::LocalMove(transform, {0, 3, 0}, 1).SetRelative().SetEase(Ease::Linear))
        .Join(Tweens::Scale(transform, 2, 1).SetEase(Ease::Linear));
    Advance(1);
    EXPECT_EQ(Vector3(2, 0, 0), transform.LocalPosition());
    Advance(0.5f);
    EXPECT_EQ(Vector3(2, 1.5f, 0), transform.LocalPosition());
    EXPECT_EQ(Vector3(1.5f, 1.5f, 1.5f), transform.LocalScale());
    Advance(0.5f);
    EXPECT_EQ(Vector3(2, 3, 0), transform.LocalPosition());
    EXPECT_EQ(Vector3(2, 2, 2), transform.LocalScale());

    // Two steps on one value: once the later one runs, it wins.
    float value = 0;
    Sequence overlap = tweens.CreateSequence();
    // The second tween starts on the frame at 0.5 s, after the first has written 5 on that frame,
    // and so takes 5 as its start. At 1 s the first writes 10 and the second then overwrites it
    // with 5 - 15 * 0.5 = -2.5.
    overlap.Append(Linear(value, 10, 1)).Insert(0.5f, Linear(value, -10, 1));
    Advance(0.5f);
    EXPECT_FLOAT_EQ(5, value);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(-2.5f, value); // from 5 at 0.5 s, half way to -10
}

struct SequenceLoopCase {
    const char* Name;
    LoopType Type;
    std::vector<float> Values; // every second, of two relative steps of +1 a second each, looped twice
    int EndCalls;              // calls at the end of the timeline run when passed going forwards
};

// At two seconds the first loop ends and the second begins on the same frame, so the restart row
// shows 0 there, not 2; at four seconds no loop follows and the end value stays. The yoyo row
// passes the end callback forwards only in its first loop, hence one call.
const SequenceLoopCase SEQUENCE_LOOPS[] = {
    {"restart rewinds the steps", LoopType::Restart, {1, 0, 1, 2}, 2},
    {"back and forth plays them backwards", LoopType::Yoyo, {1, 2, 1, 0}, 1},
    {"incremental goes on from the end", LoopType::Incremental, {1, 2, 3, 4}, 2},
};

TEST_F(SequenceTest, LoopsReplayTheTimeline) {
    for (const SequenceLoopCase& row : SEQUENCE_LOOPS) {
        SCOPED_TRACE(row.Name);
        float value = 0;
        int endCalls = 0;
        int steps = 0;
        Sequence s = tweens.CreateSequence();
        // The callbacks and steps refer to locals of this pass. Two loops of two seconds are over
        // after the four values checked, so nothing still runs when those locals go.
        s.Append(Linear(value, 1, 1).SetRelative())
            .Append(Linear(value, 1, 1).SetRelative())
            .AppendCallback([&] { ++endCalls; })
            .SetLoops(2, row.Type)
            .OnStepComplete([&] { ++steps; });
        for (size_t i = 0; i < row.Values.size(); ++i) {
            SCOPED_TRACE(i + 1);
            Advance(1);
            EXPECT_FLOAT_EQ(row.Values[i], value);
        }
        EXPECT_EQ(row.EndCalls, endCalls);
        EXPECT_EQ(2, steps);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(SequenceTest, ItsOwnEaseIsLinearWhileItsTweensDefaultToOutQuad) {
    struct Row {
        const char* Name;
        Ease SequenceEase;
        bool LinearStep;
        float AtHalf;
    };
    const Row rows[] = {
        {"linear by default", Ease::Unset, true, 5},
        {"a sequence ease bends the whole timeline", Ease::InQuad, true, 2.5f},
        {"a step keeps its own default", Ease::Unset, false, 7.5f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        float value = 0;
        // Made through the manager, not through Linear(), which would set the ease and hide the
        // default. At half time OutQuad gives 1 - 0.5 * 0.5 = 0.75, so 7.5; InQuad on the sequence
        // gives 0.25, so a linear step stands at 2.5.
        Tween step = tweens.To([&] { return value; }, [&](float v) { value = v; }, 10, 1);
        if (row.LinearStep) {
            step.SetEase(Ease::Linear);
        }
        // The sequence's handle is dropped at once; the manager keeps the sequence running.
        tweens.CreateSequence().Append(step).SetEase(row.SequenceEase);
        Advance(0.5f);
        EXPECT_FLOAT_EQ(row.AtHalf, value);
        Advance(0.5f);
        EXPECT_FLOAT_EQ(10, value);
    }
}

TEST_F(SequenceTest, DelayedCallIsAnIntervalThenTheCall) {
    int calls = 0;
    Sequence call = tweens.DelayedCall(0.5f, [&] { ++calls; });
    EXPECT_FLOAT_EQ(0.5f, call.Duration());
    world.Step(FRAME);
    EXPECT_EQ(0, calls);
    world.Step(FRAME);
    EXPECT_EQ(1, calls);
    EXPECT_FALSE(call.IsActive());
    Advance(1);
    EXPECT_EQ(1, calls);

    // A delay of 0 still waits for the next frame's tween pass; the callback does not run inside
    // DelayedCall itself.
    Tweens::DelayedCall(0, [&] { ++calls; });
    world.Step(FRAME);
    EXPECT_EQ(2, calls);
}

TEST_F(SequenceTest, NestedSequencesAndLoopsMakeOneTimeline) {
    // The tutorial's tap: wait, move, wait, then a press that scales down and back, played back and forth twice.
    Sequence press = tweens.CreateSequence();
    press.Append(Tweens::Scale(transform, 0.5f, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::Scale(transform, 1, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    float endless = 0;
    Sequence tap = tweens.CreateSequence();
    tap.AppendInterval(0.5f)
        .Append(Tweens::LocalMove(transform, {0, 2, 0}, 1).SetEase(Ease::Linear))
        .Join(Linear(endless, 1, 0.5f).SetLoops(-1)) // plays once inside a sequence
        .AppendInterval(0.5f)
        .Append(press);
    // 0.5 + 1 + 0.5 and two press loops of 1 s each make 4. The endless step counts as a single
    // pass of 0.5 s; otherwise the sequence would have no end.
    EXPECT_FLOAT_EQ(4, tap.Duration());
    Advance(1);
    EXPECT_EQ(Vector3(0, 1, 0), transform.LocalPosition());
    EXPECT_FLOAT_EQ(1, endless);
    Advance(1.5f); // 0.5 s into the press
    EXPECT_FLOAT_EQ(0.5f, transform.LocalScale().x);
    Advance(0.75f); // a quarter into the second loop, which plays backwards: back in the scale-up step
    EXPECT_FLOAT_EQ(0.75f, transform.LocalScale().x);
    Advance(0.75f);
    EXPECT_FLOAT_EQ(1, transform.LocalScale().x);
    EXPECT_FALSE(tap.IsActive());
    EXPECT_FALSE(press.IsActive());
}

TEST_F(SequenceTest, ASpeedBasedStepIsTimedWhenAdded) {
    Sequence s = tweens.CreateSequence();
    // The distance is measured on Append, because the place of the next step depends on it: 6
    // units at 3 per second take 2 s, so "after" starts at 2.
    s.Append(Tweens::Move(transform, {0, 0, 6}, 3).SetSpeedBased()).Append(Step("after", 1));
    EXPECT_FLOAT_EQ(3, s.Duration());
    Advance(3);
    EXPECT_EQ(Journal{"after@2"}, journal);
}

TEST_F(SequenceTest, APausedSequenceWaitsToBePlayed) {
    float value = 0;
    Sequence s = tweens.CreateSequence();
    // Paused before its first frame, the sequence lets the next second pass without counting it,
    // and Play() begins at time 0.
    s.Append(Linear(value, 1, 1)).Pause();
    Advance(1);
    EXPECT_FLOAT_EQ(0, value);
    s.Play();
    Advance(0.5f);
    EXPECT_FLOAT_EQ(0.5f, value);
}

TEST_F(SequenceTest, KillingItKillsItsStepsAndADeadTargetOnlyItsOwnStep) {
    Transform& other = world.CreateGameObject("other").GetTransform();
    Tween first = Tweens::Move(transform, {1, 0, 0}, 1).SetEase(Ease::Linear);
    Tween second = Tweens::Move(other, {0, 0, 1}, 1).SetEase(Ease::Linear);
    int completes = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(first).Append(second).OnComplete([&] { ++completes; });
    world.Step(FRAME);
    // The first step dies with its object but keeps its second on the timeline: the other step
    // still starts at 1 s, and at 1.25 s has moved a quarter.
    world.Destroy(transform.GetGameObject());
    Advance(1);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    EXPECT_FLOAT_EQ(0.25f, other.Position().z);

    s.Kill();
    EXPECT_FALSE(second.IsActive());
    Advance(1);
    EXPECT_FLOAT_EQ(0.25f, other.Position().z);
    EXPECT_EQ(0, completes);
}

TEST_F(SequenceTest, RefusesStepsItCannotTake) {
    Engine::CapturingLogSink log;
    float value = 0;
    Sequence s = tweens.CreateSequence();
    Tween taken = Linear(value, 1, 1);
    s.Append(taken);
    // A fresh sequence, so that the tween's membership elsewhere is the only reason to refuse it.
    Sequence other = tweens.CreateSequence();
    other.Append(taken);
    EXPECT_TRUE(log.Contains("Sequence: the tween is already in a sequence"));
    s.Append(s);
    EXPECT_TRUE(log.Contains("Sequence: a sequence cannot contain itself"));
    Tween dead = Linear(value, 1, 1);
    dead.Kill();
    s.Append(dead);
    EXPECT_TRUE(log.Contains("Sequence: the tween to add is not active"));
    float alone = 0;
    // Left outside any sequence, this tween starts on the next frame together with s. Appending it
    // to s is then refused because s has started, and appending it to a new sequence because the
    // tween itself has.
    Tween running = Linear(alone, 1, 1);
    world.Step(FRAME);
    s.Append(running);
    EXPECT_TRUE(log.Contains("Sequence: steps cannot be added once the sequence has started or is inside another "
                             "sequence"));
    tweens.CreateSequence().Append(running);
    EXPECT_TRUE(log.Contains("Sequence: the tween has already started"));
    taken.Pause();
    EXPECT_TRUE(log.Contains("Tween: a tween inside a sequence is played, paused and restarted by its sequence"));
    // Only the first Append was accepted, so the length is that of one step. The refused Pause()
    // changed nothing either: value reaches 1 after four frames in all.
    EXPECT_FLOAT_EQ(1, s.Duration());
    Advance(0.75f); // the refused tween runs on by itself
    EXPECT_FLOAT_EQ(1, alone);
    EXPECT_FLOAT_EQ(1, value);
}

} // namespace
