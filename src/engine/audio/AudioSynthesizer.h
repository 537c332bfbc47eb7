#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// Loudness over a layer's life, in seconds and a sustain level in [0, 1]: up from silence over Attack, down to Sustain
// over Decay, held, then down to silence over the last Release seconds. Attack and release last at least
// AudioSynthesizer::MIN_RAMP so no layer starts or ends with a click; when the phases do not fit in the layer they are
// shortened in proportion.
struct SoundEnvelope {
    float Attack = 0.005f;
    float Decay = 0;
    float Sustain = 1;
    float Release = 0.05f;
};

// One voice of a synthesised sound. The pitch glides from Frequency to EndFrequency over the layer (exponentially, so
// the glide sounds even); EndFrequency 0 keeps the pitch. For noise, the frequency is how often a new random value is
// drawn (low values rumble, 0 draws one every sample), and Seed picks the sequence.
struct SoundLayer {
    Waveform Wave = Waveform::Sine;
    float Frequency = 440;  // Hz
    float EndFrequency = 0; // Hz
    float Start = 0;        // seconds from the start of the clip
    float Duration = 0.2f;  // seconds
    float Volume = 1;       // 0 to 1
    SoundEnvelope Envelope;
    uint32_t Seed = 1;
};

// A short sound described by its layers, mixed together and scaled by Volume.
struct SoundDescription {
    std::string Name;
    int SampleRate = AudioClip::DEFAULT_SAMPLE_RATE;
    float Volume = 1;
    std::vector<SoundLayer> Layers;
};

// Makes clips from descriptions; the same description always gives the same samples, on every machine that rounds
// floats the same way. The clip lasts until its last layer ends. The description is checked (and reported) at once;
// the samples are rendered when first read, so a clip no one hears costs no synthesis. Broken descriptions are reported
// by name and made sound anyway: a bad sample rate becomes the default, a layer without a positive duration or with a
// bad frequency is left out, volumes and envelope values are clamped, and nothing lasts longer than MAX_SECONDS.
class AudioSynthesizer {
public:
    static constexpr float MIN_RAMP = 0.002f;   // seconds
    static constexpr float MAX_SECONDS = 10.0f; // a clip's longest

    static std::shared_ptr<const AudioClip> Synthesize(const SoundDescription& description);
};

} // namespace Engine
