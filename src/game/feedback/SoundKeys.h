#pragma once

#include <string_view>

namespace Game::Models {

// The keys the sound effect spawner plays clips under; the sound asset names its sounds by them.
struct SoundKeys {
    SoundKeys() = delete;

    static constexpr std::string_view MinerHit = "miner_hit";         // every hit of a miner's pick
    static constexpr std::string_view StoneBreak = "stone_break";     // a stone breaking
    static constexpr std::string_view MinerSpawn = "miner_spawn";     // a character placed on a slot
    static constexpr std::string_view Merge = "merge";                // two characters merged into one
    static constexpr std::string_view GemCollected = "gem_collected"; // a flying gem reaching its counter
    static constexpr std::string_view ButtonPress = "button_press";   // panels, settings, upgrades and purchases
    static constexpr std::string_view LevelSuccess = "level_success"; // a level won

    static constexpr std::string_view ALL[] = {MinerHit,     StoneBreak,  MinerSpawn,  Merge,
                                               GemCollected, ButtonPress, LevelSuccess};
};

} // namespace Game::Models
