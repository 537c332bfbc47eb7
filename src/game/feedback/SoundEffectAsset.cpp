/*
 * Turns the JSON sound asset into input for the synthesiser. Load registers the JSON reader with
 * Resources and fetches the asset through it; Describe then checks one entry at a time and copies
 * its layers into an Engine::SoundDescription. The first check that fails ends that entry, with
 * the reason in error, and the wave names serve both the lookup and the text of that reason.
 */
#include "game/feedback/SoundEffectAsset.h"

#include <utility>

#include "engine/resources/Resources.h"
#include "util/json/Json.h"

namespace Game::Models {

namespace {

// Pairs names and waveforms by position: "triangle" is at index 2 of WAVE_NAMES and gives
// WAVES[2], Triangle. Both lists must keep the same order; the assertion below only checks that
// their lengths match.
std::optional<Engine::Waveform> WaveNamed(std::string_view name) {
    constexpr Engine::Waveform WAVES[] = {Engine::Waveform::Sine, Engine::Waveform::Square, Engine::Waveform::Triangle,
                                          Engine::Waveform::Saw, Engine::Waveform::Noise};
    static_assert(std::size(WAVES) == std::size(SoundEffectAsset::WAVE_NAMES));
    for (size_t i = 0; i < std::size(WAVES); ++i) {
        if (SoundEffectAsset::WAVE_NAMES[i] == name) {
            return WAVES[i];
        }
    }
    return std::nullopt;
}

// Joins the names for an error message, with " or " before the last one: "sine, square, triangle,
// saw or noise".
std::string WaveList() {
    std::string list;
    for (size_t i = 0; i < std::size(SoundEffectAsset::WAVE_NAMES); ++i) {
        list += i == 0 ? "" : (i + 1 == std::size(SoundEffectAsset::WAVE_NAMES) ? " or " : ", ");
        list += SoundEffectAsset::WAVE_NAMES[i];
    }
    return list;
}

std::optional<SoundEffectAsset> ReadSoundAsset(std::string_view text, std::string& error) {
    SoundEffectAsset asset;
    if (!Nobbin::Utilities::Json::TryRead(text, asset, error)) {
        return std::nullopt;
    }
    return asset;
}

} // namespace

std::optional<Engine::SoundDescription> SoundEffectAsset::Describe(size_t index, std::string& error) const {
    if (index >= sounds.size()) {
        error = "sounds[" + std::to_string(index) + "] does not exist";
        return std::nullopt;
    }
    const SoundData& sound = sounds[index];
    const std::string where = "sounds[" + std::to_string(index) + "] (key \"" + sound.key + "\")";
    // Tested before the duplicate search, so two sounds without a key are each reported as keyless
    // and not as sharing one.
    if (sound.key.empty()) {
        error = where + " has no key";
        return std::nullopt;
    }
    // Only earlier entries are compared, so the first holder of a key keeps it: if sounds[0] and
    // sounds[2] are both "merge", 0 passes and 2 is refused. An earlier entry claims its key even
    // when it fails a check itself.
    for (size_t earlier = 0; earlier < index; ++earlier) {
        if (sounds[earlier].key == sound.key) {
            error = where + " has the key of sounds[" + std::to_string(earlier) + "]";
            return std::nullopt;
        }
    }
    if (sound.layers.empty()) {
        error = where + " has no layers";
        return std::nullopt;
    }

    Engine::SoundDescription description;
    description.Name = sound.key;
    description.SampleRate = sound.sampleRate;
    description.Volume = sound.volume;
    for (size_t i = 0; i < sound.layers.size(); ++i) {
        const SoundLayerData& data = sound.layers[i];
        const std::string layer = where + ": layers[" + std::to_string(i) + "]";
        const std::optional<Engine::Waveform> wave = WaveNamed(data.wave);
        if (!wave) {
            error = layer + " has the wave \"" + data.wave + "\"; it must be " + WaveList();
            return std::nullopt;
        }
        // Refused before the cast to unsigned below, which would turn -1 into 4294967295.
        if (data.seed < 0) {
            error = layer + " has the seed " + std::to_string(data.seed) + "; it must be 0 or more";
            return std::nullopt;
        }
        Engine::SoundLayer voice;
        voice.Wave = *wave;
        voice.Frequency = data.frequency;
        voice.EndFrequency = data.endFrequency;
        voice.Start = data.start;
        voice.Duration = data.duration;
        voice.Volume = data.volume;
        voice.Envelope = Engine::SoundEnvelope{data.attack, data.decay, data.sustain, data.release};
        voice.Seed = static_cast<uint32_t>(data.seed);
        description.Layers.push_back(voice);
    }
    return description;
}

void SoundEffectAsset::RegisterLoader() {
    Engine::Resources::RegisterLoader<SoundEffectAsset>(&ReadSoundAsset, ".json");
}

std::optional<SoundEffectAsset> SoundEffectAsset::Load(std::string_view path) {
    // The loader has to be registered before Resources is asked for the type, so callers need no
    // set-up step of their own.
    RegisterLoader();
    return Engine::Resources::Load<SoundEffectAsset>(path);
}

} // namespace Game::Models
