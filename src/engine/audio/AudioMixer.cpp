/*
 * Keeps a list of voices, each with a fractional position in its own clip, and adds them into the
 * output buffer when Mix is called. The voice operations change the list under the mutex that Mix
 * also holds, so a change falls between two buffers and not inside one. Voices leave the list when
 * stopped, when they end in MixVoice, or when a newer one needs the place.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

namespace {
float ClampVolume(float volume) {
    // NaN is caught first because clamp would pass it through, and one such gain would spoil the
    // whole sum.
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}
} // namespace

AudioMixer::AudioMixer(int outputRate, int channels) : _outputRate(outputRate), _channels(channels) {
    if (outputRate < 1 || outputRate > AudioClip::MAX_SAMPLE_RATE) {
        Log::Error("Audio mixer: output rate " + std::to_string(outputRate) + " is out of range; using " +
                   std::to_string(DEFAULT_OUTPUT_RATE));
        _outputRate = DEFAULT_OUTPUT_RATE;
    }
    if (channels < 1 || channels > 8) {
        Log::Error("Audio mixer: " + std::to_string(channels) + " channels is out of range; using 2");
        _channels = 2;
    }
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(_mutex);
    _masterVolume = ClampVolume(volume);
}

float AudioMixer::MasterVolume() const {
    std::lock_guard lock(_mutex);
    return _masterVolume;
}

void AudioMixer::StartVoice(AudioVoice voice) {
    // Turning empty clips away also keeps a looping voice from wrapping by a length of 0 in
    // MixVoice.
    if (!voice.Clip || voice.Clip->SampleCount() == 0) {
        return; // nothing to hear
    }
    Voice entry;
    // Seconds become clip samples: 0.5 s into a 44100 Hz clip is position 22050. This has to be
    // read before the voice is moved into the entry.
    entry.Position = std::max(0.0, voice.StartSeconds) * voice.Clip->SampleRate();
    voice.Volume = ClampVolume(voice.Volume);
    entry.Playing = std::move(voice);
    std::lock_guard lock(_mutex);
    if (_voices.size() >= MAX_VOICES) {
        _voices.erase(_voices.begin());
    }
    _voices.push_back(std::move(entry));
}

// The caller must hold the mutex, and the pointer is good only until the list next changes. An id
// whose voice has ended gives null, which the setters ignore.
AudioMixer::Voice* AudioMixer::FindVoice(VoiceId id) {
    for (Voice& voice : _voices) {
        if (voice.Playing.Id == id) {
            return &voice;
        }
    }
    return nullptr;
}

void AudioMixer::StopVoice(VoiceId id) {
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [id](const Voice& voice) { return voice.Playing.Id == id; });
}

void AudioMixer::SetVoicePaused(VoiceId id, bool paused) {
    std::lock_guard lock(_mutex);
    if (Voice* voice = FindVoice(id)) {
        voice->Paused = paused;
    }
}

void AudioMixer::SetVoiceVolume(VoiceId id, float volume) {
    std::lock_guard lock(_mutex);
    if (Voice* voice = FindVoice(id)) {
        voice->Playing.Volume = ClampVolume(volume);
    }
}

size_t AudioMixer::ActiveVoiceCount() const {
    std::lock_guard lock(_mutex);
    return _voices.size();
}

void AudioMixer::Mix(float* out, size_t frames) {
    const size_t count = frames * static_cast<size_t>(_channels);
    std::fill(out, out + count, 0.0f);
    std::lock_guard lock(_mutex);
    // A paused voice is kept without being mixed, so its position stays put. The others are mixed
    // here, and those that report their end are removed in the same pass.
    std::erase_if(_voices, [&](Voice& voice) {
        return !voice.Paused && !MixVoice(voice, out, frames, voice.Playing.Volume * _masterVolume);
    });
    // Clamped only after all voices are in: 0.8 + 0.8 - 0.7 gives 0.9, while clamping after each
    // voice would give 0.3.
    for (size_t i = 0; i < count; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

bool AudioMixer::MixVoice(Voice& voice, float* out, size_t frames, float gain) const {
    const std::vector<float>& samples = voice.Playing.Clip->Samples();
    const double length = static_cast<double>(samples.size());
    // Clip samples per output frame: a 24000 Hz clip at 48000 Hz moves 0.5 a frame, so every
    // second value is interpolated.
    const double step = static_cast<double>(voice.Playing.Clip->SampleRate()) / _outputRate;
    const bool loop = voice.Playing.Loop;
    double position = voice.Position;
    for (size_t frame = 0; frame < frames; ++frame) {
        if (position >= length) {
            if (!loop) {
                return false;
            }
            // Keeps the overshoot so the loop stays in time: position 100.5 in a clip of 100
            // samples goes on at 0.5.
            position = std::fmod(position, length);
        }
        const size_t index = static_cast<size_t>(position);
        const float fraction = static_cast<float>(position - static_cast<double>(index));
        // The last sample has no successor, so it blends towards the first one in a loop and
        // towards silence otherwise.
        const float next = index + 1 < samples.size() ? samples[index + 1] : (loop ? samples[0] : 0.0f);
        const float value = (samples[index] + (next - samples[index]) * fraction) * gain;
        float* slot = out + frame * static_cast<size_t>(_channels);
        for (int channel = 0; channel < _channels; ++channel) {
            slot[channel] += value;
        }
        position += step;
    }
    voice.Position = position;
    // A clip that runs out exactly with the buffer is dropped now, not at the next call.
    return loop || position < length;
}

} // namespace Engine
