/*
 * Turns level asset text into level data and plugs that parser into the resource system, through
 * which a folder's levels are loaded.
 */
#include "levels/data/LevelData.h"

#include "engine/resources/Resources.h"
#include "levels/utils/JsonParser.h"

namespace LevelSystem {

std::optional<LevelData> LevelData::FromJson(std::string_view text, std::string& error) {
    LevelData level;
    if (!Utils::JsonParser::TryFromJson(text, level, error)) {
        return std::nullopt;
    }
    // Text can parse and still carry an empty id, so this is checked separately.
    if (level.id.empty()) {
        error = "id: expected non-empty text";
        return std::nullopt;
    }
    return level;
}

void LevelData::RegisterLoader() {
    Engine::Resources::RegisterLoader<LevelData>(
        [](std::string_view text, std::string& error) { return FromJson(text, error); }, ".json");
}

std::vector<LevelData> LevelData::LoadAll(std::string_view folder) {
    // A loader registered earlier stays in use.
    if (!Engine::Resources::HasLoader<LevelData>()) {
        RegisterLoader();
    }
    return Engine::Resources::LoadAll<LevelData>(folder);
}

} // namespace LevelSystem
