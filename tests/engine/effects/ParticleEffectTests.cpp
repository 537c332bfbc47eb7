/*
 * Drives particle effects through World::Step and checks when they stop, whom they tell and when
 * the system lets go of them. Play starts an effect, each step advances it by scaled time, and a
 * burst that reaches its duration stops and calls its listener. That listener may call back into
 * the same effect or stop another one, so several tests change state from inside it. Stopping by
 * deactivation gives no call.
 */
#include "engine/effects/ParticleEffect.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleEffectSystem.h"

namespace {

using Engine::ParticleEffect;
using Engine::World;

// One effect on its own object, counting the stop notifications it gives.
struct EffectRig {
    World world;
    // Both pointers are borrowed from the world, which owns the object and its component.
    Engine::GameObject* object;
    ParticleEffect* effect;
    int stops = 0;

    explicit EffectRig(float duration, bool loop = false) {
        object = &world.CreateGameObject("Burst");
        effect = &object->AddComponent<ParticleEffect>(duration, loop);
        // Holds the address of this rig, so a rig must stay where it was built.
        effect->SetStoppedListener([this](ParticleEffect&) { ++stops; });
    }
};

TEST(ParticleEffect, ABurstStopsAtTheEndOfItsDurationAndSaysSoOnce) {
    EffectRig rig(1);
    rig.effect->Play();
    rig.world.Step(0.25f);
    rig.world.Step(0.25f);
    EXPECT_TRUE(rig.effect->IsPlaying());
    EXPECT_NEAR(0.5f, rig.effect->NormalizedTime(), 1e-6);
    EXPECT_EQ(0, rig.stops);

    // Time goes from 0.5 to 0.8 and then 1.1, past the duration of 1.
    rig.world.Step(0.3f);
    rig.world.Step(0.3f);
    EXPECT_FALSE(rig.effect->IsPlaying());
    EXPECT_EQ(1, rig.stops);
    for (int i = 0; i < 5; ++i) {
        rig.world.Step(1);
    }
    EXPECT_EQ(1, rig.stops);
    // A stopped effect costs no further updates, as the system has dropped it.
    EXPECT_EQ(0u, rig.world.GetSystem<Engine::ParticleEffectSystem>().TrackedCount());
}

// The list keeps what is playing and lets go, in the frame they stop, of effects stopped by another one's listener
// after they moved in that frame, whatever their order.
TEST(ParticleEffect, AnEffectStoppedByAnotherOnesListenerLeavesTheListThatFrame) {
    for (const bool stopperFirst : {false, true}) {
        SCOPED_TRACE(testing::Message() << "the burst that stops the loop moves " << (stopperFirst ? "first" : "last"));
        World world;
        ParticleEffect* loop = nullptr;
        ParticleEffect* burst = nullptr;
        auto addLoop = [&] { loop = &world.CreateGameObject("Loop").AddComponent<ParticleEffect>(1, true); };
        auto addBurst = [&] { burst = &world.CreateGameObject("Burst").AddComponent<ParticleEffect>(0.5f); };
        if (stopperFirst) {
            addBurst();
            addLoop();
        } else {
            addLoop();
            addBurst();
        }
        // Set after both effects exist, since the listener reads loop through a reference when the
        // burst ends.
        burst->SetStoppedListener([&loop](ParticleEffect&) { loop->Stop(); });
        auto& system = world.GetSystem<Engine::ParticleEffectSystem>();
        // Played in the same order as created, so the burst is first or last as the case says,
        // whichever of the two decides the order of the list.
        stopperFirst ? (burst->Play(), loop->Play()) : (loop->Play(), burst->Play());
        world.Step(0.25f);
        EXPECT_EQ(2u, system.TrackedCount());
        world.Step(0.25f); // the burst ends and stops the loop
        EXPECT_FALSE(loop->IsPlaying());
        EXPECT_EQ(0u, system.TrackedCount());
    }
}

TEST(ParticleEffect, StopNotifiesOnlyWhenSomethingWasPlaying) {
    EffectRig rig(1, /*loop=*/true);
    rig.effect->Stop();
    EXPECT_EQ(0, rig.stops);

    rig.effect->Play();
    for (int i = 0; i < 10; ++i) {
        rig.world.Step(0.3f); // three cycles: a looping effect never ends by itself
    }
    EXPECT_TRUE(rig.effect->IsPlaying());
    // The time left over is carried into the next cycle: ten steps of 0.3 make 3.0, which leaves
    // 0. Going back to zero at each wrap would leave 0.6.
    EXPECT_NEAR(0.0f, rig.effect->Time(), 1e-4);
    EXPECT_EQ(0, rig.stops);

    rig.effect->Stop();
    // Finds nothing playing, so the count stays at one.
    rig.effect->Stop();
    EXPECT_FALSE(rig.effect->IsPlaying());
    EXPECT_EQ(1, rig.stops);
}

TEST(ParticleEffect, PlayingAgainStartsANewBurst) {
    EffectRig rig(1);
    rig.effect->Play();
    rig.world.Step(0.3f);
    rig.world.Step(0.3f);
    // Restarts from zero at 0.6, so the next two steps reach only 0.6 again; without the restart
    // the time would be 1.2 and the burst over. The burst cut short gives no stop notification.
    rig.effect->Play();
    rig.world.Step(0.3f);
    rig.world.Step(0.3f);
    EXPECT_TRUE(rig.effect->IsPlaying());
    EXPECT_EQ(2, rig.effect->PlayCount());
    EXPECT_EQ(0, rig.stops);
}

TEST(ParticleEffect, DeactivatingStopsQuietlyAndAnInactiveEffectDoesNotStart) {
    EffectRig rig(1);
    rig.effect->Play();
    rig.object->SetActive(false); // a pool takes it back: no notification that would recycle it twice
    EXPECT_FALSE(rig.effect->IsPlaying());
    rig.effect->Play();
    EXPECT_FALSE(rig.effect->IsPlaying());
    rig.world.Step(2);
    EXPECT_EQ(0, rig.stops);

    // Set while the object is inactive, it takes effect at the next activation.
    rig.effect->SetPlayOnEnable(true);
    rig.object->SetActive(true);
    EXPECT_TRUE(rig.effect->IsPlaying());
}

TEST(ParticleEffect, TheStoppedListenerMayRecycleOrReplayTheEffect) {
    EffectRig rig(0.5f);
    // Replaces the rig's own listener, so it has to count the stops itself. The first stop plays
    // again from inside the call, the second deactivates the object, and that must not cause a
    // third.
    rig.effect->SetStoppedListener([&rig](ParticleEffect& effect) {
        if (++rig.stops == 1) {
            effect.Play();
        } else {
            rig.object->SetActive(false);
        }
    });
    rig.effect->Play();
    // Each burst of 0.5 needs two steps, so ten leave ample room for an unwanted third stop to
    // show up.
    for (int i = 0; i < 10; ++i) {
        rig.world.Step(0.3f);
    }
    EXPECT_EQ(2, rig.stops);
    EXPECT_EQ(2, rig.effect->PlayCount());
    EXPECT_FALSE(rig.object->ActiveSelf());
}

struct ScaleCase {
    float TimeScale;
    bool PlayingAfterOneSecond;
};
constexpr ScaleCase SCALES[] = {{0, true}, {0.5f, true}, {1, false}, {3, false}};

TEST(ParticleEffect, RunsOnScaledTime) {
    for (const ScaleCase& row : SCALES) {
        SCOPED_TRACE(row.TimeScale);
        // Ten steps of 0.1 give 0, 0.5, 1 and 3 seconds of scaled time for the four rows. A
        // duration of 0.9 keeps the row at normal speed clear of rounding at the very end.
        EffectRig rig(0.9f);
        rig.world.GetTime().SetTimeScale(row.TimeScale);
        rig.effect->Play();
        for (int i = 0; i < 10; ++i) {
            rig.world.Step(0.1f);
        }
        EXPECT_EQ(row.PlayingAfterOneSecond, rig.effect->IsPlaying());
        EXPECT_EQ(row.PlayingAfterOneSecond ? 0 : 1, rig.stops);
    }
}

} // namespace
