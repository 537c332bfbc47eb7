#pragma once

#include <string>

#include "core/pool/BasePoolObject.h"

namespace PoolSystem {

// A pooled particle effect that goes back to its pool by itself: once the effect on its object (its
// Engine::ParticleEffect) has played and stopped, it recycles itself in that frame's LateUpdate, if it has a
// pool. An effect that has not started playing yet since the hand-out does not count as stopped.
class PooledParticleObject : public BasePoolObject<PooledParticleObject> {
public:
    PooledParticleObject() = default;
    explicit PooledParticleObject(std::string templateId);

    void OnSpawned() override;

protected:
    void LateUpdate() override;

private:
    bool _wasPlaying = false; // seen playing since it was handed out
};

} // namespace PoolSystem
