/*
 * Checks how voices become interleaved output frames: they are resampled to the mixer's rate,
 * scaled by their volume, summed and clamped. Each pull moves the playing voices forward, so
 * successive pulls in a test hear successive parts of a clip. The last test drives the mixer
 * through a world's audio system and a source instead of starting voices directly.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

using Engine::AudioClip;
using Engine::AudioMixer;
using Engine::AudioVoice;

std::shared_ptr<const AudioClip> Constant(float value, size_t samples, int rate = 1000) {
    return std::make_shared<const AudioClip>("Constant", rate, std::vector<float>(samples, value));
}

std::vector<float> Pull(AudioMixer& mixer, size_t frames) {
    // Mix counts in frames, not floats, so the buffer needs one float per channel for each frame.
    std::vector<float> out(frames * mixer.Channels(), -9.0f); // Mix overwrites whatever was there
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixer, SumsItsVoicesOnEveryChannelUntilEachEnds) {
    AudioMixer mixer(1000, 2);
    mixer.StartVoice({1, Constant(0.25f, 10), 1, false, 0});
    mixer.StartVoice({2, Constant(0.5f, 20), 0.5f, false, 0});
    EXPECT_EQ(2u, mixer.ActiveVoiceCount());

    const std::vector<float> out = Pull(mixer, 30);
    for (size_t frame = 0; frame < 30; ++frame) {
        SCOPED_TRACE(frame);
        // Frames 0 to 9 hold 0.25 + 0.5 * 0.5 = 0.5. The first clip then ends and leaves 0.25 up
        // to frame 19, with silence after that.
        const float expected = frame < 10 ? 0.5f : (frame < 20 ? 0.25f : 0.0f);
        EXPECT_FLOAT_EQ(expected, out[2 * frame]);
        EXPECT_FLOAT_EQ(expected, out[2 * frame + 1]);
    }
    EXPECT_EQ(0u, mixer.ActiveVoiceCount());
}

TEST(AudioMixer, ResamplesClipsOfAnotherRate) {
    AudioMixer mixer(1000, 1);
    mixer.StartVoice({1, std::make_shared<const AudioClip>("Ramp", 500, std::vector<float>{0.0f, 0.2f, 0.4f}), 1});
    const std::vector<float> out = Pull(mixer, 8);
    // At 500 against 1000 samples per second, a frame moves half a sample. Frame 1 lies between
    // 0.0 and 0.2, giving 0.1; frame 5 lies between the last sample and silence, giving 0.2.
    const std::vector<float> expected{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.2f, 0.0f, 0.0f}; // twice as long, in between
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(expected[i], out[i], 1e-6) << "frame " << i;
    }
}

struct ControlCase {
    const char* What;
    std::function<void(AudioMixer&)> Act;
    float FirstFrame; // the voice plays 0.5 at full volume
};

TEST(AudioMixer, VoicesCanBeStoppedPausedAndTurnedDown) {
    // Each row acts on voice 1 before anything is mixed, so the first frame already shows the
    // effect. The last row stops an unknown id, which must leave voice 1 alone.
    const ControlCase rows[] = {
        {"untouched", [](AudioMixer&) {}, 0.5f},
        {"stopped", [](AudioMixer& m) { m.StopVoice(1); }, 0},
        {"paused", [](AudioMixer& m) { m.SetVoicePaused(1, true); }, 0},
        {"turned down", [](AudioMixer& m) { m.SetVoiceVolume(1, 0.5f); }, 0.25f},
        {"master down", [](AudioMixer& m) { m.SetMasterVolume(0.2f); }, 0.1f},
        {"another voice", [](AudioMixer& m) { m.StopVoice(99); }, 0.5f},
    };
    for (const ControlCase& row : rows) {
        SCOPED_TRACE(row.What);
        AudioMixer mixer(1000, 1);
        mixer.StartVoice({1, Constant(0.5f, 4), 1});
        row.Act(mixer);
        EXPECT_FLOAT_EQ(row.FirstFrame, Pull(mixer, 1)[0]);
    }
}

TEST(AudioMixer, APausedVoiceGoesOnFromWhereItStopped) {
    AudioMixer mixer(1000, 1);
    mixer.StartVoice({1, std::make_shared<const AudioClip>("Steps", 1000, std::vector<float>{0.1f, 0.2f, 0.3f}), 1});
    Pull(mixer, 1);
    mixer.SetVoicePaused(1, true);
    // These five paused frames must not use up samples: one was played before, so playback resumes
    // at 0.2.
    Pull(mixer, 5);
    mixer.SetVoicePaused(1, false);
    EXPECT_EQ((std::vector<float>{0.2f, 0.3f, 0.0f}), Pull(mixer, 3));
}

TEST(AudioMixer, ClampsTheSumAndDropsTheOldestVoiceWhenFull) {
    AudioMixer mixer(1000, 1);
    mixer.StartVoice({1, Constant(0.8f, 4), 1});
    mixer.StartVoice({2, Constant(0.8f, 4), 1});
    // 0.8 + 0.8 = 1.6 is held to 1.
    EXPECT_EQ(1.0f, Pull(mixer, 1)[0]);

    AudioMixer full(1000, 1);
    full.StartVoice({1, Constant(0.5f, 4), 1});
    // Ids 2 to MAX_VOICES + 1 add MAX_VOICES quiet voices to the loud one, one more than fits.
    for (Engine::VoiceId id = 2; id <= AudioMixer::MAX_VOICES + 1; ++id) {
        full.StartVoice({id, Constant(0.01f, 4), 1});
    }
    EXPECT_EQ(AudioMixer::MAX_VOICES, full.ActiveVoiceCount());
    EXPECT_NEAR(0.01f * AudioMixer::MAX_VOICES, Pull(full, 1)[0], 1e-5); // the 0.5 voice went first
}

TEST(AudioMixer, HearsWhatTheWorldsSourcesPlay) {
    Engine::World world;
    AudioMixer mixer(1000, 1);
    world.GetSystem<Engine::AudioSystem>().SetOutput(&mixer);
    Engine::GameObject& object = world.CreateGameObject("Sfx");
    auto& source = object.AddComponent<Engine::AudioSource>(Constant(0.25f, 100));

    source.SetVolume(0.5f);
    source.Play();
    source.PlayOneShot(Constant(0.5f, 100));
    EXPECT_EQ(2u, mixer.ActiveVoiceCount());
    // The source's volume applies to the clip and the one-shot alike: 0.25 * 0.5 + 0.5 * 0.5.
    EXPECT_FLOAT_EQ(0.125f + 0.25f, Pull(mixer, 1)[0]);

    source.Pause();
    EXPECT_EQ(0.0f, Pull(mixer, 1)[0]);
    source.UnPause();
    source.SetVolume(1);
    // The new volume reaches voices that are already playing, so both are now heard in full: 0.25
    // + 0.5.
    EXPECT_FLOAT_EQ(0.75f, Pull(mixer, 1)[0]);

    source.Stop();
    EXPECT_EQ(0u, mixer.ActiveVoiceCount());

    source.Play(); // detaching the output silences what plays on it; the source keeps time
    // The mixer is declared after the world and destroyed before it, so it is detached while both
    // still exist.
    world.GetSystem<Engine::AudioSystem>().SetOutput(nullptr);
    EXPECT_EQ(0u, mixer.ActiveVoiceCount());
    EXPECT_TRUE(source.IsPlaying());
}

} // namespace
