/*
 * Checks a lookup from string keys to shared audio clips. Clips are added with or without a key
 * and then looked up by pointer, so a match means the very same clip object came back. Null clips
 * must leave the registry empty and log a warning.
 */
#include "engine/audio/AudioClipRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using Engine::AudioClip;

std::shared_ptr<const AudioClip> Clip(const char* name) {
    return std::make_shared<const AudioClip>(name, 8000, std::vector<float>(80, 0.1f));
}

TEST(AudioClipRegistry, FindsClipsByKeyAndALaterClipReplacesAnEarlierOne) {
    Engine::AudioClipRegistry registry;
    const auto pick = Clip("pick");
    const auto crack = Clip("crack");
    registry.Add("miner_hit", Clip("old pick"));
    registry.Add("miner_hit", pick);
    // With no key given, the clip is stored under its own name, here "crack".
    registry.Add(crack);

    EXPECT_EQ(pick, registry.Find("miner_hit"));
    EXPECT_EQ(crack, registry.Find("crack"));
    EXPECT_EQ(nullptr, registry.Find("gem_collected"));
    EXPECT_FALSE(registry.Contains("gem_collected"));
    // A replaced key is listed once, and "crack" comes first although it was added last.
    EXPECT_EQ((std::vector<std::string>{"crack", "miner_hit"}), registry.Keys());
}

TEST(AudioClipRegistry, ReportsAMissingClip) {
    Engine::AudioClipRegistry registry;
    Engine::CapturingLogSink log;
    registry.Add("merge", nullptr);
    registry.Add(nullptr);
    EXPECT_EQ(0u, registry.Size());
    EXPECT_EQ((std::vector<std::string>{"Audio clip registry: no clip given for key 'merge'; nothing added",
                                        "Audio clip registry: no clip given; nothing added"}),
              log.Messages(Engine::LogLevel::Warning));
}

} // namespace
