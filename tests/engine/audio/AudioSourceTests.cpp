/*
 * Checks an audio source's own idea of playback: its position, pausing, looping, one-shots and the
 * warnings for what cannot play. Stepping the world moves the position, so most tests need no
 * output and simply play, step and compare times. One test attaches an output to see when a clip
 * still to be rendered gets its samples.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/IAudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

using Engine::AudioClip;
using Engine::AudioSource;

std::shared_ptr<const AudioClip> Clip(const char* name, double seconds) {
    // At 1000 samples per second a clip of 0.5 s has 500 samples.
    return std::make_shared<const AudioClip>(name, 1000, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.1f));
}

// A sound-effect player on its own object, headless (no audio output).
struct SourceRig {
    Engine::World world;
    Engine::GameObject* object;
    AudioSource* source;

    SourceRig() {
        object = &world.CreateGameObject("Sfx");
        source = &object->AddComponent<AudioSource>(Clip("Beep", 1));
    }
};

// An output that writes down, for each voice started, how often the clip counted by renders had been rendered.
struct RenderWatchingOutput final : Engine::IAudioOutput {
    // Points at the test's own counter, so StartVoice sees its value at that moment; the counter
    // must outlive this output.
    const int* Renders;
    std::vector<int> RendersAtStart;

    explicit RenderWatchingOutput(const int* renders) : Renders(renders) {}
    void StartVoice(Engine::AudioVoice) override { RendersAtStart.push_back(*Renders); }
    void StopVoice(Engine::VoiceId) override {}
    void SetVoicePaused(Engine::VoiceId, bool) override {}
    void SetVoiceVolume(Engine::VoiceId, float) override {}
};

// A clip still to be rendered plays and keeps time headless without being rendered; for an output the source renders
// it before handing it over, once, so the output's mixing never renders.
TEST(AudioSource, RendersAClipOnlyForAnOutput) {
    int renders = 0;
    const auto clip = std::make_shared<const AudioClip>("Made", 1000, 500, [&renders] {
        ++renders;
        return std::vector<float>(500, 0.1f);
    });
    SourceRig rig;
    rig.source->SetClip(clip);
    rig.source->Play();
    rig.source->PlayOneShot(clip);
    rig.world.Step(0.25f);
    EXPECT_NEAR(0.25, rig.source->Time(), 1e-6);
    // 0.25 + 0.5 = 0.75 s is past the 0.5 s clip, so both the clip and the one-shot are over,
    // still without a render.
    rig.world.Step(0.5f);
    EXPECT_FALSE(rig.source->IsPlaying());
    EXPECT_EQ(0, renders);

    RenderWatchingOutput output(&renders);
    rig.world.GetSystem<Engine::AudioSystem>().SetOutput(&output);
    rig.source->Play();
    rig.source->PlayOneShot(clip);
    // A count of 1 at the first start shows the render came before the hand-over; 1 again at the
    // second shows it was not repeated.
    EXPECT_EQ((std::vector<int>{1, 1}), output.RendersAtStart);
    rig.world.GetSystem<Engine::AudioSystem>().SetOutput(nullptr);
}

TEST(AudioSource, PositionFollowsRealTimeAndStopsAtTheClipsEnd) {
    SourceRig rig;
    rig.world.GetTime().SetTimeScale(0); // a paused game still plays its sounds out
    rig.source->Play();
    rig.world.Step(0.25f);
    rig.world.Step(0.25f);
    EXPECT_TRUE(rig.source->IsPlaying());
    EXPECT_NEAR(0.5, rig.source->Time(), 1e-6);

    rig.world.Step(0.3f);
    rig.world.Step(0.3f);
    EXPECT_FALSE(rig.source->IsPlaying());
    // Four steps add up to 1.1 s, but the position stops at exactly the clip's length, so an exact
    // comparison holds.
    EXPECT_EQ(1.0, rig.source->Time() / rig.source->Clip()->Length()); // how a player tells that its clip is over
    rig.world.Step(1);
    EXPECT_EQ(1.0, rig.source->Time());
    // A finished source is no longer tracked by the audio system, yet it keeps its end position
    // until it is played again.
    EXPECT_EQ(0u, rig.world.GetSystem<Engine::AudioSystem>().TrackedCount());

    rig.source->Play();
    EXPECT_TRUE(rig.source->IsPlaying());
    EXPECT_EQ(0.0, rig.source->Time());
}

TEST(AudioSource, ALoopingClipWrapsAround) {
    SourceRig rig;
    rig.source->SetLoop(true);
    rig.source->Play();
    for (int i = 0; i < 6; ++i) {
        rig.world.Step(0.25f);
    }
    EXPECT_TRUE(rig.source->IsPlaying());
    // Six steps of 0.25 s make 1.5 s; wrapping at the one-second length leaves 0.5.
    EXPECT_NEAR(0.5, rig.source->Time(), 1e-6);
}

TEST(AudioSource, PauseHoldsThePositionAndStopRewinds) {
    SourceRig rig;
    rig.source->Play();
    rig.world.Step(0.25f);
    rig.source->Pause();
    EXPECT_FALSE(rig.source->IsPlaying());
    EXPECT_TRUE(rig.source->IsPaused());
    // This step passes while the source is paused, so its 0.3 s must not show up in the position
    // after UnPause.
    rig.world.Step(0.3f);
    EXPECT_NEAR(0.25, rig.source->Time(), 1e-6);

    rig.source->UnPause();
    rig.world.Step(0.25f);
    EXPECT_NEAR(0.5, rig.source->Time(), 1e-6);
    rig.source->Stop();
    EXPECT_FALSE(rig.source->IsPlaying());
    EXPECT_EQ(0.0, rig.source->Time());
}

TEST(AudioSource, OneShotsPlayOverTheClipWithoutMovingIt) {
    SourceRig rig;
    // Without a clip of its own, the source can still count as playing, but just for as long as a
    // one-shot lasts.
    rig.source->SetClip(nullptr);
    rig.source->PlayOneShot(Clip("Pick", 0.5), 0.5f);
    rig.source->PlayOneShot(Clip("Pick", 0.5));
    EXPECT_TRUE(rig.source->IsPlaying());
    rig.world.Step(0.3f);
    EXPECT_TRUE(rig.source->IsPlaying());
    EXPECT_EQ(0.0, rig.source->Time());
    // 0.3 + 0.3 = 0.6 s outlasts both half-second one-shots, and the source's position stays at 0
    // throughout.
    rig.world.Step(0.3f);
    EXPECT_FALSE(rig.source->IsPlaying());
    EXPECT_EQ(nullptr, rig.source->Clip());
}

TEST(AudioSource, DeactivatingStopsEverything) {
    SourceRig rig;
    rig.source->Play();
    rig.source->PlayOneShot(Clip("Pick", 0.5));
    rig.world.Step(0.1f);
    // Deactivation acts like Stop, not Pause: the 0.1 s already played is lost and the one-shot
    // ends too.
    rig.object->SetActive(false);
    EXPECT_FALSE(rig.source->IsPlaying());
    EXPECT_EQ(0.0, rig.source->Time());
}

TEST(AudioSource, ReportsWhatCannotPlay) {
    SourceRig rig;
    Engine::CapturingLogSink log;
    rig.object->SetActive(false);
    rig.source->Play();
    rig.source->PlayOneShot(nullptr);
    rig.source->SetClip(nullptr);
    // The object is still inactive here, yet the warning is about the missing clip, so that check
    // takes precedence. SetClip(nullptr) itself reports nothing.
    rig.source->Play();
    EXPECT_FALSE(rig.source->IsPlaying());
    EXPECT_EQ((std::vector<std::string>{"Audio source on 'Sfx': cannot play 'Beep' while inactive",
                                        "Audio source on 'Sfx': no clip given to play once",
                                        "Audio source on 'Sfx': no clip to play"}),
              log.Messages(Engine::LogLevel::Warning));
}

} // namespace
