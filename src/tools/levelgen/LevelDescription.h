#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Tools::LevelGen {

// Stone kinds, numbered as the stones' `breakableType` reads them.
enum class StoneKind { Level1 = 0, Level2 = 1, Level3 = 2, Level4 = 3, Level5 = 4, Level6 = 5, End = 6 };

// Area buff kinds, numbered as the buffs' `typeData` reads them.
enum class BuffEffect { MovementSpeed = 0, DiggingSpeed = 1, Income = 2 };

// One row of stones across the lanes, at one distance along them.
struct StoneRow {
    float Z = 0;                                 // world z of the row's stones
    std::vector<std::optional<StoneKind>> Kinds; // one per lane; none where the lane has no stone in this row
    std::vector<bool> Gems;                      // one per lane; true for a gem stone
};

// A buff patch on one lane, covering that lane's stones in a range of rows.
struct BuffPatch {
    int Lane = 0;
    BuffEffect Effect = BuffEffect::MovementSpeed;
    float Amount = 0; // percent
    int FirstRow = 0; // inclusive; the patch covers the lane's stones in rows FirstRow..LastRow
    int LastRow = 0;
};

// A locked ordinary slot, by row (0 = the row nearest the lanes) and column (0 = leftmost).
struct SlotPosition {
    int Row = 0;
    int Column = 0;
    bool operator==(const SlotPosition&) const = default;
};

struct GridDescription {
    int Columns = 3;
    int Rows = 4;
    std::vector<SlotPosition> Locked;
};

// What a level author writes for one level; the generator lays it out in world space.
struct LevelDescription {
    std::string Id;
    int Lanes = 1;
    GridDescription Grid;
    std::vector<StoneRow> Rows; // in increasing z
    std::vector<BuffPatch> Buffs;
    float EndStoneZ = 0;
    int EndStoneHealth = 0;
};

// A description that cannot be used. The message names the level and the field: `level "3": rows[2].z: ...`.
class DescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the description file (`{"levels": [...]}`, laid out in content/README.md) and checks it: known members
// only, lanes 1..5, rows in increasing z at least MIN_ROW_SPACING apart, buffs covering at least one stone of their
// lane and not sharing a row with another buff of that lane, file-safe unique ids. Throws DescriptionError.
std::vector<LevelDescription> ParseLevelDescriptions(std::string_view json);

constexpr int MAX_LANES = 5;
constexpr int MAX_GRID_SIDE = 5;        // columns and rows of the ordinary grid
constexpr float MIN_ROW_SPACING = 2.5f; // between stone rows, and from the last row to the end stone
constexpr float MIN_FIRST_ROW_Z = 3.0f; // keeps the first stone clear of the lane slot, which reaches z = 1

const char* StoneKindName(StoneKind kind);     // "level1" ... "level6", "end"
const char* BuffEffectName(BuffEffect effect); // "MovementSpeed", "DiggingSpeed", "Income"

} // namespace Tools::LevelGen
