/*
 * Loads the four table assets from one folder and hands them out as a single set, or nothing if
 * one of them fails to load.
 */
#include "game/tables/GameTables.h"

#include <string>

#include "engine/resources/Resources.h"
#include "game/tables/TableAsset.h"

namespace Game::Models {

namespace {
// The folder comes without a trailing slash, as one is added here.
template <typename T>
std::optional<T> LoadTable(std::string_view folder, std::string_view file) {
    return Engine::Resources::Load<T>(std::string(folder) + "/" + std::string(file));
}
} // namespace

void GameTables::RegisterLoaders() {
    RegisterTableAsset<CharacterStatContainer>();
    RegisterTableAsset<BreakableStatContainer>();
    RegisterTableAsset<AreaBuffStatContainer>();
    RegisterTableAsset<EconomyContainer>();
}

std::optional<GameTables> GameTables::Load(std::string_view folder) {
    // The loaders have to be registered before the first table is requested.
    RegisterLoaders();
    std::optional<CharacterStatContainer> characters = LoadTable<CharacterStatContainer>(folder, CHARACTER_STATS_FILE);
    std::optional<BreakableStatContainer> breakables = LoadTable<BreakableStatContainer>(folder, BREAKABLE_STATS_FILE);
    std::optional<AreaBuffStatContainer> areaBuffs = LoadTable<AreaBuffStatContainer>(folder, AREA_BUFF_STATS_FILE);
    std::optional<EconomyContainer> economy = LoadTable<EconomyContainer>(folder, ECONOMY_FILE);
    // Tested after all four loads, so a failing table does not keep the later ones from being
    // tried.
    if (!characters || !breakables || !areaBuffs || !economy) {
        return std::nullopt;
    }
    return GameTables{std::move(*characters), std::move(*breakables), std::move(*areaBuffs), std::move(*economy)};
}

} // namespace Game::Models
