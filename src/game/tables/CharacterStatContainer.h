#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "game/tables/CharacterStats.h"
#include "util/json/JsonFields.h"

namespace Game::Models {

struct CharacterStatsDictionaryEntry {
    std::vector<CharacterStats> characterStatsList; // row 0 is character level 1

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("characterStatsList", &CharacterStatsDictionaryEntry::characterStatsList)};
    }
};

// The character table asset (Data/Tables/CharacterStats.json): stats by character level. Filled by designers and
// only read by the code; registered in the dependency container by the game scene.
class CharacterStatContainer {
public:
    static constexpr std::string_view LEVEL_BELOW_TABLE = "CharacterStatContainer: character levels start at 1, got ";

    CharacterStatContainer() = default;
    explicit CharacterStatContainer(std::vector<CharacterStats> rows) : _characterStatDictionary{std::move(rows)} {}

    // Levels 1 … n read rows 0 … n−1; every higher level reads the last row. A level below 1 is reported
    // (LEVEL_BELOW_TABLE + the level) and reads row 0. An empty list gives default stats after a warning.
    CharacterStats GetCharacterStats(int32_t level) const {
        return GetCharacterStatByLevel(level, _characterStatDictionary.characterStatsList);
    }
    static CharacterStats GetCharacterStatByLevel(int32_t level, const std::vector<CharacterStats>& list);

    const std::vector<CharacterStats>& CharacterStatsList() const {
        return _characterStatDictionary.characterStatsList;
    }
    // Why the asset cannot be used, or none: the lookups need a last row, so an empty list is a fault, and every
    // row needs a speed, digging speed, damage and capacity above 0 (RowFaults names the row and member).
    std::optional<std::string> FindFault() const;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("_characterStatDictionary", &CharacterStatContainer::_characterStatDictionary)};
    }

private:
    CharacterStatsDictionaryEntry _characterStatDictionary;
};

} // namespace Game::Models
