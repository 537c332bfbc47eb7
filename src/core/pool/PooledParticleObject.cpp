/*
 * Compares the effect's playing state from one LateUpdate to the next and recycles the object on
 * the change from playing to stopped.
 */
#include "core/pool/PooledParticleObject.h"

#include <utility>

#include "engine/effects/ParticleEffect.h"

namespace PoolSystem {

PooledParticleObject::PooledParticleObject(std::string templateId) : BasePoolObject(std::move(templateId)) {}

void PooledParticleObject::OnSpawned() {
    BasePoolObject::OnSpawned();
    _wasPlaying = false;
}

void PooledParticleObject::LateUpdate() {
    const Engine::ParticleEffect* effect = GetComponent<Engine::ParticleEffect>();
    const bool playing = effect && effect->IsPlaying();
    if (_wasPlaying && !playing && GetPool()) {
        _wasPlaying = false;
        Recycle();
        return;
    }
    // Also reached when an effect stops without a pool, which forgets that stop.
    _wasPlaying = playing;
}

} // namespace PoolSystem
