#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "game/feedback/SoundEffectAsset.h"
#include "util/SerializableDictionary.h"

namespace Game::Models {

// Sound key to clip.
class SoundEffectDictionary
    : public Nobbin::Utilities::SerializableDictionary<std::string, std::shared_ptr<const Engine::AudioClip>> {};

// The game's sound effects under their keys (SoundKeys). Built once at start-up from the sound asset, whose short
// descriptions are synthesised into clips there, and registered in the dependency container by the game scene's
// installer, which keeps it for the life of the process. A key it lacks is a silent event, not an error.
class SoundEffectContainer {
public:
    static constexpr std::string_view LEFT_OUT = "SoundEffectContainer: a sound of the asset is left out: ";

    SoundEffectContainer() = default;

    // The clip under the key; false when there is none.
    bool TryGetValue(std::string_view key, std::shared_ptr<const Engine::AudioClip>& clip) const;

    SoundEffectDictionary& soundEffectDictionary() { return _soundEffectDictionary; }
    const SoundEffectDictionary& soundEffectDictionary() const { return _soundEffectDictionary; }

    // Every sound of the asset that can be described, synthesised and put under its key. A sound that cannot is
    // reported as an error (LEFT_OUT + the asset's reason) and left out; the others are kept.
    static SoundEffectContainer FromAsset(const SoundEffectAsset& asset);
    // FromAsset of the asset file; an empty container (a silent game) when the file is missing or broken, which the
    // asset loader has reported with its path.
    static SoundEffectContainer Load(std::string_view path = SoundEffectAsset::ASSET_PATH);

private:
    SoundEffectDictionary _soundEffectDictionary;
};

} // namespace Game::Models
