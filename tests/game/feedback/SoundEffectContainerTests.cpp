/*
 * Loads the sound container from JSON assets and checks which keys get a clip, how long, loud and
 * high those clips are, and what was logged. Each test that loads an asset first points the
 * resource root at a folder, since Load takes its path relative to that root. Faults in an asset
 * reach the caller as missing keys and log messages, so the tests read the captured log next to
 * the container. The sounds are judged by measurements on their samples, not against stored audio.
 */
#include "game/feedback/SoundEffectContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/feedback/SoundKeys.h"

namespace GameTests {
namespace {

using Game::Models::SoundEffectContainer;
using Game::Models::SoundKeys;

// The largest absolute sample, so a negative swing counts as much as a positive one; a clip
// without samples gives 0.
float Peak(const Engine::AudioClip& clip) {
    float peak = 0;
    for (const float sample : clip.Samples()) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

// How often the wave changes sign, per second: high for noise and high pitches, low for a deep thump.
double CrossingsPerSecond(const Engine::AudioClip& clip) {
    const std::vector<float>& samples = clip.Samples();
    size_t crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        // Zero counts as positive: 0.5, -0.5, 0, 0.2 makes 2 crossings, and the step from 0 to 0.2
        // adds none.
        crossings += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
    }
    // A pure tone crosses zero twice per cycle, so 1000 Hz gives about 2000 here, and the limit of
    // 2500 used below lies near 1250 Hz.
    return static_cast<double>(crossings) / clip.Length();
}

class SoundAssetTest : public ::testing::Test {
protected:
    // The root outlives the fixture, so without this a later test would start with this one's
    // folder.
    ~SoundAssetTest() override { Engine::Resources::ResetRoot(); }
    Engine::CapturingLogSink log;
};

// The game ships no recorded sound: every key gets a clip made from the asset's descriptions at start-up.
TEST_F(SoundAssetTest, TheShippedAssetGivesEveryKeyASoundOfItsOwnKind) {
    Engine::Resources::SetRoot(GLIMMET_SOURCE_DIR "/assets");
    const SoundEffectContainer sounds = SoundEffectContainer::Load();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().Message; // nothing the synthesiser had to mend

    std::map<std::string_view, std::shared_ptr<const Engine::AudioClip>> clips;
    for (const std::string_view key : SoundKeys::ALL) {
        SCOPED_TRACE(key);
        std::shared_ptr<const Engine::AudioClip> clip;
        // Has to end the test on failure: clip starts out null and is dereferenced right after.
        ASSERT_TRUE(sounds.TryGetValue(key, clip));
        EXPECT_EQ(key, clip->Name());
        EXPECT_GT(Peak(*clip), 0.1f);
        EXPECT_LT(clip->Length(), 1.5);
        // The lookups below use operator[], which would add a null clip for a missing key, so they
        // rely on this loop having stored the constants they name.
        clips[key] = clip;
    }
    EXPECT_EQ(std::size(SoundKeys::ALL), sounds.soundEffectDictionary().Count());

    // Clicks and picks are over in a blink, a break rumbles on, the win is the longest.
    EXPECT_LT(clips[SoundKeys::ButtonPress]->Length(), 0.06);
    EXPECT_LT(clips[SoundKeys::MinerHit]->Length(), 0.1);
    EXPECT_GT(clips[SoundKeys::StoneBreak]->Length(), 3 * clips[SoundKeys::MinerHit]->Length());
    for (const auto& [key, clip] : clips) {
        if (key != SoundKeys::LevelSuccess) {
            EXPECT_LT(clip->Length(), clips[SoundKeys::LevelSuccess]->Length()) << key;
        }
    }
    // The gem sparkles high; the merge and the win are tunes, far below noise.
    EXPECT_GT(CrossingsPerSecond(*clips[SoundKeys::GemCollected]), 2500);
    EXPECT_LT(CrossingsPerSecond(*clips[SoundKeys::LevelSuccess]), 2500);
    EXPECT_LT(CrossingsPerSecond(*clips[SoundKeys::Merge]), 2500);
}

TEST_F(SoundAssetTest, ABrokenSoundIsLeftOutByNameAndTheOthersAreKept) {
    Engine::Resources::SetRoot(GLIMMET_FIXTURES_DIR "/resources");
    const SoundEffectContainer sounds = SoundEffectContainer::Load("Data/Sounds/Faulty.json");

    std::shared_ptr<const Engine::AudioClip> clip;
    EXPECT_TRUE(sounds.TryGetValue("merge", clip)); // the first of the two
    EXPECT_NEAR(0.2, clip->Length(), 0.001);
    EXPECT_TRUE(sounds.TryGetValue("gem_collected", clip)); // its broken layer left out by the synthesiser
    EXPECT_NEAR(0.1, clip->Length(), 0.001);
    EXPECT_FALSE(sounds.TryGetValue("stone_break", clip));
    EXPECT_FALSE(sounds.TryGetValue("button_press", clip));
    EXPECT_FALSE(sounds.TryGetValue("miner_hit", clip));
    EXPECT_EQ(2u, sounds.soundEffectDictionary().Count());

    const std::string prefix(SoundEffectContainer::LEFT_OUT);
    // Compared as a whole list, so order and number count too: the messages follow the asset's
    // entries from 1 to 5. The synthesiser's complaint about the broken layer is not in this list,
    // so it must come at another level and is looked for separately.
    EXPECT_EQ((std::vector<std::string>{
                  prefix + "sounds[1] (key \"stone_break\"): layers[0] has the wave \"sawtooth\"; it must be sine, "
                           "square, triangle, saw or noise",
                  prefix + "sounds[2] (key \"merge\") has the key of sounds[0]",
                  prefix + "sounds[3] (key \"button_press\") has no layers",
                  prefix + "sounds[4] (key \"\") has no key",
                  prefix + "sounds[5] (key \"miner_hit\"): layers[0] has the seed -3; it must be 0 or more",
              }),
              log.Messages(Engine::LogLevel::Error));
    EXPECT_TRUE(log.ContainsSubstring("Sound 'gem_collected', layer 1: duration -1 is not positive"));
}

TEST_F(SoundAssetTest, AnAssetThatIsNotASoundAssetLeavesTheGameSilentWithTheFileNamed) {
    Engine::Resources::SetRoot(GLIMMET_FIXTURES_DIR "/resources");
    for (const char* file : {"Data/Sounds/NotJson.json", "Data/Sounds/WrongShape.json", "Data/Sounds/Missing.json"}) {
        SCOPED_TRACE(file);
        // Without this the previous file's error would be counted again below.
        log.Clear();
        const SoundEffectContainer sounds = SoundEffectContainer::Load(file);
        EXPECT_EQ(0u, sounds.soundEffectDictionary().Count());
        ASSERT_EQ(1u, log.Messages(Engine::LogLevel::Error).size());
        EXPECT_NE(std::string::npos, log.Messages(Engine::LogLevel::Error)[0].find(file));
    }
    std::shared_ptr<const Engine::AudioClip> clip;
    EXPECT_FALSE(SoundEffectContainer().TryGetValue("merge", clip));
}

} // namespace
} // namespace GameTests
