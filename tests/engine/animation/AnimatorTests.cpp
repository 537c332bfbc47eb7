/*
 * Plays animators in real worlds, frame by frame, and checks the state they are in, how far their
 * clip has run and which events were heard. Most tests build a rig, set parameters, call
 * World::Step and then look at the animator and at its recorder. Where a table's rows are
 * independent each gets a rig of its own, while rows that form a sequence share one. Other tests
 * follow the system's list of tracked animators, the messages logged for wrong names or types, and
 * what controllers and clips make of faulty entries.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

using Engine::AnimationClip;
using Engine::AnimationEvent;
using Engine::Animator;
using Engine::AnimatorCondition;
using Engine::AnimatorController;
using Engine::GameObject;
using Engine::World;

// Writes down every event the animator on its object raises; OnEvent lets a test act at the event.
struct EventRecorder : Engine::Component, Engine::IAnimationEventReceiver {
    // Names in the order they were heard.
    std::vector<std::string> Events;
    std::function<void()> OnEvent;

    void OnAnimationEvent(const AnimationEvent& event) override {
        Events.push_back(event.Name);
        // Empty unless a test sets it, and calling an empty std::function throws. The name is
        // stored first, so the event counts even if the callback ends the state or destroys the
        // object.
        if (OnEvent) {
            OnEvent();
        }
    }
};

// The miner's animations: a one-second hit clip with its impact halfway, played at "speedMultiplier".
std::shared_ptr<const AnimatorController> MinerController() {
    auto controller = std::make_shared<AnimatorController>("Miner");
    // Both ways out of "Hit" need IsHitting to be false. The one to "Walk" also asks for IsWalking
    // and stands first; with both matching, the tests expect "Walk". The any-state transition
    // matches during "Hit" as well, and the cycle counts below hold only if it does not restart
    // the clip.
    controller->AddBool("IsWalking")
        .AddBool("IsHitting")
        .AddFloat("speedMultiplier", 1)
        .AddState("Idle", AnimationClip("Idle", 1))
        .AddState("Walk", AnimationClip("Walk", 0.5f))
        .AddState("Hit", AnimationClip("Hit", 1).AddEvent("OnHitEvent", 0.5f), "speedMultiplier")
        .AddAnyStateTransition("Hit", {AnimatorCondition::When("IsHitting")})
        .AddTransition("Idle", "Walk", {AnimatorCondition::When("IsWalking")})
        .AddTransition("Walk", "Idle", {AnimatorCondition::WhenNot("IsWalking")})
        .AddTransition("Hit", "Walk", {AnimatorCondition::WhenNot("IsHitting"), AnimatorCondition::When("IsWalking")})
        .AddTransition("Hit", "Idle", {AnimatorCondition::WhenNot("IsHitting")});
    return controller;
}

// A world with one miner object carrying an animator and an event recorder. Frames may be long, so one frame can span
// several cycles.
struct MinerRig {
    World world;
    // These three point at things that live in the world, so they must not be used once the object
    // or component is destroyed and its frame is over.
    GameObject* miner;
    Animator* animator;
    EventRecorder* recorder;

    explicit MinerRig(std::shared_ptr<const AnimatorController> controller = MinerController()) {
        // Raises the limit on a frame's length; tests step up to 5 seconds at once and count on
        // the whole time being played.
        world.GetTime().SetMaximumDeltaTime(100);
        // Created inactive, so that the animator and the recorder are both in place before the
        // object is switched on.
        miner = &world.CreateGameObject("Miner", nullptr, false);
        animator = &miner->AddComponent<Animator>(std::move(controller));
        recorder = &miner->AddComponent<EventRecorder>();
        miner->SetActive(true);
    }

    // Sets parameters without changing the state; the any-state transition to "Hit" is taken in
    // the next Step.
    void StartHitting(float speed) {
        animator->SetBool("IsHitting", true);
        animator->SetFloat("speedMultiplier", speed);
    }
};

struct CycleCase {
    float Speed;
    float FrameSeconds;
    int Frames;
    // Impacts expected over all frames together.
    size_t Hits;
};
// The clip lasts one second, so speed times seconds gives the cycles, and every cycle passes its
// halfway point once. The second row plays 1 * 2.5 * 2 = 5 cycles and hears 5 impacts, the third 4
// * 1 * 3 = 12.
constexpr CycleCase CYCLES[] = {
    {1, 0.1f, 20, 2}, // ordinary frames: halfway through each of two cycles
    {1, 2.5f, 2, 5},  // each frame spans two and a half cycles
    {4, 1, 3, 12},    // four cycles a frame
    {0.5f, 1, 4, 2},  // half speed: one cycle every two frames
    {0, 1, 10, 0},    // speed 0 freezes the clip
};

TEST(Animator, ImpactFiresOncePerCycleAtTheRateOfItsSpeedParameter) {
    for (const CycleCase& row : CYCLES) {
        SCOPED_TRACE(testing::Message() << "speed " << row.Speed << ", frames of " << row.FrameSeconds << " s");
        MinerRig rig;
        rig.StartHitting(row.Speed);
        for (int i = 0; i < row.Frames; ++i) {
            rig.world.Step(row.FrameSeconds);
        }
        EXPECT_EQ("Hit", rig.animator->CurrentStateName());
        EXPECT_EQ(row.Hits, rig.recorder->Events.size());
        // The time counts whole cycles and does not wrap at 1, so the third row ends near 12. The
        // tolerance takes up the rounding of adding 0.1f twenty times.
        EXPECT_NEAR(row.Speed * row.FrameSeconds * row.Frames, rig.animator->NormalizedTime(), 1e-4);
    }
}

TEST(Animator, ChangingTheSpeedMidClipFreezesAndResumesWhereItWas) {
    MinerRig rig;
    rig.StartHitting(2);
    rig.world.Step(0.2f); // 0.4 of the first cycle
    rig.animator->SetFloat("speedMultiplier", 0);
    // Five seconds at speed 0: the clip must neither move nor reach its impact at 0.5.
    for (int i = 0; i < 50; ++i) {
        rig.world.Step(0.1f);
    }
    EXPECT_NEAR(0.4f, rig.animator->NormalizedTime(), 1e-5);
    EXPECT_TRUE(rig.recorder->Events.empty());

    rig.animator->SetFloat("speedMultiplier", 1);
    rig.world.Step(0.2f); // passes 0.5
    EXPECT_EQ(1u, rig.recorder->Events.size());
}

// Between two frames, whatever the clip's rate or the transitions are made of changes (or changes and changes back);
// the second frame plays at the rate and in the state they give now.
struct RateChange {
    const char* Name;
    // Runs between the two frames; what counts is how the inputs stand when the second frame
    // starts.
    std::function<void(Animator&)> Change;
    const char* State;
    float NormalizedTime; // after the second frame of 0.25 s
};

TEST(Animator, EachFramePlaysAtTheRateAndInTheStateItsInputsGiveNow) {
    auto controller = std::make_shared<AnimatorController>("Paced");
    // "Slow" runs one cycle a second times "pace". "Fast" is half a second long and has a speed of
    // 2 of its own, which makes four cycles a second, so a whole frame of 0.25 s brings it from 0
    // to exactly 1.
    controller->AddFloat("pace", 1)
        .AddBool("hurry")
        .AddInt("gear")
        .AddState("Slow", AnimationClip("Slow", 1), "pace")
        .AddState("Fast", AnimationClip("Fast", 0.5f), {}, 2)
        .AddAnyStateTransition("Fast", {AnimatorCondition::When("hurry")})
        .AddAnyStateTransition("Fast", {AnimatorCondition::Greater("gear", 1)});
    auto other = std::make_shared<AnimatorController>("Other");
    other->AddState("Still", AnimationClip("Still", 2));

    // The first frame leaves "Slow" at 0.25, and the second adds 0.25 times the rate: animator
    // speed 2 gives 0.25 + 0.5 = 0.75, pace 0.5 gives 0.25 + 0.125 = 0.375. A row that ends in
    // another state starts from 0 there.
    const RateChange rows[] = {
        {"nothing", [](Animator&) {}, "Slow", 0.5f},
        {"the animator's speed", [](Animator& a) { a.SetSpeed(2); }, "Slow", 0.75f},
        {"the speed and back",
         [](Animator& a) {
             // Setting a speed and taking it back must leave no trace: the frame adds 0.25, not
             // 0.75.
             a.SetSpeed(3);
             a.SetSpeed(1);
         },
         "Slow", 0.5f},
        {"the speed parameter", [](Animator& a) { a.SetFloat("pace", 0.5f); }, "Slow", 0.375f},
        {"the speed parameter to 0", [](Animator& a) { a.SetFloat("pace", 0); }, "Slow", 0.25f},
        {"a bool that takes a transition", [](Animator& a) { a.SetBool("hurry", true); }, "Fast", 1},
        {"a bool and back",
         [](Animator& a) {
             // The condition holds only between the frames. Transitions are judged when the frame
             // is played, so this one is not taken.
             a.SetBool("hurry", true);
             a.SetBool("hurry", false);
         },
         "Slow", 0.5f},
        {"an int that takes a transition", [](Animator& a) { a.SetInteger("gear", 2); }, "Fast", 1},
        {"an int short of it", [](Animator& a) { a.SetInteger("gear", 1); }, "Slow", 0.5f},
        {"a state played", [](Animator& a) { a.Play("Fast"); }, "Fast", 1},
        {"parameters rebound",
         [](Animator& a) {
             // Rebind must undo this too. With pace still 3 the second frame would end at 0.75;
             // the expected 0.25 means the default pace is back and the clip began again from 0.
             a.SetFloat("pace", 3);
             a.Rebind();
         },
         "Slow", 0.25f},
        {"another controller", [other](Animator& a) { a.SetController(other); }, "Still", 0.125f},
    };
    for (const RateChange& row : rows) {
        SCOPED_TRACE(row.Name);
        // The rows share one controller but not an animator. Parameter values belong to the
        // animator, so what one row sets does not reach the next.
        MinerRig rig(controller);
        rig.world.Step(0.25f);
        row.Change(*rig.animator);
        rig.world.Step(0.25f);
        EXPECT_EQ(row.State, rig.animator->CurrentStateName());
        EXPECT_FLOAT_EQ(row.NormalizedTime, rig.animator->NormalizedTime());
    }
}

struct TransitionStep {
    bool Walking;
    bool Hitting;
    const char* State;
};
// Played in order on one rig, each row starting from the state the last one left. Row four shows
// that "Hit" goes on when only walking stops, row six that "Walk" leads straight to "Hit", and the
// last that "Idle" stays when nothing is set.
constexpr TransitionStep TRANSITIONS[] = {
    {false, false, "Idle"}, {true, false, "Walk"}, {true, true, "Hit"},    {false, true, "Hit"},
    {true, false, "Walk"},  {false, true, "Hit"},  {false, false, "Idle"}, {false, false, "Idle"},
};

TEST(Animator, StatesFollowTheBoolParameters) {
    MinerRig rig;
    for (size_t i = 0; i < std::size(TRANSITIONS); ++i) {
        const TransitionStep& row = TRANSITIONS[i];
        SCOPED_TRACE(testing::Message() << "step " << i << ": walking " << row.Walking << ", hitting " << row.Hitting);
        // Both parameters are set before the frame is played, so the animator sees them change
        // together. Row five relies on this: hitting ends and walking begins in the same frame.
        rig.animator->SetBool("IsWalking", row.Walking);
        rig.animator->SetBool("IsHitting", row.Hitting);
        rig.world.Step(0.1f);
        EXPECT_EQ(row.State, rig.animator->CurrentStateName());
        EXPECT_TRUE(rig.animator->IsInState(row.State));
    }
}

TEST(Animator, EnteringAStateStartsItsClipAtTheBeginning) {
    MinerRig rig;
    rig.world.Step(0.3f);
    EXPECT_NEAR(0.3f, rig.animator->NormalizedTime(), 1e-5);
    // "Idle" already stands at 0.3. If the new state took that over, the next check would see 0.4
    // instead of 0.1.
    rig.StartHitting(1);
    rig.world.Step(0.1f);
    EXPECT_NEAR(0.1f, rig.animator->NormalizedTime(), 1e-5);
}

TEST(Animator, AListenerThatEndsTheStateStopsItsLaterCyclesInTheSameFrame) {
    MinerRig rig;
    rig.StartHitting(1);
    rig.recorder->OnEvent = [&rig] { rig.animator->SetBool("IsHitting", false); }; // the bag is full
    rig.world.Step(5);                                                             // five cycles' worth of time
    // Left alone, five seconds would bring impacts at 0.5, 1.5, 2.5, 3.5 and 4.5. One impact means
    // that the transitions are looked at again after an event, within the same frame.
    EXPECT_EQ(1u, rig.recorder->Events.size());
    EXPECT_EQ("Idle", rig.animator->CurrentStateName());
    EXPECT_NEAR(4.5f, rig.animator->NormalizedTime(), 1e-4); // the rest of the frame went to the new state
}

struct InactiveCase {
    bool KeepState;
    const char* StateAfterEnable;
    // Impacts heard in the half second after the object is switched on again.
    size_t HitsAfterEnable;
};
// Started afresh, IsHitting is false again and "Idle" has no events. With its state kept, the clip
// goes on from 0.25 to 0.75 and passes its impact at 0.5 once.
constexpr InactiveCase INACTIVE[] = {{false, "Idle", 0}, {true, "Hit", 1}};

TEST(Animator, NothingPlaysWhileTheObjectIsInactive) {
    for (const InactiveCase& row : INACTIVE) {
        SCOPED_TRACE(testing::Message() << "keep state on disable " << row.KeepState);
        MinerRig rig;
        rig.animator->SetKeepStateOnDisable(row.KeepState);
        rig.StartHitting(1);
        rig.world.Step(0.25f);
        rig.miner->SetActive(false);
        // Ten seconds pass while the object is off; none of them may count toward the clip.
        for (int i = 0; i < 10; ++i) {
            rig.world.Step(1);
        }
        EXPECT_TRUE(rig.recorder->Events.empty());
        // An inactive animator is not just skipped, it is off the system's list.
        EXPECT_EQ(0u, rig.world.GetSystem<Engine::AnimatorSystem>().TrackedCount());

        // Back from the pool: afresh (default state and parameters) unless told to keep its state.
        rig.miner->SetActive(true);
        EXPECT_EQ(row.StateAfterEnable, rig.animator->CurrentStateName());
        // The parameters share the fate of the state: both are kept or both go back to their
        // defaults.
        EXPECT_EQ(row.KeepState, rig.animator->GetBool("IsHitting"));
        rig.world.Step(0.5f);
        EXPECT_EQ(row.HitsAfterEnable, rig.recorder->Events.size());
    }
}

TEST(Animator, DestroyedAnimatorsLeaveTheSystem) {
    MinerRig rig;
    rig.StartHitting(1);
    rig.world.Step(0.1f);
    int hits = 0; // the recorder goes with the object
    rig.recorder->OnEvent = [&rig, &hits] {
        ++hits;
        // Destroys the object from inside a callback of its own recorder. This works because
        // Destroy marks the object now and removes it at the end of the frame, so the recorder is
        // still there when the callback returns.
        rig.world.Destroy(*rig.miner);
    };
    // Time for five impacts, of which the first marks the object for destruction.
    rig.world.Step(5);
    EXPECT_EQ(1, hits); // no more impacts once it is marked
    rig.world.Step(1);
    EXPECT_EQ(0u, rig.world.GetSystem<Engine::AnimatorSystem>().TrackedCount());
}

// An animator whose object another one's event switched off leaves the list in that frame, whether it played before
// or after the event in the pass; one the event switched on waits for the next frame.
TEST(Animator, AnimatorsSwitchedByAnEventLeaveAndJoinTheListAsTheyStand) {
    for (const bool eventFirst : {false, true}) {
        SCOPED_TRACE(testing::Message() << "the animator with the event plays " << (eventFirst ? "first" : "last"));
        World world;
        auto controller = std::make_shared<AnimatorController>("Swing");
        controller->AddState("Swing", AnimationClip("Swing", 1).AddEvent("Tick", 0.5f));
        // Animators play in the order they are created here, so the order of the calls below
        // decides whether the hitter comes before or after the other one in the pass.
        auto makeMiner = [&](const char* name, bool active) {
            GameObject& go = world.CreateGameObject(name, nullptr, false);
            go.AddComponent<Animator>(controller);
            go.SetActive(active);
            return &go;
        };
        GameObject* other = nullptr;
        GameObject* hitter = nullptr;
        if (eventFirst) {
            hitter = makeMiner("Hitter", true);
            other = makeMiner("Other", true);
        } else {
            other = makeMiner("Other", true);
            hitter = makeMiner("Hitter", true);
        }
        GameObject* late = makeMiner("Late", false);
        // Changes the list while the system is going through it: one animator leaves and another
        // joins during the pass. The other miners raise "Tick" too, but have no listener.
        hitter->GetComponent<Animator>()->SetEventListener([&](const AnimationEvent&) {
            other->SetActive(false);
            late->SetActive(true);
        });
        auto& system = world.GetSystem<Engine::AnimatorSystem>();
        world.Step(0.25f);
        // The hitter and the other one; "Late" is not on the list while its object is off.
        EXPECT_EQ(2u, system.TrackedCount());
        // Takes the hitter from 0.25 to 0.75, past "Tick" at 0.5.
        world.Step(0.5f);                     // the event
        EXPECT_EQ(2u, system.TrackedCount()); // the hitter and the late one
        // Switched on during the pass, "Late" must not get a share of that frame's half second.
        EXPECT_EQ(0.0f, late->GetComponent<Animator>()->NormalizedTime());
        world.Step(0.25f);
        EXPECT_EQ(0.25f, late->GetComponent<Animator>()->NormalizedTime());
    }
}

TEST(Animator, EventsAtTheClipsEdgesFireOnEntryAndOncePerCycle) {
    auto controller = std::make_shared<AnimatorController>("Swing");
    // "End" is added before "Start" on purpose: events fire by their time in the clip, not in the
    // order they were added.
    controller->AddState("Swing", AnimationClip("Swing", 1).AddEvent("End", 1).AddEvent("Start", 0));
    MinerRig rig(controller);
    std::vector<std::string> heard;
    rig.animator->SetEventListener([&heard](const AnimationEvent& event) { heard.push_back(event.Name); });

    // A frame of no length still enters the state, and that alone fires the event at 0.
    rig.world.Step(0);
    EXPECT_EQ((std::vector<std::string>{"Start"}), heard);
    // This frame and the next bring the clip to 2.5. The ends of its cycles, at 1 and 2, each give
    // "End" followed by the "Start" of the new cycle, which makes five events with the one on
    // entry.
    rig.world.Step(1);
    rig.world.Step(1.5f);
    EXPECT_EQ((std::vector<std::string>{"Start", "End", "Start", "End", "Start"}), heard);
    EXPECT_EQ(heard, rig.recorder->Events); // the listener and the receivers hear the same
}

TEST(Animator, AClipThatDoesNotLoopFiresItsEventsOnceAndHoldsItsEnd) {
    auto controller = std::make_shared<AnimatorController>("Door");
    // Given in seconds: 2 of 2 seconds is a normalized time of 1, the very end of the clip.
    controller->AddState("Open", AnimationClip("Open", 2, /*loop=*/false).AddEventAtSeconds("Opened", 2));
    MinerRig rig(controller);
    // Plays 7.5 seconds of a 2 second clip. The end is reached in the second frame, and the three
    // frames after it must not fire the event again.
    for (int i = 0; i < 5; ++i) {
        rig.world.Step(1.5f);
    }
    EXPECT_EQ(1u, rig.recorder->Events.size());
    // Compared exactly, since the clip is held at its end rather than stopped somewhere near it.
    EXPECT_EQ(1.0f, rig.animator->NormalizedTime());

    // Playing the state again arms its event anew. From 0.5, one second is the other half of the
    // clip, so the end is reached and "Opened" fires a second time.
    rig.animator->Play("Open", 0.5f);
    rig.world.Step(1);
    EXPECT_EQ(2u, rig.recorder->Events.size());
}

TEST(Animator, ARunawaySpeedIsBoundedPerFrame) {
    MinerRig rig;
    // At this speed one frame would span 1e30 cycles with an impact in each. The limit on events
    // per advance is what lets the Step below return.
    rig.StartHitting(1e30f);
    rig.world.Step(1);
    EXPECT_EQ(static_cast<size_t>(Animator::MAX_EVENTS_PER_ADVANCE), rig.recorder->Events.size());
}

struct MisuseCase {
    const char* What;
    std::function<void(Animator&)> Call;
    // The one warning expected, word for word.
    const char* Message;
};

TEST(Animator, ReportsUnknownNamesAndWrongTypes) {
    const MisuseCase rows[] = {
        {"unknown bool", [](Animator& a) { a.SetBool("IsDigging", true); },
         "Animator on 'Miner': no parameter named 'IsDigging'"},
        {"bool read as float", [](Animator& a) { EXPECT_EQ(0.0f, a.GetFloat("IsWalking")); },
         "Animator on 'Miner': parameter 'IsWalking' is bool, not float"},
        {"float set as int", [](Animator& a) { a.SetInteger("speedMultiplier", 2); },
         "Animator on 'Miner': parameter 'speedMultiplier' is float, not int"},
        {"unknown state", [](Animator& a) { a.Play("Dance"); }, "Animator on 'Miner': no state named 'Dance'"},
    };
    for (const MisuseCase& row : rows) {
        SCOPED_TRACE(row.What);
        MinerRig rig;
        // Set up after the rig, so that it holds what the call itself logs.
        Engine::CapturingLogSink log;
        row.Call(*rig.animator);
        EXPECT_EQ((std::vector<std::string>{row.Message}), log.Messages(Engine::LogLevel::Warning));
        // A call that was refused must leave the animator as it was: still in its first state and
        // with the speed at its default of 1, not the 2 that one row tries to set.
        EXPECT_EQ("Idle", rig.animator->CurrentStateName());
        EXPECT_EQ(1.0f, rig.animator->GetFloat("speedMultiplier"));
    }
}

struct BrokenControllerCase {
    const char* What;
    // Adds the faulty entry to the small controller built below.
    std::function<void(AnimatorController&)> Build;
    const char* Message;
};

TEST(AnimatorController, ReportsEntriesNamingWhatIsNotThereAndLeavesThemOut) {
    const BrokenControllerCase rows[] = {
        {"unknown target", [](AnimatorController& c) { c.AddTransition("Idle", "Fly", {}); },
         "Animator controller 'Test': transition from 'Idle' to 'Fly' goes to an unknown state; left out"},
        {"unknown source", [](AnimatorController& c) { c.AddTransition("Fly", "Idle", {}); },
         "Animator controller 'Test': transition from unknown state 'Fly' left out"},
        {"unknown parameter",
         [](AnimatorController& c) { c.AddAnyStateTransition("Idle", {AnimatorCondition::When("IsFlying")}); },
         "Animator controller 'Test': transition from 'any state' to 'Idle' tests unknown parameter 'IsFlying'; "
         "left out"},
        {"bool test on a float",
         [](AnimatorController& c) { c.AddTransition("Idle", "Idle", {AnimatorCondition::When("Speed")}); },
         "Animator controller 'Test': transition from 'Idle' to 'Idle' cannot test float parameter 'Speed' that way; "
         "left out"},
        {"speed from a bool", [](AnimatorController& c) { c.AddState("Run", AnimationClip("Run", 1), "IsOn"); },
         "Animator controller 'Test': state 'Run' needs a float parameter 'IsOn' for its speed; the state plays at "
         "its own speed"},
    };
    for (const BrokenControllerCase& row : rows) {
        SCOPED_TRACE(row.What);
        AnimatorController controller("Test");
        // What the rows can refer to: a float "Speed", a bool "IsOn" and the state "Idle". All
        // other names they use are unknown.
        controller.AddFloat("Speed").AddBool("IsOn").AddState("Idle", AnimationClip("Idle", 1));
        Engine::CapturingLogSink log;
        // The error is logged as the entry is added, not when the controller is first played.
        // States and parameters must therefore be added before the transitions that name them.
        row.Build(controller);
        EXPECT_EQ((std::vector<std::string>{row.Message}), log.Messages(Engine::LogLevel::Error));
        // A refused transition must not be kept in either list. The row with the wrong speed
        // parameter adds no transition; its state stays and only loses the parameter.
        EXPECT_TRUE(controller.Transitions().empty());
        EXPECT_TRUE(controller.AnyStateTransitions().empty());
    }
}

TEST(AnimatorController, NumericConditionsCompareStrictly) {
    auto controller = std::make_shared<AnimatorController>("Gauge");
    controller->AddInt("Level")
        .AddFloat("Heat")
        .AddState("Low", AnimationClip("Low", 1))
        .AddState("High", AnimationClip("High", 1))
        .AddTransition("Low", "High", {AnimatorCondition::Greater("Level", 2), AnimatorCondition::Less("Heat", 0.5f)})
        .AddTransition("High", "Low", {AnimatorCondition::Less("Level", 3)});
    MinerRig rig(controller);
    struct Row {
        int Level;
        float Heat;
        const char* State;
    };
    // The rows share one rig and run in order. Level 2 is not greater than 2, and heat 0.5 is not
    // less than 0.5, so the first two stay in "Low"; 3 with 0.4 meets both conditions. Back in the
    // other direction only the level counts: 3 is not less than 3, so "High" holds despite heat 9,
    // until level 2 ends it.
    const Row rows[] = {{2, 0, "Low"}, {3, 0.5f, "Low"}, {3, 0.4f, "High"}, {3, 9, "High"}, {2, 9, "Low"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "level " << row.Level << ", heat " << row.Heat);
        rig.animator->SetInteger("Level", row.Level);
        rig.animator->SetFloat("Heat", row.Heat);
        rig.world.Step(0.1f);
        EXPECT_EQ(row.State, rig.animator->CurrentStateName());
    }
}

// The object's receivers as they stand at each event: the animator sorts its receivers out once and must notice every
// change to the object's components, between frames and while it delivers.
struct ReceiverChange {
    const char* Name;
    // The change runs at the first event, from the first receiver (during), or after that frame (between). It gets
    // the rig and the second receiver (none unless there from the start) and gives the second receiver after it.
    bool During;
    // Whether a second receiver is added before the first frame.
    bool SecondFromStart;
    // Gives null when no second receiver is left, so that the test does not hook its counter to
    // one.
    std::function<EventRecorder*(MinerRig&, EventRecorder*)> Change;
    // Three, except where the first receiver itself is destroyed after the first event.
    size_t FirstHears;  // of the three events
    size_t SecondHears; // of the three events, 0 when there is none
};

TEST(Animator, EventsReachTheReceiversTheObjectHasAtEachEvent) {
    auto addSecond = [](MinerRig& rig, EventRecorder*) { return &rig.miner->AddComponent<EventRecorder>(); };
    auto destroySecond = [](MinerRig& rig, EventRecorder* second) {
        // Destroyed during the event, the second receiver still exists when its turn comes, but it
        // is already marked and must be passed over.
        rig.world.Destroy(*second);
        return static_cast<EventRecorder*>(nullptr);
    };
    auto disableSecond = [](MinerRig&, EventRecorder* second) {
        second->SetEnabled(false);
        return second;
    };
    auto destroyFirst = [](MinerRig& rig, EventRecorder* second) {
        rig.world.Destroy(*rig.recorder);
        return second;
    };
    // Three frames bring one event each. A second receiver that is added after the first frame
    // hears 2 of them, and one that is removed or disabled then hears 1. Changed during the first
    // event, it hears all 3 if added and none if destroyed.
    const ReceiverChange rows[] = {
        {"added between frames", false, false, addSecond, 3, 2},
        {"added at the event", true, false, addSecond, 3, 3}, // appended after the first: hears the same event
        {"destroyed between frames", false, true, destroySecond, 3, 1},
        {"destroyed at the event", true, true, destroySecond, 3, 0}, // marked before its turn
        {"disabled between frames", false, true, disableSecond, 3, 1},
        {"first destroyed between frames", false, true, destroyFirst, 1, 3},
    };
    auto controller = std::make_shared<AnimatorController>("Swing");
    controller->AddState("Swing", AnimationClip("Swing", 1).AddEvent("Tick", 0.5f));
    for (const ReceiverChange& row : rows) {
        SCOPED_TRACE(row.Name);
        MinerRig rig(controller);
        EventRecorder* second = row.SecondFromStart ? &rig.miner->AddComponent<EventRecorder>() : nullptr;
        EventRecorder* seen = nullptr; // what the second receiver is once the change ran
        size_t secondHeard = 0;        // kept here: a destroyed receiver goes at the end of the frame
        // The first receiver comes by here at every event, but the change must run once, at the
        // first.
        bool changed = false;
        auto change = [&] {
            if (!changed) {
                changed = true;
                seen = row.Change(rig, second);
                if (seen) {
                    // A receiver added by the change has no callback yet. Hooking it up at once,
                    // still inside the first receiver's turn, lets the event being delivered count
                    // for it as well.
                    seen->OnEvent = [&secondHeard] { ++secondHeard; };
                }
            }
        };
        if (second) {
            second->OnEvent = [&secondHeard] { ++secondHeard; };
        }
        size_t firstHeard = 0;
        // The counts are kept in locals of this loop, so they can still be read after a receiver
        // is gone.
        rig.recorder->OnEvent = [&] {
            ++firstHeard;
            if (row.During) {
                change();
            }
        };
        rig.world.Step(1); // one event each frame
        // Between the first and the second frame, when no event is being delivered.
        if (!row.During) {
            change();
        }
        rig.world.Step(1);
        rig.world.Step(1);
        EXPECT_EQ(row.FirstHears, firstHeard);
        EXPECT_EQ(row.SecondHears, secondHeard);
    }
}

TEST(AnimationClip, MovesEventsOutsideTheClipToItsNearerEnd) {
    Engine::CapturingLogSink log;
    AnimationClip clip("Hit", 2);
    // In a clip of 2 seconds, 3 seconds is a normalized time of 1.5, which moves to 1, and -0.5
    // moves to 0. The events are added out of order and come out sorted by time.
    clip.AddEventAtSeconds("Late", 3).AddEvent("Early", -0.5f).AddEvent("Middle", 0.5f);
    // Stops the test here if the count is wrong, because the lines below index into the list.
    ASSERT_EQ(3u, clip.Events().size());
    EXPECT_EQ("Early", clip.Events()[0].Name);
    EXPECT_EQ(0.0f, clip.Events()[0].NormalizedTime);
    EXPECT_EQ("Middle", clip.Events()[1].Name);
    EXPECT_EQ("Late", clip.Events()[2].Name);
    EXPECT_EQ(1.0f, clip.Events()[2].NormalizedTime);
    // The warnings come in the order the events were added, "Late" before "Early", unlike the
    // sorted list. "Middle" lies inside the clip and gives none.
    EXPECT_EQ(
        (std::vector<std::string>{"Animation clip 'Hit': event 'Late' at 1.5 lies outside the clip; moved to 1",
                                  "Animation clip 'Hit': event 'Early' at -0.5 lies outside the clip; moved to 0"}),
        log.Messages(Engine::LogLevel::Warning));

    AnimationClip broken("Broken", 0);
    // A clip without a usable length stays playable, one second long.
    EXPECT_EQ(1.0f, broken.Length());
    EXPECT_TRUE(log.Contains("Animation clip 'Broken': length 0 is not a positive number of seconds; using 1"));
}

} // namespace
