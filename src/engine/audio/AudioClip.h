#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {

// A named sound: mono PCM samples in [-1, 1] at a sample rate. Immutable once made, and shared
// (std::shared_ptr<const AudioClip>) by the registry, the sources playing it and the mixer's voices, so a clip lives
// as long as anything still plays it.
//
// A clip may be made from a renderer instead of samples: its length is known at once, and its samples are made the
// first time they are read, once, on whichever thread reads them first. Sources read them when they hand the clip to
// an output, so headless, where nothing is heard, they are never made.
class AudioClip {
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 44100;
    static constexpr int MAX_SAMPLE_RATE = 384000;

    using Renderer = std::function<std::vector<float>()>;

    // A sample rate outside 1..MAX_SAMPLE_RATE is reported and the clip made silent; samples that are not numbers
    // become 0 and the rest are clamped to [-1, 1], with one report for the clip.
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    // sampleCount samples from render when first read; the rate is checked at once, the samples as they are made
    // (as above), and render's result is cut or padded with silence to sampleCount.
    AudioClip(std::string name, int sampleRate, size_t sampleCount, Renderer render);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    const std::vector<float>& Samples() const; // renders them first, if they are still to be made
    size_t SampleCount() const { return _sampleCount; }
    double Length() const { return static_cast<double>(_sampleCount) / _sampleRate; } // seconds

private:
    bool CheckRate(); // false (reported, and the clip silent) for a rate out of range
    void Repair(std::vector<float>& samples) const;

    std::string _name;
    int _sampleRate;
    size_t _sampleCount = 0;
    mutable Renderer _render; // dropped once it has run
    mutable std::vector<float> _samples;
    mutable std::once_flag _rendered;
};

} // namespace Engine
