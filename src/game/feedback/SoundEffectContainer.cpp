/*
 * Builds the table from sound key to clip and answers lookups in it. FromAsset takes each entry
 * through Describe and the synthesiser, so one bad entry costs only its own sound.
 */
#include "game/feedback/SoundEffectContainer.h"

#include <optional>
#include <string>

#include "engine/audio/AudioSynthesizer.h"
#include "engine/core/Log.h"

namespace Game::Models {

bool SoundEffectContainer::TryGetValue(std::string_view key, std::shared_ptr<const Engine::AudioClip>& clip) const {
    const std::shared_ptr<const Engine::AudioClip>* found = _soundEffectDictionary.Find(std::string(key));
    // A key stored with a null clip counts as missing, so on true the caller has a clip to play;
    // on false its clip is left untouched.
    if (!found || !*found) {
        return false;
    }
    clip = *found;
    return true;
}

SoundEffectContainer SoundEffectContainer::FromAsset(const SoundEffectAsset& asset) {
    SoundEffectContainer container;
    for (size_t i = 0; i < asset.sounds.size(); ++i) {
        std::string error;
        const std::optional<Engine::SoundDescription> description = asset.Describe(i, error);
        if (!description) {
            Engine::Log::Error(std::string(LEFT_OUT) + error);
            continue;
        }
        // The name is the entry's key, which Describe has already found to be non-empty and not
        // used by an earlier entry.
        container._soundEffectDictionary.Set(description->Name, Engine::AudioSynthesizer::Synthesize(*description));
    }
    return container;
}

SoundEffectContainer SoundEffectContainer::Load(std::string_view path) {
    const std::optional<SoundEffectAsset> asset = SoundEffectAsset::Load(path);
    return asset ? FromAsset(*asset) : SoundEffectContainer();
}

} // namespace Game::Models
