#include "core/pool/PooledParticleObject.h"

#include <utility>

#include "core/pool/IParticleEffect.h"

namespace PoolSystem {

PooledParticleObject::PooledParticleObject(std::string templateId) : BasePoolObject(std::move(templateId)) {}

void PooledParticleObject::OnSpawned() {
    BasePoolObject::OnSpawned();
    _wasPlaying = false;
}

void PooledParticleObject::LateUpdate() {
    const IParticleEffect* effect = GetComponent<IParticleEffect>();
    const bool playing = effect && effect->IsPlaying();
    if (_wasPlaying && !playing && GetPool()) {
        _wasPlaying = false;
        Recycle();
        return;
    }
    _wasPlaying = playing;
}

} // namespace PoolSystem
