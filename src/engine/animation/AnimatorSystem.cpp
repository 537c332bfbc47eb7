#include "engine/animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace Engine {

namespace {
bool Live(const Animator* animator) {
    return animator && animator->IsActiveAndEnabled(); // which reads its object's destroy mark too
}
} // namespace

AnimatorSystem::AnimatorSystem(World& world)
    : _world(world), _hook(world.AddHook(
                         FramePhase::Animation, [this] { Tick(); }, HOOK_ORDER)) {}

AnimatorSystem::~AnimatorSystem() {
    _world.RemoveHook(_hook);
}

void AnimatorSystem::Track(Animator& animator) {
    if (!animator._tracked) {
        animator._tracked = true;
        _animators.emplace_back(&animator);
    }
}

void AnimatorSystem::Tick() {
    const float seconds = _world.GetTime().DeltaTime();
    const double playable = Animator::PlayableSeconds(seconds);
    // Animators enabled by an event in this pass are appended and start playing next frame.
    const size_t count = _animators.size();
    // Only event listeners and receivers run other code during the pass: without an event, and with every animator
    // live, every one of them is still live after it and the list keeps them all.
    bool sweep = false;
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = _animators[i].Get();
        if (Live(animator)) {
            if (!animator->PlayOn(playable)) {
                sweep |= animator->Advance(seconds);
            }
        } else {
            sweep = true;
        }
    }
    if (!sweep) {
        return;
    }
    std::erase_if(_animators, [](const Handle<Animator>& handle) {
        Animator* animator = handle.Get();
        if (Live(animator)) {
            return false;
        }
        if (animator) {
            animator->_tracked = false;
        }
        return true;
    });
}

} // namespace Engine
