#include "engine/effects/ParticleEffectSystem.h"

#include <algorithm>

#include "engine/effects/ParticleEffect.h"

namespace Engine {

namespace {
bool Live(const ParticleEffect* effect) {
    return effect && effect->IsPlaying() && effect->IsActiveAndEnabled(); // which reads its object's destroy mark too
}
} // namespace

ParticleEffectSystem::ParticleEffectSystem(World& world)
    : _world(world), _hook(world.AddHook(
                         FramePhase::Animation, [this] { Tick(); }, HOOK_ORDER)) {}

ParticleEffectSystem::~ParticleEffectSystem() {
    _world.RemoveHook(_hook);
}

void ParticleEffectSystem::Track(ParticleEffect& effect) {
    if (!effect._tracked) {
        effect._tracked = true;
        _effects.emplace_back(&effect);
    }
}

void ParticleEffectSystem::Tick() {
    const float seconds = _world.GetTime().DeltaTime();
    // Effects started by a stopped listener during this pass are appended and move from the next frame.
    const size_t count = _effects.size();
    // Only an effect that stops changes anything during the pass (itself, and whatever its listener does): while none
    // stops and every one is live, the list keeps them all.
    bool sweep = false;
    for (size_t i = 0; i < count; ++i) {
        ParticleEffect* effect = _effects[i].Get();
        if (Live(effect)) {
            sweep |= effect->Advance(seconds);
        } else {
            sweep = true;
        }
    }
    if (!sweep) {
        return;
    }
    std::erase_if(_effects, [](const Handle<ParticleEffect>& handle) {
        ParticleEffect* effect = handle.Get();
        if (Live(effect)) {
            return false;
        }
        if (effect) {
            effect->_tracked = false;
        }
        return true;
    });
}

} // namespace Engine
