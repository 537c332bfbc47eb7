#pragma once

namespace PoolSystem {

// What a pooled particle object needs of its particle effect: whether it is playing. The engine's particle effect
// component knows nothing of the game, so a small component on the same object answers for it.
class IParticleEffect {
public:
    virtual ~IParticleEffect() = default;
    virtual bool IsPlaying() const = 0;
};

} // namespace PoolSystem
