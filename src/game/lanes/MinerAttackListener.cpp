/*
 * Passes the impact event of the hit clip on to the linked miner; other event names and an empty
 * miner handle are ignored.
 */
#include "game/lanes/MinerAttackListener.h"

#include "game/lanes/BasicMiner.h"

namespace Game::Entities {

void MinerAttackListener::OnHitEvent() {
    if (BasicMiner* target = miner.Get()) {
        target->OnHitEvent();
    }
}

void MinerAttackListener::OnAnimationEvent(const Engine::AnimationEvent& event) {
    if (event.Name == HIT_EVENT) {
        OnHitEvent();
    }
}

} // namespace Game::Entities
