/*
 * Turns a list of described layers into the samples of an audio clip. Synthesize checks the layers
 * at once, drops or trims what cannot be played and fixes the clip's length from the latest layer
 * end. The surviving layers are copied into a render function handed to the clip, so rendering
 * does not need the caller's description. When that function runs, RenderLayer adds each layer
 * into one shared buffer as wave times envelope times gain, and the finished mix is clamped to
 * [-1, 1].
 */
#include "engine/audio/AudioSynthesizer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

namespace {

std::string Format(float value) {
    char text[32];
    // to_chars writes no terminator, so the string is built from the returned end pointer.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

float Clamp01(float value) {
    // std::clamp would let NaN through, since ordered comparisons with it are false.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}
float NonNegative(float value) {
    return value > 0 && std::isfinite(value) ? value : 0.0f;
}

// Small, fast and the same everywhere (xorshift32); never seeded with 0, which it cannot leave.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : _state(seed ? seed : 0x9e3779b9u) {}
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state) / 2147483648.0f - 1.0f; // [-1, 1)
    }

private:
    uint32_t _state;
};

struct Phases {
    float Attack, Decay, Sustain, Release, Duration;
};

// Sustain is a level, not a time, so shrinking leaves it alone. With a duration of 0.1, attack and
// decay of 0.05 each and a release of 0.1, the total is 0.2, shrink is 0.5 and the phases become
// 0.025, 0.025 and 0.05.
Phases FitEnvelope(const SoundEnvelope& envelope, float duration) {
    Phases p{std::max(NonNegative(envelope.Attack), AudioSynthesizer::MIN_RAMP), NonNegative(envelope.Decay),
             Clamp01(envelope.Sustain), std::max(NonNegative(envelope.Release), AudioSynthesizer::MIN_RAMP), duration};
    const float total = p.Attack + p.Decay + p.Release;
    if (total > duration) {
        const float shrink = duration / total;
        p.Attack *= shrink;
        p.Decay *= shrink;
        p.Release *= shrink;
    }
    return p;
}

float EnvelopeAt(const Phases& p, float t) {
    if (t < p.Attack) {
        return t / p.Attack;
    }
    // A zero Decay makes this range empty, so the division by it is not reached. With Sustain 0.5,
    // halfway through the decay gives 1 - 0.5 * 0.5 = 0.75.
    if (t < p.Attack + p.Decay) {
        return 1.0f - (1.0f - p.Sustain) * (t - p.Attack) / p.Decay;
    }
    const float releaseStart = p.Duration - p.Release;
    if (t < releaseStart) {
        return p.Sustain;
    }
    // The release falls from the sustain level; max covers a last sample that rounding puts past
    // the end.
    return std::max(0.0f, p.Sustain * (p.Duration - t) / p.Release);
}

// One cycle of a periodic wave, phase in [0, 1); every wave starts at 0 or (square) is silenced by the attack.
float WaveAt(Waveform wave, float phase) {
    switch (wave) {
    case Waveform::Sine:
        return std::sin(2.0f * std::numbers::pi_v<float> * phase);
    case Waveform::Square:
        return phase < 0.5f ? 1.0f : -1.0f;
    case Waveform::Triangle:
        return phase < 0.25f ? 4.0f * phase : (phase < 0.75f ? 2.0f - 4.0f * phase : 4.0f * phase - 4.0f);
    case Waveform::Saw:
        return phase < 0.5f ? 2.0f * phase : 2.0f * phase - 2.0f;
    case Waveform::Noise:
        break;
    }
    return 0;
}

void RenderLayer(const SoundLayer& layer, float duration, int sampleRate, float gain, std::vector<float>& out) {
    const Phases phases = FitEnvelope(layer.Envelope, duration);
    const size_t first = static_cast<size_t>(std::lround(layer.Start * sampleRate));
    const size_t count = static_cast<size_t>(std::lround(duration * sampleRate));
    const float startFrequency = layer.Frequency;
    const float endFrequency = layer.EndFrequency > 0 ? layer.EndFrequency : layer.Frequency;
    // A power curve needs two positive ends: 200 to 800 Hz passes 400 halfway. A start of 0 falls
    // back to a straight line, so 0 to 100 Hz passes 50.
    const bool exponential = startFrequency > 0 && endFrequency > 0;
    NoiseSource noise(layer.Seed);
    float noiseValue = noise.Next();
    double phase = 0;
    // Start and duration are rounded separately, so their sum can pass the buffer's end by a
    // sample.
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        const float progress = t / duration;
        const float frequency = exponential ? startFrequency * std::pow(endFrequency / startFrequency, progress)
                                            : startFrequency + (endFrequency - startFrequency) * progress;
        float value;
        if (layer.Wave == Waveform::Noise) {
            value = noiseValue;
        } else {
            value = WaveAt(layer.Wave, static_cast<float>(phase));
        }
        // Phase is accumulated rather than computed from t, so the wave stays continuous while the
        // frequency glides.
        phase += static_cast<double>(frequency) / sampleRate;
        if (phase >= 1.0) {
            // floor drops several whole cycles at once when the frequency exceeds the sample rate.
            // For noise, the wrap draws the next value: 4000 Hz at 16000 samples a second holds
            // each for 4 samples.
            phase -= std::floor(phase);
            noiseValue = noise.Next();
        } else if (layer.Wave == Waveform::Noise && frequency <= 0) {
            noiseValue = noise.Next();
        }
        out[first + i] += value * EnvelopeAt(phases, t) * gain;
    }
}

} // namespace

std::shared_ptr<const AudioClip> AudioSynthesizer::Synthesize(const SoundDescription& description) {
    const std::string where = "Sound '" + description.Name + "'";
    int sampleRate = description.SampleRate;
    if (sampleRate < 8000 || sampleRate > AudioClip::MAX_SAMPLE_RATE) {
        Log::Warning(where + ": sample rate " + std::to_string(sampleRate) + " is out of range; using " +
                     std::to_string(AudioClip::DEFAULT_SAMPLE_RATE));
        sampleRate = AudioClip::DEFAULT_SAMPLE_RATE;
    }
    if (description.Layers.empty()) {
        Log::Warning(where + " has no layers; the clip is empty");
    }

    // The layers as they will be rendered: checked and reported now, rendered when the clip's samples are first read.
    struct Planned {
        SoundLayer Layer; // its start within [0, MAX_SECONDS]
        float Duration;
    };
    std::vector<Planned> planned;
    float clipSeconds = 0;
    for (size_t i = 0; i < description.Layers.size(); ++i) {
        const SoundLayer& layer = description.Layers[i];
        const std::string which = where + ", layer " + std::to_string(i + 1);
        // Written as a negated comparison so that NaN fails it too.
        if (!(layer.Duration > 0) || !std::isfinite(layer.Duration)) {
            Log::Warning(which + ": duration " + Format(layer.Duration) + " is not positive; left out");
            continue;
        }
        if (!(layer.Frequency >= 0) || !std::isfinite(layer.Frequency) || !(layer.EndFrequency >= 0) ||
            !std::isfinite(layer.EndFrequency)) {
            Log::Warning(which + ": frequencies " + Format(layer.Frequency) + " to " + Format(layer.EndFrequency) +
                         " are not both non-negative; left out");
            continue;
        }
        const float start = std::min(NonNegative(layer.Start), MAX_SECONDS);
        float duration = layer.Duration;
        // A layer starting at 9.5 s and lasting 2 s is cut to 0.5 s; one starting at the limit has
        // nothing left and is skipped.
        if (start + duration > MAX_SECONDS) {
            Log::Warning(which + ": ends after " + Format(start + duration) + " s; cut at " + Format(MAX_SECONDS));
            duration = MAX_SECONDS - start;
            if (!(duration > 0)) {
                continue;
            }
        }
        planned.push_back({layer, duration});
        // RenderLayer converts the start to an unsigned index, so the checked value must replace
        // the copied one.
        planned.back().Layer.Start = start;
        clipSeconds = std::max(clipSeconds, start + duration);
    }

    const size_t count = static_cast<size_t>(std::lround(clipSeconds * sampleRate));
    const float master = Clamp01(description.Volume);
    auto render = [planned = std::move(planned), count, sampleRate, master] {
        std::vector<float> samples(count, 0.0f);
        for (const Planned& entry : planned) {
            RenderLayer(entry.Layer, entry.Duration, sampleRate, Clamp01(entry.Layer.Volume) * master, samples);
        }
        // Clamping waits for the full sum, so layers of opposite sign can cancel first; two at 0.8
        // add to 1.6 and end at 1.
        for (float& sample : samples) {
            sample = std::clamp(sample, -1.0f, 1.0f);
        }
        return samples;
    };
    return std::make_shared<const AudioClip>(description.Name, sampleRate, count, std::move(render));
}

} // namespace Engine
