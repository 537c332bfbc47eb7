/*
 * Makes a clip from finished samples or from a renderer, and brings both to the same form: a
 * usable rate and samples within [-1, 1]. The constructors settle rate and length at once; with a
 * renderer, Samples does the remaining work on its first call.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _samples(std::move(samples)) {
    if (!CheckRate()) {
        // _sampleCount is still 0 at this point, so the clip also reports a length of 0.
        _samples.clear();
        return;
    }
    Repair(_samples);
    _sampleCount = _samples.size();
}

AudioClip::AudioClip(std::string name, int sampleRate, size_t sampleCount, Renderer render)
    : _name(std::move(name)), _sampleRate(sampleRate) {
    if (!CheckRate() || !render) {
        return;
    }
    _sampleCount = sampleCount;
    _render = std::move(render);
}

bool AudioClip::CheckRate() {
    if (_sampleRate >= 1 && _sampleRate <= MAX_SAMPLE_RATE) {
        return true;
    }
    Log::Error("Audio clip '" + _name + "': sample rate " + std::to_string(_sampleRate) +
               " is out of range; the clip is silent");
    // Length divides by the rate, so even a silent clip needs one above 0.
    _sampleRate = DEFAULT_SAMPLE_RATE;
    return false;
}

void AudioClip::Repair(std::vector<float>& samples) const {
    size_t repaired = 0;
    for (float& sample : samples) {
        // Written as a negated range test because every comparison with NaN is false, which brings
        // NaN in here as well. 1.5 becomes 1, -3 becomes -1 and NaN becomes 0.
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

const std::vector<float>& AudioClip::Samples() const {
    std::call_once(_rendered, [this] {
        if (!_render) {
            return; // made with its samples
        }
        std::vector<float> samples = std::exchange(_render, {})();
        // Keeps the promise SampleCount made earlier: with a count of 100, a render of 80 samples
        // gains 20 zeros.
        samples.resize(_sampleCount, 0.0f);
        Repair(samples);
        _samples = std::move(samples);
    });
    return _samples;
}

} // namespace Engine
