#pragma once

#include <memory>

namespace Engine {
class AnimatorController;
}

namespace Game::Entities {

// The templates of lanes and miners: "Lane" (handing out Lane, template id "lane") and "Miner" (BasicMiner, "miner").
// A lane carries its own slot at its origin (a lane slot, 2 deep), its miners' spawn point one unit ahead and a coin
// burst for returning miners. A miner has a turning visual with the animated model (walk and hit clips; the hit clip
// strikes once per cycle, one cycle a second at speedMultiplier 1), its bag and one body per character look, coloured
// as the characters are.
class LanePrefabs {
public:
    LanePrefabs() = delete;

    static constexpr const char* LANE_PREFAB = "Lane";
    static constexpr const char* MINER_PREFAB = "Miner";
    static constexpr float HIT_CLIP_SECONDS = 1;
    static constexpr float HIT_IMPACT_TIME = 0.5f; // normalized time of the impact in the hit clip

    // Registers both prefabs with their pool item types. Safe to call again.
    static void Register();

    // The miners' animator controller: bools "IsWalking" and "IsHitting", float "speedMultiplier" (default 1);
    // states "Idle", "Walk" and "Hit", the last raising "OnHitEvent" once per cycle.
    static std::shared_ptr<const Engine::AnimatorController> MinerAnimatorController();
};

} // namespace Game::Entities
