/*
 * Maps text keys to shared clips, refusing null ones on the way in, so a null result from Find can
 * only mean that the key is absent.
 */
#include "engine/audio/AudioClipRegistry.h"

#include <utility>

#include "engine/core/Log.h"

namespace Engine {

void AudioClipRegistry::Add(std::shared_ptr<const AudioClip> clip) {
    if (!clip) {
        Log::Warning("Audio clip registry: no clip given; nothing added");
        return;
    }
    // Copied out first: the order in which call arguments are evaluated is not fixed, so the clip
    // could be moved from before its name was read.
    std::string key = clip->Name();
    Add(std::move(key), std::move(clip));
}

void AudioClipRegistry::Add(std::string key, std::shared_ptr<const AudioClip> clip) {
    if (!clip) {
        Log::Warning("Audio clip registry: no clip given for key '" + key + "'; nothing added");
        return;
    }
    // Replacing a clip drops only the registry's share; a source still playing the old one keeps
    // it alive.
    _clips.insert_or_assign(std::move(key), std::move(clip));
}

std::shared_ptr<const AudioClip> AudioClipRegistry::Find(std::string_view key) const {
    const auto it = _clips.find(key);
    return it == _clips.end() ? nullptr : it->second;
}

std::vector<std::string> AudioClipRegistry::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_clips.size());
    for (const auto& [key, clip] : _clips) {
        keys.push_back(key);
    }
    return keys;
}

} // namespace Engine
