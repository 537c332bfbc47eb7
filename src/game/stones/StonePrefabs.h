#pragma once

namespace Game::Entities {

// The templates of stones: "Stone" (handing out Stone, template id "stone") and "EndStone" (EndStone, "end_stone").
// Both are unit blocks standing on the ground (y 0 to 1) with their collider on the "Breakable" layer, which the
// miners' rays at height 0.5 look for; ordinary stones are tagged "Stone" for the area buffs under them. Stones have
// one look, hit effect and colour per stone level, a glow for gem stones and a health bar with the level number.
class StonePrefabs {
public:
    StonePrefabs() = delete;

    static constexpr const char* STONE_PREFAB = "Stone";
    static constexpr const char* END_STONE_PREFAB = "EndStone";
    static constexpr const char* BREAKABLE_LAYER = "Breakable";

    // Defines the "Breakable" layer and registers both prefabs with their pool item types. Safe to call again.
    static void Register();
};

} // namespace Game::Entities
