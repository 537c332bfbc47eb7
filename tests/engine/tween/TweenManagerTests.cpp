/*
 * Checks how the manager runs its tweens within a frame: in the order they were made, between the
 * components' Update and LateUpdate, with tweens made during the pass held back to the next frame.
 * Callbacks kill, complete or replace tweens while that pass is running, and a journal records
 * which callbacks still came through. Handles are used after their tween or their whole world is
 * gone, where they must answer as inactive and do nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

using Engine::Ease;
using Engine::Sequence;
using Engine::Tween;
using Engine::TweenManager;
using Engine::Tweens;
using Journal = std::vector<std::string>;

// A quarter is exact in binary, so sums of frames carry no rounding and a tween of 0.5 s is
// exactly half way after one.
constexpr float FRAME = 0.25f;

// Two linear tweens made in the order a, b (so a updates first each frame), each noting its callbacks.
struct Pair {
    // The tweens hold references to _a and _b, so a Pair must stay where it was built and exist
    // for as long as the world is stepped.
    Pair(TweenManager& tweens, Journal& journal) {
        a = Make(tweens, journal, "a", _a);
        b = Make(tweens, journal, "b", _b);
    }
    // The name is taken by value and copied into both callbacks, which run long after this call
    // returns.
    static Tween Make(TweenManager& tweens, Journal& journal, std::string name, float& value) {
        return tweens.To([&value] { return value; }, [&value](float v) { value = v; }, 1, 1)
            .SetEase(Ease::Linear)
            .OnUpdate([&journal, name] { journal.push_back(name + " update"); })
            .OnComplete([&journal, name] { journal.push_back(name + " complete"); });
    }
    // Replaces a's update callback with one that notes and then does more.
    void OnA(Journal& journal, std::function<void()> also) {
        // The handle a is used to set the callback, so this also works after a has been put into a
        // sequence.
        a.OnUpdate([&journal, also] {
            journal.push_back("a update");
            also();
        });
    }

    Tween a;
    Tween b;
    float _a = 0;
    float _b = 0;
};

// Wire runs before the first frame and changes the callbacks of a fresh pair.
struct KillCase {
    const char* Name;
    std::function<void(TweenManager&, Journal&, Pair&)> Wire;
    Journal Expected; // over two frames
    size_t StillActive;
};

// Two frames cover only half of a one-second tween, so a "complete" entry can come only from a
// kill that asks for completion. Where one tween is still active it is the one not killed, and its
// entries go on into the second frame.
const KillCase KILLS[] = {
    {"a tween kills itself while updating",
     [](TweenManager&, Journal& j, Pair& p) { p.OnA(j, [a = p.a] { a.Kill(); }); },
     {"a update", "b update", "b update"},
     1},
    {"one kills a tween that updates after it",
     [](TweenManager&, Journal& j, Pair& p) { p.OnA(j, [b = p.b] { b.Kill(); }); },
     {"a update", "a update"},
     1},
    {"one kills a tween that updated before it",
     [](TweenManager&, Journal& j, Pair& p) {
         // Here a has already had its turn in the first frame, so its update is noted once and the
         // kill shows only from the second frame on.
         p.b.OnUpdate([&j, a = p.a] {
             j.push_back("b update");
             a.Kill();
         });
     },
     {"a update", "b update", "b update"},
     1},
    {"a tween completes itself while updating",
     [](TweenManager&, Journal& j, Pair& p) { p.OnA(j, [a = p.a] { a.Kill(true); }); },
     {"a update", "a complete", "b update", "b update"},
     1},
    {"a completion kills everything",
     [](TweenManager& tweens, Journal& j, Pair& p) {
         // KillAll(true) reaches a again while a is being completed, yet "a complete" must appear
         // once. The other tween is taken to its end from outside, which gives it an update before
         // its completion; a is inside its own update and gets no second one.
         p.a.OnComplete([&j, &tweens] {
             j.push_back("a complete");
             tweens.KillAll(true);
         });
         p.OnA(j, [a = p.a] { a.Kill(true); });
     },
     {"a update", "a complete", "b update", "b complete"},
     0},
    {"a kill by id completes the tween whose callback is running",
     [](TweenManager& tweens, Journal& j, Pair& p) {
         p.a.SetId("a");
         p.OnA(j, [&tweens] { tweens.Kill("a", true); });
     },
     {"a update", "a complete", "b update", "b update"},
     1},
    {"a callback replaces itself while it runs",
     [](TweenManager&, Journal& j, Pair& p) {
         // The function being replaced is the one running, so it must stay alive until it returns;
         // the new one is first called on the second frame.
         p.OnA(j, [&j, a = p.a] { a.OnUpdate([&j] { j.push_back("a new update"); }); });
     },
     {"a update", "b update", "a new update", "b update"},
     2},
    {"a step kills its sequence",
     [](TweenManager& tweens, Journal& j, Pair& p) {
         // Killing the sequence from its first step also stops the joined step before its turn in
         // the same frame, so "b update" never appears.
         Sequence s = tweens.CreateSequence();
         s.Append(p.a).Join(p.b);
         p.OnA(j, [s] { s.Kill(); });
     },
     {"a update"},
     0},
    {"a step completes its sequence",
     [](TweenManager& tweens, Journal& j, Pair& p) {
         // Completing runs the steps to their ends in order and the sequence's own completion
         // last, all within the first frame.
         Sequence s = tweens.CreateSequence();
         s.Append(p.a).Join(p.b).OnComplete([&j] { j.push_back("sequence complete"); });
         p.OnA(j, [s] { s.Kill(true); });
     },
     {"a update", "a complete", "b update", "b complete", "sequence complete"},
     0},
};

TEST(TweenManager, KillingFromInsideCallbacksIsSafe) {
    for (const KillCase& row : KILLS) {
        SCOPED_TRACE(row.Name);
        // Declared before the world and so destroyed after it, since the callbacks of tweens still
        // active refer to it.
        Journal journal;
        Engine::World world;
        TweenManager& tweens = world.GetSystem<TweenManager>();
        Pair pair(tweens, journal);
        row.Wire(tweens, journal, pair);
        world.Step(FRAME);
        world.Step(FRAME);
        EXPECT_EQ(row.Expected, journal);
        EXPECT_EQ(row.StillActive, tweens.ActiveCount());
        world.Step(FRAME); // compacted: the memory of the killed tweens is gone (the sanitizer build checks)
    }
}

TEST(TweenManager, KillsByIdAndByTarget) {
    Engine::World world;
    TweenManager& tweens = world.GetSystem<TweenManager>();
    Engine::GameObject& coin = world.CreateGameObject("coin");
    float value = 0;
    auto make = [&] { return tweens.To([&] { return value; }, [&](float v) { value = v; }, 1, 1); };
    // The number 7 and the text "7" are different ids, so killing one leaves the other running.
    Tween byNumber = make().SetId(7);
    Tween byText = make().SetId("7");
    Tween move = Tweens::Move(coin.GetTransform(), {1, 0, 0}, 1);
    Tween onObject = make().SetTarget(&coin);
    Tween other = make();

    EXPECT_TRUE(tweens.IsTweening(7));
    EXPECT_EQ(1, tweens.Kill(7));
    EXPECT_FALSE(byNumber.IsActive());
    EXPECT_TRUE(byText.IsActive());
    EXPECT_FALSE(tweens.IsTweening(7));
    EXPECT_TRUE(tweens.IsTweening("7"));
    // An empty id matches nothing, although several of the tweens here were given no id; were it a
    // wildcard for them, this would end them.
    EXPECT_EQ(0, tweens.Kill(Engine::TweenId()));

    EXPECT_EQ(2, tweens.KillTweensOf(coin)); // its transform's tween and its own
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(onObject.IsActive());
    EXPECT_TRUE(other.IsActive());
    // What remains is the tween with the text id and the one with neither id nor target.
    EXPECT_EQ(2u, tweens.ActiveCount());
}

// Seen has to be set before the first frame, as both methods write through it unchecked.
class Probe : public Engine::Component {
public:
    Journal* Seen = nullptr;

protected:
    void Update() override { Seen->push_back("update " + std::to_string(GetTransform().LocalPosition().x)); }
    void LateUpdate() override { Seen->push_back("late " + std::to_string(GetTransform().LocalPosition().x)); }
};

// One frame is half of the 0.5 s move, so Update still sees x at 0 and LateUpdate sees 0.5.
TEST(TweenManager, TweensMoveAfterUpdateAndBeforeLateUpdate) {
    Journal journal;
    Engine::World world;
    Engine::GameObject& go = world.CreateGameObject("probe");
    go.AddComponent<Probe>().Seen = &journal;
    Tweens::LocalMoveX(go.GetTransform(), 1, 0.5f).SetEase(Ease::Linear);
    world.Step(FRAME);
    const Journal expected = {"update 0.000000", "late 0.500000"};
    EXPECT_EQ(expected, journal);
}

TEST(TweenManager, TweensMadeDuringThePassStartNextFrame) {
    Engine::World world;
    TweenManager& tweens = world.GetSystem<TweenManager>();
    float value = 0;
    Tween follower;
    tweens.DelayedCall(0, [&] {
        // Made inside the tween pass, the follower gets none of that frame's time; its first frame
        // is the next one, which takes it half way through 0.5 s.
        follower = tweens.To([&] { return value; }, [&](float v) { value = v; }, 1, 0.5f).SetEase(Ease::Linear);
    });
    world.Step(FRAME);
    EXPECT_TRUE(follower.IsActive());
    EXPECT_FLOAT_EQ(0, value);
    world.Step(FRAME);
    EXPECT_FLOAT_EQ(0.5f, value);
}

TEST(TweenManager, HandlesOutliveTheirWorldAndTeardownRunsNoCallbacks) {
    int callbacks = 0;
    Tween kept;
    Sequence keptSequence;
    {
        Engine::World world;
        Engine::GameObject& go = world.CreateGameObject("mover");
        kept = Tweens::Move(go.GetTransform(), {1, 0, 0}, 1).OnComplete([&] { ++callbacks; });
        keptSequence = Tweens::CreateSequence();
        keptSequence.Append(Tweens::Scale(go.GetTransform(), 2, 1)).OnComplete([&] { ++callbacks; });
        world.Step(FRAME);
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    EXPECT_FALSE(keptSequence.IsActive());
    // Killing with completion would run the callback on a living tween; on a handle whose world is
    // gone it must not, and neither may the chained calls on the sequence.
    kept.Kill(true);
    keptSequence.SetLoops(2).Play();
    EXPECT_EQ(0, callbacks);

    {
        Engine::World next; // slots are reused; the old handles still name nothing
        Tweens::Value(0, 1, 1, [](float) {});
        EXPECT_FALSE(kept.IsActive());
    }
    // With no world left there is no manager for the static functions to use, and asking for it
    // throws.
    EXPECT_THROW(Tweens::Manager(), std::logic_error);
}

} // namespace
