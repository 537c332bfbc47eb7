#pragma once

namespace Game::Entities {

// The template of the pooled sound players: "SoundEffect", handing out SoundEffect under the template id "sfx"
// (assets/Data/Pools/Feedback.json): an audio source and the player, filled by its injector when the pool makes it.
class SoundEffectPrefabs {
public:
    SoundEffectPrefabs() = delete;

    static constexpr const char* SOUND_EFFECT_PREFAB = "SoundEffect";

    // Registers the prefab with its pool item type. Safe to call again.
    static void Register();
};

} // namespace Game::Entities
