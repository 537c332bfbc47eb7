/*
 * Checks the synthesizer that turns a description made of layers into an audio clip. The tests
 * build a description, often with one layer, and measure the resulting samples by count, peak and
 * sign changes rather than comparing them with stored audio. Broken descriptions must still give a
 * clip, along with one warning that names the problem.
 */
#include "engine/audio/AudioSynthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using Engine::AudioSynthesizer;
using Engine::SoundDescription;
using Engine::SoundLayer;
using Engine::Waveform;

// An endFrequency of 0 stands for no sweep: the crossing test below uses it and expects a steady
// 440 Hz.
SoundDescription OneLayer(Waveform wave, float frequency, float duration, float endFrequency = 0) {
    SoundLayer layer;
    layer.Wave = wave;
    layer.Frequency = frequency;
    layer.EndFrequency = endFrequency;
    layer.Duration = duration;
    return {"Test", 44100, 1, {layer}};
}

// Sign changes between neighbouring samples in [begin, end).
int ZeroCrossings(const std::vector<float>& samples, size_t begin, size_t end) {
    int crossings = 0;
    for (size_t i = begin + 1; i < end; ++i) {
        // Zero counts as non-negative, so a silent stretch adds nothing. Starting at begin + 1
        // keeps the comparison inside the range, which means a change exactly between two adjacent
        // ranges is counted in neither.
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    }
    return crossings;
}

// The largest absolute value, or 0 when there are no samples.
float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

struct LengthCase {
    const char* What;
    int SampleRate;
    std::vector<std::pair<float, float>> Layers; // start, duration
    size_t Samples;
};

TEST(AudioSynthesizer, TheClipLastsUntilItsLastLayerEnds) {
    // The length is the latest start + duration times the rate. In the second row the layers end
    // at 0.3 s and 0.1 s, so the clip has 0.3 * 44100 = 13230 samples, whichever layer is listed
    // first.
    const LengthCase rows[] = {
        {"one layer", 44100, {{0, 0.2f}}, 8820},
        {"a late layer", 44100, {{0.1f, 0.2f}, {0, 0.1f}}, 13230},
        {"another rate", 22050, {{0, 0.5f}}, 11025},
    };
    for (const LengthCase& row : rows) {
        SCOPED_TRACE(row.What);
        SoundDescription description{"Test", row.SampleRate, 1, {}};
        for (auto [start, duration] : row.Layers) {
            SoundLayer layer;
            layer.Start = start;
            layer.Duration = duration;
            description.Layers.push_back(layer);
        }
        const auto clip = AudioSynthesizer::Synthesize(description);
        EXPECT_EQ(row.Samples, clip->SampleCount());
        EXPECT_EQ(row.SampleRate, clip->SampleRate());
        EXPECT_EQ("Test", clip->Name());
    }
}

TEST(AudioSynthesizer, TheSameDescriptionGivesTheSameSamples) {
    SoundDescription description = OneLayer(Waveform::Noise, 3000, 0.1f);
    SoundLayer tone;
    tone.Wave = Waveform::Triangle;
    tone.Frequency = 300;
    tone.EndFrequency = 90;
    tone.Duration = 0.15f;
    description.Layers.push_back(tone);

    // Both calls must give identical samples, noise included, so no random state may carry over
    // from one call to the next.
    const auto first = AudioSynthesizer::Synthesize(description);
    const auto second = AudioSynthesizer::Synthesize(description);
    EXPECT_EQ(first->Samples(), second->Samples());

    // Layer 0 is the noise; a new seed must change its samples while the rest of the description
    // stays the same.
    description.Layers[0].Seed = 7;
    EXPECT_NE(first->Samples(), AudioSynthesizer::Synthesize(description)->Samples());
}

constexpr Waveform WAVES[] = {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise};

TEST(AudioSynthesizer, EveryWaveStartsAndEndsInSilence) {
    for (Waveform wave : WAVES) {
        SCOPED_TRACE(static_cast<int>(wave));
        SoundDescription description = OneLayer(wave, 440, 0.25f);
        // With attack and release set to 0, a square wave would jump straight to full level, so a
        // minimum ramp has to bring the first and last samples close to zero.
        description.Layers[0].Envelope.Attack = 0; // the shortest ramp still keeps the click away
        description.Layers[0].Envelope.Release = 0;
        const auto clip = AudioSynthesizer::Synthesize(description);
        const std::vector<float>& samples = clip->Samples();
        ASSERT_FALSE(samples.empty());
        EXPECT_LT(std::abs(samples.front()), 0.01f);
        EXPECT_LT(std::abs(samples.back()), 0.02f);
        // Without this check an entirely silent clip would pass the two above.
        EXPECT_GT(Peak(samples), 0.5f); // and it is audible in between
    }
}

TEST(AudioSynthesizer, PeriodicWavesCrossZeroTwicePerCycle) {
    for (Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw}) {
        SCOPED_TRACE(static_cast<int>(wave));
        const auto clip = AudioSynthesizer::Synthesize(OneLayer(wave, 440, 1));
        // 440 cycles with two sign changes each make 880. The tolerance of 2 leaves room for the
        // clip's edges.
        EXPECT_NEAR(880, ZeroCrossings(clip->Samples(), 0, clip->SampleCount()), 2);
    }
}

TEST(AudioSynthesizer, ASweepGlidesFromTheStartPitchToTheEndPitch) {
    // 200 Hz to 800 Hz in one second, exponentially: 144 cycles in the first half, 289 in the second.
    const auto up = AudioSynthesizer::Synthesize(OneLayer(Waveform::Sine, 200, 1, 800));
    const size_t half = up->SampleCount() / 2;
    // Sign changes are twice the cycles: about 144.3 cycles give 289 here, and about 288.5 give
    // 577 in the second half.
    EXPECT_NEAR(289, ZeroCrossings(up->Samples(), 0, half), 3);
    EXPECT_NEAR(577, ZeroCrossings(up->Samples(), half, up->SampleCount()), 3);

    const auto down = AudioSynthesizer::Synthesize(OneLayer(Waveform::Sine, 800, 1, 200));
    // Both sweeps last one second at the same rate, so half, taken from the upward one, splits
    // this clip evenly too.
    EXPECT_GT(ZeroCrossings(down->Samples(), 0, half), ZeroCrossings(down->Samples(), half, down->SampleCount()));
}

TEST(AudioSynthesizer, VolumesScaleTheSoundAndTheMixIsClamped) {
    SoundDescription quiet = OneLayer(Waveform::Sine, 440, 0.25f);
    quiet.Volume = 0.5f;
    EXPECT_NEAR(0.5f, Peak(AudioSynthesizer::Synthesize(quiet)->Samples()), 0.01f);

    SoundDescription loud = OneLayer(Waveform::Square, 440, 0.25f);
    loud.Layers.push_back(loud.Layers[0]);
    // Two identical square layers add up in phase to more than full level, so the peak must be
    // exactly the limit of 1.
    EXPECT_EQ(1.0f, Peak(AudioSynthesizer::Synthesize(loud)->Samples()));
}

struct BrokenCase {
    const char* What;
    // A plain function pointer is enough because the lambdas in the rows capture nothing. It
    // damages one part of a valid description, so a row provokes a single warning.
    void (*Break)(SoundDescription&);
    const char* Message;
    size_t Samples;
};

TEST(AudioSynthesizer, ReportsBrokenDescriptionsAndStillMakesAClip) {
    // Messages number layers from 1, so Layers[0] is "layer 1". A bad rate is replaced and the 0.1
    // s clip keeps 4410 samples, while a bad layer is left out and the clip ends up empty, without
    // an additional warning about having no layers.
    const BrokenCase rows[] = {
        {"sample rate", [](SoundDescription& d) { d.SampleRate = 0; },
         "Sound 'Bad': sample rate 0 is out of range; using 44100", 4410},
        {"duration", [](SoundDescription& d) { d.Layers[0].Duration = 0; },
         "Sound 'Bad', layer 1: duration 0 is not positive; left out", 0},
        {"frequency", [](SoundDescription& d) { d.Layers[0].Frequency = -5; },
         "Sound 'Bad', layer 1: frequencies -5 to 0 are not both non-negative; left out", 0},
        {"too long",
         [](SoundDescription& d) {
             // 9 + 2 = 11 s goes past the limit of 10 s, which leaves 10 * 44100 = 441000 samples.
             d.Layers[0].Start = 9;
             d.Layers[0].Duration = 2;
         },
         "Sound 'Bad', layer 1: ends after 11 s; cut at 10", 441000},
        {"no layers", [](SoundDescription& d) { d.Layers.clear(); }, "Sound 'Bad' has no layers; the clip is empty", 0},
    };
    for (const BrokenCase& row : rows) {
        SCOPED_TRACE(row.What);
        SoundDescription description = OneLayer(Waveform::Sine, 440, 0.1f);
        description.Name = "Bad";
        row.Break(description);
        Engine::CapturingLogSink log;
        const auto clip = AudioSynthesizer::Synthesize(description);
        EXPECT_EQ((std::vector<std::string>{row.Message}), log.Messages(Engine::LogLevel::Warning));
        EXPECT_EQ(row.Samples, clip->SampleCount());
    }
}

} // namespace
