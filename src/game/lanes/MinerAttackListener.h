#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Game::Entities {

class BasicMiner;

// Sits on the miner's animated model, next to its animator: the hit clip's impact event ("OnHitEvent") becomes one
// hit of the miner.
class MinerAttackListener final : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    static constexpr const char* HIT_EVENT = "OnHitEvent";

    Engine::Handle<BasicMiner> miner;

    void OnHitEvent();
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;
};

} // namespace Game::Entities
