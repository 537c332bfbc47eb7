#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

using Engine::AnimationClip;
using Engine::AnimationEvent;
using Engine::Animator;
using Engine::AnimatorCondition;
using Engine::AnimatorController;
using Engine::GameObject;
using Engine::World;

// Writes down each event with the frame it came in.
struct FrameRecorder : Engine::Component, Engine::IAnimationEventReceiver {
    int Frame = 0;
    std::vector<std::string> Heard;

    void OnAnimationEvent(const AnimationEvent& event) override {
        Heard.push_back(std::to_string(Frame) + " " + event.Name);
    }
};

// A looping clip with events at its edges, two at once and one late, a clip that plays once, and the parameters
// that pick them and pace them.
std::shared_ptr<const AnimatorController> BusyController() {
    auto controller = std::make_shared<AnimatorController>("Busy");
    AnimationClip swing("Swing", 0.7f);
    swing.AddEvent("Start", 0).AddEvent("Quarter", 0.25f).AddEvent("HalfA", 0.5f).AddEvent("HalfB", 0.5f);
    swing.AddEvent("Late", 0.9f).AddEvent("End", 1);
    AnimationClip once("Once", 0.4f, false);
    once.AddEvent("Impact", 0.6f);
    controller->AddFloat("pace", 1)
        .AddBool("once")
        .AddState("Swing", swing, "pace")
        .AddState("Once", once, "pace")
        .AddState("Rest", AnimationClip("Rest", 1.3f), "pace")
        .AddTransition("Swing", "Once", {AnimatorCondition::When("once")})
        .AddTransition("Once", "Rest", {AnimatorCondition::WhenNot("once")})
        .AddTransition("Rest", "Swing", {AnimatorCondition::When("once")});
    return controller;
}

struct Rig {
    World world;
    Animator* animator;
    FrameRecorder* recorder;

    Rig() {
        world.GetTime().SetMaximumDeltaTime(100);
        GameObject& go = world.CreateGameObject("Swinger", nullptr, false);
        animator = &go.AddComponent<Animator>(BusyController());
        recorder = &go.AddComponent<FrameRecorder>();
        go.SetActive(true);
    }
};

// An animator left alone between frames plays on from where its last frame stopped; one whose inputs are touched
// before every frame (the speed set and set back) works each frame out whole. Both must see the same events on the
// same frames and hold bit for bit the same clip time after every frame, over frames of many lengths (some landing
// exactly on event times), pace changes, a clip that plays once and holds its end, and a frozen clip.
TEST(AnimatorPlayOn, AnAnimatorLeftAlonePlaysExactlyAsOneWorkedOutEveryFrame) {
    const float frames[] = {0.016f, 0.0175f, 0.175f, 0.35f, 0.001f, 0.7f, 0.2f, 1.9f, 0.03f, 0.0333f};
    Rig alone;
    Rig touched;
    for (int frame = 0; frame < 600; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const float seconds = frames[(frame * 7) % std::size(frames)];
        for (Rig* rig : {&alone, &touched}) {
            rig->recorder->Frame = frame;
            if (frame % 97 == 40) {
                rig->animator->SetFloat("pace", frame % 2 == 0 ? 2.5f : 0.75f);
            }
            if (frame % 150 == 60) {
                rig->animator->SetFloat("pace", 0); // frozen for a while
            }
            if (frame % 150 == 80) {
                rig->animator->SetFloat("pace", 1);
            }
            if (frame % 50 == 20) {
                rig->animator->SetBool("once", !rig->animator->GetBool("once"));
            }
        }
        touched.animator->SetSpeed(2);
        touched.animator->SetSpeed(1);
        alone.world.Step(seconds);
        touched.world.Step(seconds);
        ASSERT_EQ(touched.animator->CurrentStateName(), alone.animator->CurrentStateName());
        const float a = alone.animator->NormalizedTime();
        const float b = touched.animator->NormalizedTime();
        ASSERT_EQ(0, std::memcmp(&a, &b, sizeof a)) << a << " against " << b;
    }
    EXPECT_EQ(touched.recorder->Heard, alone.recorder->Heard);
    EXPECT_GT(alone.recorder->Heard.size(), 50u);
}

// Frames that each end just short of the next event, then one that reaches it: the event fires in that frame, once.
TEST(AnimatorPlayOn, AFrameThatReachesTheNextEventFiresIt) {
    Rig rig;
    rig.world.Step(0.01f); // "Start" on entry
    rig.recorder->Heard.clear();
    for (int frame = 1; frame <= 16; ++frame) {
        rig.recorder->Frame = frame;
        rig.world.Step(0.01f); // 0.7 s clip: "Quarter" at 0.175 s, during frame 17
    }
    EXPECT_TRUE(rig.recorder->Heard.empty());
    rig.recorder->Frame = 17;
    rig.world.Step(0.01f);
    rig.recorder->Frame = 18;
    rig.world.Step(0.01f);
    EXPECT_EQ(std::vector<std::string>{"17 Quarter"}, rig.recorder->Heard);
}

} // namespace
