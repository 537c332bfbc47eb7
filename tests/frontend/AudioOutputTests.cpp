/*
 * Checks that the audio output connects a world's audio system to its mixer, lets go of it again,
 * and copes with a missing device. Attaching hands the mixer to the world's AudioSystem, sources
 * then start voices in it, and the device callback pulls the mixed samples. One test calls that
 * callback itself to see what the device would get.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "frontend/AudioOutput.h"

namespace Frontend {

namespace {

// Every sample is 0.5, so the expected output is the same wherever in the clip the mixer reads.
std::shared_ptr<const Engine::AudioClip> Tone() {
    std::vector<float> samples(4800, 0.5f);
    return std::make_shared<const Engine::AudioClip>("tone", 48000, std::move(samples));
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied before setenv, which may invalidate the pointer that getenv returned.
            _old = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            // A variable that was not set is removed again, since an empty value would not be the
            // same thing.
            unsetenv(_name);
        }
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(AudioOutput, SourcesOfAnAttachedWorldPlayThroughTheMixer) {
    AudioOutput output;
    ASSERT_TRUE(output.IsOpen()); // SDL's dummy driver takes the samples and plays nothing
    Engine::World world;
    output.Attach(world);
    EXPECT_EQ(world.GetSystem<Engine::AudioSystem>().Output(), &output.Mixer());

    output.SetPaused(true); // the device's thread stops pulling, so the test's own pull sees everything
    auto& source = world.CreateGameObject("Speaker").AddComponent<Engine::AudioSource>();
    source.SetClip(Tone());
    source.Play();
    EXPECT_EQ(output.Mixer().ActiveVoiceCount(), 1u);

    // Prefilled with -9, so a sample the callback skips shows up. The callback's length is in
    // bytes, four per float: two channels would mean 512 floats and 2048 bytes.
    std::vector<float> buffer(256 * static_cast<size_t>(output.Mixer().Channels()), -9);
    AudioOutput::Fill(&output, reinterpret_cast<Uint8*>(buffer.data()), static_cast<int>(buffer.size() * 4));
    EXPECT_FLOAT_EQ(buffer.front(), 0.5f);
    EXPECT_FLOAT_EQ(buffer.back(), 0.5f);

    output.Detach();
    EXPECT_EQ(world.GetSystem<Engine::AudioSystem>().Output(), nullptr);
}

TEST(AudioOutput, AWorldMayGoWhileAttached) {
    AudioOutput output;
    {
        // The world ends with a voice still playing while the output lives on, so the output must
        // not keep a pointer to it.
        Engine::World world;
        output.Attach(world);
        auto& source = world.CreateGameObject("Speaker").AddComponent<Engine::AudioSource>();
        source.SetClip(Tone());
        source.Play();
    }
    output.Detach(); // the world is gone: nothing to reach
    Engine::World next;
    output.Attach(next);
    EXPECT_EQ(next.GetSystem<Engine::AudioSystem>().Output(), &output.Mixer());
}

TEST(AudioOutput, NoDeviceMeansSilenceAndOneLineSayingSo) {
    // Both the variable and the log sink must be in place before the output is made, because
    // opening the device and logging the failure happen in its constructor.
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    Engine::CapturingLogSink log;
    AudioOutput output;
    EXPECT_FALSE(output.IsOpen());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.ContainsSubstring("the game runs silent"));

    Engine::World world;
    output.Attach(world);
    EXPECT_EQ(world.GetSystem<Engine::AudioSystem>().Output(), nullptr); // sources only keep time
    output.SetPaused(true);
}

} // namespace

} // namespace Frontend
