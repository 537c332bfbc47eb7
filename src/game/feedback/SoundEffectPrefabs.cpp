/*
 * Registers how a sound player object is put together and which pooled type it hands out.
 */
#include "game/feedback/SoundEffectPrefabs.h"

#include "core/di/AutoInjector.h"
#include "core/pool/PoolTemplates.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Prefabs.h"
#include "game/feedback/SoundEffect.h"

namespace Game::Entities {

void SoundEffectPrefabs::Register() {
    Engine::Prefabs::Register(SOUND_EFFECT_PREFAB, [](Engine::GameObject& root) {
        root.AddComponent<DependencyInjection::AutoInjector>();
        root.AddComponent<Engine::AudioSource>();
        root.AddComponent<SoundEffect>();
    });
    // Uses the same name as the prefab above; the two must agree for the pool item to be built
    // from these components.
    PoolSystem::PoolTemplates::Register<SoundEffect>(SOUND_EFFECT_PREFAB);
}

} // namespace Game::Entities
