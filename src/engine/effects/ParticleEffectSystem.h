#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace Engine {

class ParticleEffect;

// Advances a world's playing particle effects in the frame's animation step, after the animators, by the frame's scaled
// time; an effect played earlier in the frame (in Update, or at an animation event) already moves by this frame's time.
// Effects are listed when they start playing and leave the list once stopped, inactive or destroyed.
class ParticleEffectSystem final : public WorldSystem {
public:
    static constexpr int HOOK_ORDER = 100;

    explicit ParticleEffectSystem(World& world);
    ~ParticleEffectSystem() override;
    ParticleEffectSystem(const ParticleEffectSystem&) = delete;
    ParticleEffectSystem& operator=(const ParticleEffectSystem&) = delete;

    size_t TrackedCount() const { return _effects.size(); }

private:
    friend class ParticleEffect;

    void Track(ParticleEffect& effect);
    void Tick();

    World& _world;
    HookId _hook;
    std::vector<Handle<ParticleEffect>> _effects;
};

} // namespace Engine
