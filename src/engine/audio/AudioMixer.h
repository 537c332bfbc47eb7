#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "engine/audio/IAudioOutput.h"

namespace Engine {

// Our software mixer: keeps the voices that sources start and, when pulled, renders them summed at the output rate,
// interleaved over the output's channels (a mono clip plays the same on every channel). Clips of another sample rate
// are resampled linearly. The sum is clamped to [-1, 1].
//
// Thread-safe: sources call the voice operations on the game thread while the front end's audio callback calls Mix on
// the device's thread; one short lock covers both. The front end owns the mixer and hands it to the world's
// AudioSystem; it must close its device (no more Mix calls) before the mixer goes.
class AudioMixer final : public IAudioOutput {
public:
    static constexpr int DEFAULT_OUTPUT_RATE = 48000;
    static constexpr size_t MAX_VOICES = 32; // starting one more drops the oldest

    // A rate outside 1..AudioClip::MAX_SAMPLE_RATE or a channel count outside 1..8 is reported and replaced by the
    // default (48000 Hz, 2 channels).
    explicit AudioMixer(int outputRate = DEFAULT_OUTPUT_RATE, int channels = 2);

    int OutputRate() const { return _outputRate; }
    int Channels() const { return _channels; }
    void SetMasterVolume(float volume); // clamped to [0, 1]
    float MasterVolume() const;

    void StartVoice(AudioVoice voice) override;
    void StopVoice(VoiceId id) override;
    void SetVoicePaused(VoiceId id, bool paused) override;
    void SetVoiceVolume(VoiceId id, float volume) override;

    // Writes frames x Channels() samples to out (overwriting it) and moves every unpaused voice on by that much.
    void Mix(float* out, size_t frames);
    size_t ActiveVoiceCount() const;

private:
    struct Voice {
        AudioVoice Playing;
        double Position = 0; // in the clip's samples
        bool Paused = false;
    };

    bool MixVoice(Voice& voice, float* out, size_t frames, float gain) const; // false once the voice has ended
    Voice* FindVoice(VoiceId id);

    int _outputRate;
    int _channels;
    mutable std::mutex _mutex; // guards everything below
    float _masterVolume = 1;
    std::vector<Voice> _voices; // oldest first
};

} // namespace Engine
