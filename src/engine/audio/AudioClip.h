#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Engine {

// A named sound: mono PCM samples in [-1, 1] at a sample rate. Immutable once made, and shared
// (std::shared_ptr<const AudioClip>) by the registry, the sources playing it and the mixer's voices, so a clip lives
// as long as anything still plays it.
class AudioClip {
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 44100;
    static constexpr int MAX_SAMPLE_RATE = 384000;

    // A sample rate outside 1..MAX_SAMPLE_RATE is reported and the clip made silent; samples that are not numbers
    // become 0 and the rest are clamped to [-1, 1], with one report for the clip.
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    const std::vector<float>& Samples() const { return _samples; }
    size_t SampleCount() const { return _samples.size(); }
    double Length() const { return static_cast<double>(_samples.size()) / _sampleRate; } // seconds

private:
    std::string _name;
    int _sampleRate;
    std::vector<float> _samples;
};

} // namespace Engine
