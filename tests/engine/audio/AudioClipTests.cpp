/*
 * Checks the two ways to build a clip: from finished samples, or from a promised sample count and
 * a function that renders them later. Both must end in the same state, with samples in [-1, 1] and
 * a length that follows from count and rate. Log sinks created before the clip capture what the
 * repairs report.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using Engine::AudioClip;

struct LengthCase {
    int SampleRate;
    size_t Samples;
    double Seconds;
};
// Seconds is Samples / SampleRate, for example 2205 / 22050 = 0.1; a clip without samples lasts 0
// seconds.
constexpr LengthCase LENGTHS[] = {{44100, 44100, 1.0}, {8000, 4000, 0.5}, {48000, 0, 0.0}, {22050, 2205, 0.1}};

TEST(AudioClip, LengthIsSamplesOverRate) {
    for (const LengthCase& row : LENGTHS) {
        SCOPED_TRACE(testing::Message() << row.Samples << " samples at " << row.SampleRate);
        const AudioClip clip("Tone", row.SampleRate, std::vector<float>(row.Samples, 0.1f));
        EXPECT_DOUBLE_EQ(row.Seconds, clip.Length());
        EXPECT_EQ(row.Samples, clip.SampleCount());
    }
}

TEST(AudioClip, ABadSampleRateMakesItSilent) {
    Engine::CapturingLogSink log;
    // The 100 samples are dropped and the default rate takes the place of 0, so dividing by the
    // rate stays possible.
    const AudioClip clip("Broken", 0, std::vector<float>(100, 0.5f));
    EXPECT_EQ(0u, clip.SampleCount());
    EXPECT_EQ(AudioClip::DEFAULT_SAMPLE_RATE, clip.SampleRate());
    EXPECT_EQ((std::vector<std::string>{"Audio clip 'Broken': sample rate 0 is out of range; the clip is silent"}),
              log.Messages(Engine::LogLevel::Error));
}

TEST(AudioClip, SamplesOutsideTheRangeAreClampedWithOneReport) {
    Engine::CapturingLogSink log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const AudioClip clip("Loud", 8000, {nan, 2.0f, -3.0f, 0.5f});
    // NaN becomes 0, 2 becomes 1 and -3 becomes -1, while 0.5 is kept. Three samples changed, yet
    // they share one warning.
    EXPECT_EQ((std::vector<float>{0.0f, 1.0f, -1.0f, 0.5f}), clip.Samples());
    EXPECT_EQ((std::vector<std::string>{"Audio clip 'Loud': 3 samples were outside [-1, 1] or not numbers; clamped"}),
              log.Messages(Engine::LogLevel::Warning));
}

struct RenderCase {
    const char* Name;
    std::vector<float> Rendered;
    std::vector<float> Expected;
    // Cutting or padding the rendered samples is silent; a warning is expected just for values
    // that had to be repaired.
    size_t Warnings;
};

// A clip made from a renderer knows its length at once and makes its samples once, when they are first read: cut or
// padded with silence to that length, and repaired as given samples are.
TEST(AudioClip, ARenderedClipMakesItsSamplesOnceWhenFirstRead) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const RenderCase rows[] = {
        {"as long as promised", {0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}, 0},
        {"short", {0.1f}, {0.1f, 0.0f, 0.0f}, 0},
        {"long", {0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, 0.2f, 0.3f}, 0},
        {"out of range", {nan, 2.0f, 0.5f}, {0.0f, 1.0f, 0.5f}, 1},
    };
    for (const RenderCase& row : rows) {
        SCOPED_TRACE(row.Name);
        Engine::CapturingLogSink log;
        int renders = 0;
        const AudioClip clip("Made", 1000, 3, [&] {
            ++renders;
            return row.Rendered;
        });
        // Count and length come from the promise, 3 / 1000 = 0.003 s, so asking for them must not
        // run the renderer.
        EXPECT_EQ(3u, clip.SampleCount());
        EXPECT_DOUBLE_EQ(0.003, clip.Length());
        EXPECT_EQ(0, renders);
        EXPECT_EQ(row.Expected, clip.Samples());
        // The second read has to return the stored samples, which the render count below confirms.
        EXPECT_EQ(row.Expected, clip.Samples());
        EXPECT_EQ(1, renders);
        EXPECT_EQ(row.Warnings, log.Messages(Engine::LogLevel::Warning).size());
    }

    Engine::CapturingLogSink log;
    int renders = 0;
    // A bad rate overrides the promised 3 samples with 0, and the renderer is not run even when
    // the samples are read.
    const AudioClip broken("Broken", 0, 3, [&] {
        ++renders;
        return std::vector<float>(3, 0.5f);
    });
    EXPECT_EQ(0u, broken.SampleCount());
    EXPECT_TRUE(broken.Samples().empty());
    EXPECT_EQ(0, renders);
    EXPECT_EQ(1u, log.Messages(Engine::LogLevel::Error).size());
}

} // namespace
