#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/audio/AudioSynthesizer.h"
#include "util/json/JsonFields.h"

namespace Game::Models {

// One voice of a described sound (see Engine::SoundLayer for what each value does). Times in seconds, frequencies
// in Hz; "wave" is one of WAVE_NAMES.
struct SoundLayerData {
    std::string wave = "sine";
    float frequency = 440;
    float endFrequency = 0; // 0 keeps the pitch
    float start = 0;
    float duration = 0.2f;
    float volume = 1;
    float attack = 0.005f;
    float decay = 0;
    float sustain = 1;
    float release = 0.05f;
    int32_t seed = 1; // noise only: which random sequence

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("wave", &SoundLayerData::wave),
                          Field("frequency", &SoundLayerData::frequency),
                          Field("endFrequency", &SoundLayerData::endFrequency),
                          Field("start", &SoundLayerData::start),
                          Field("duration", &SoundLayerData::duration),
                          Field("volume", &SoundLayerData::volume),
                          Field("attack", &SoundLayerData::attack),
                          Field("decay", &SoundLayerData::decay),
                          Field("sustain", &SoundLayerData::sustain),
                          Field("release", &SoundLayerData::release),
                          Field("seed", &SoundLayerData::seed)};
    }
};

// One sound of the asset: the key it is played under and its layers, mixed and scaled by volume.
struct SoundData {
    std::string key;
    int32_t sampleRate = 44100;
    float volume = 1;
    std::vector<SoundLayerData> layers;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("key", &SoundData::key), Field("sampleRate", &SoundData::sampleRate),
                          Field("volume", &SoundData::volume), Field("layers", &SoundData::layers)};
    }
};

// The sound asset (Data/Sounds/SoundEffects.json): short descriptions the game turns into clips when it starts, so
// it ships no recorded sound.
//     { "sounds": [ { "key": "merge", "volume": 0.8,
//                     "layers": [ { "wave": "triangle", "frequency": 523, "endFrequency": 1046, "duration": 0.2,
//                                   "attack": 0.005, "decay": 0.08, "sustain": 0.4, "release": 0.1 } ] } ] }
struct SoundEffectAsset {
    static constexpr std::string_view ASSET_PATH = "Data/Sounds/SoundEffects.json";
    static constexpr std::string_view WAVE_NAMES[] = {"sine", "square", "triangle", "saw", "noise"};

    std::vector<SoundData> sounds;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("sounds", &SoundEffectAsset::sounds)};
    }

    // The synthesiser's description of sounds[index], or none with the reason in error: a sound without a key or
    // without layers, a key an earlier sound has, a wave that is not one of WAVE_NAMES, a negative seed. The reason
    // names the sound by place and key ("sounds[2] (key \"merge\"): layers[0] has the wave \"sawtooth\"; ...").
    // Values the synthesiser can mend (durations, volumes, envelopes) are left to it, which reports them by key.
    std::optional<Engine::SoundDescription> Describe(size_t index, std::string& error) const;

    // Registers the loader of .json sound assets with Resources (replacing any); Load does it too.
    static void RegisterLoader();
    // The asset under the Resources root; none when the file is missing or is not JSON of this shape, which
    // Resources reports once with the file's path and the reason.
    static std::optional<SoundEffectAsset> Load(std::string_view path = ASSET_PATH);
};

} // namespace Game::Models
