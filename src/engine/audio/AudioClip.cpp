#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _samples(std::move(samples)) {
    if (sampleRate < 1 || sampleRate > MAX_SAMPLE_RATE) {
        Log::Error("Audio clip '" + _name + "': sample rate " + std::to_string(sampleRate) +
                   " is out of range; the clip is silent");
        _sampleRate = DEFAULT_SAMPLE_RATE;
        _samples.clear();
        return;
    }
    size_t repaired = 0;
    for (float& sample : _samples) {
        if (!(sample >= -1.0f && sample <= 1.0f)) {
            sample = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
            ++repaired;
        }
    }
    if (repaired > 0) {
        Log::Warning("Audio clip '" + _name + "': " + std::to_string(repaired) +
                     " samples were outside [-1, 1] or not numbers; clamped");
    }
}

} // namespace Engine
