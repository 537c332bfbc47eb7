#pragma once

#include <optional>
#include <string_view>

#include "game/tables/AreaBuffStatContainer.h"
#include "game/tables/BreakableStatContainer.h"
#include "game/tables/CharacterStatContainer.h"
#include "game/tables/EconomyContainer.h"

namespace Game::Models {

// The four balance tables the game scene loads and registers in the dependency container. Owned by whoever loads
// them (the game scene's installer) for the life of the process.
struct GameTables {
    static constexpr std::string_view FOLDER = "Data/Tables";
    static constexpr std::string_view CHARACTER_STATS_FILE = "CharacterStats.json";
    static constexpr std::string_view BREAKABLE_STATS_FILE = "BreakableStats.json";
    static constexpr std::string_view AREA_BUFF_STATS_FILE = "AreaBuffStats.json";
    static constexpr std::string_view ECONOMY_FILE = "Economy.json";

    CharacterStatContainer Characters;
    BreakableStatContainer Breakables;
    AreaBuffStatContainer AreaBuffs;
    EconomyContainer Economy;

    // Registers the loaders of the four tables with Resources (replacing any); Load does it too.
    static void RegisterLoaders();
    // Reads the four files from an asset folder under the Resources root. None when any file is missing, does not
    // parse or has no rows; Resources reports each such file once, with its path and the reason. The other files
    // are still read, so one run names every broken table.
    static std::optional<GameTables> Load(std::string_view folder = FOLDER);
};

} // namespace Game::Models
