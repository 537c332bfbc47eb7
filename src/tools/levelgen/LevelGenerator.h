#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/levelgen/LevelDescription.h"

namespace Tools::LevelGen {

// One generated level asset: its id (the file is "<Id>.json") and its text.
struct LevelAsset {
    std::string Id;
    std::string Json;
};

// Lays levels out in world space and writes them as level assets: an object list of templates, unique ids and
// named values (the transform and the data members as JSON text), in the order the level loader numbers them.
//
// The same description always gives the same bytes: unique ids come from a generator seeded by the level id, floats
// are written as the shortest text that reads back to the same single-precision value, and nothing depends on time
// or the machine. Layout and object order are described in LevelGenerator.cpp and assets/Data/README.md.
class LevelGenerator {
public:
    // Template ids the levels use; each names the pool its objects come from.
    static constexpr const char* GRID_SLOT = "grid_slot";
    static constexpr const char* LANE = "lane";
    static constexpr const char* ROAD = "road";
    static constexpr const char* STONE = "stone";
    static constexpr const char* END_STONE = "end_stone";
    static constexpr const char* BUFF = "buff";
    static constexpr const char* BASIC_OBJECT = "basic_object";
    static constexpr const char* PATTERN_OBJECT = "pattern_object";

    // Layout, in world units (left-handed, y up, lanes along +z).
    static constexpr double LANE_SPACING = 1.6;  // between lane centres; lanes are centred on x = 0
    static constexpr double SLOT_SPACING = 1.4;  // between ordinary slot centres, both ways
    static constexpr double GRID_FRONT_Z = -3.2; // z of the slot row nearest the lanes; further rows towards -z
    static constexpr double ROAD_START_Z = 1.0;  // where a lane's road begins, just past the lane slot's box
    static constexpr double ROAD_WIDTH = 1.3;
    static constexpr double BUFF_WIDTH = 1.2;  // less than LANE_SPACING - 1, so no stone of a next lane touches it
    static constexpr double BUFF_MARGIN = 0.5; // beyond the faces of the first and last stone covered
    static constexpr double END_STONE_DEPTH = 1.0;

    // The asset of one level (a checked description, as ParseLevelDescriptions gives it).
    static LevelAsset Generate(const LevelDescription& level);
    // Parses the description file and generates every level in it, in file order. Throws DescriptionError.
    static std::vector<LevelAsset> GenerateAll(std::string_view descriptionJson);
};

// The reproducible source of a level's unique ids: splitmix64 seeded with the FNV-1a hash of the level id.
class UniqueIdSource {
public:
    explicit UniqueIdSource(std::string_view seedText);
    std::uint64_t NextWord();
    std::string NextId(); // 32 lower-case hexadecimal digits (128 bits)

private:
    std::uint64_t _state;
};

// The shortest decimal text that reads back to the same float ("0.1", "-4.6", "20"); -0 is written "0".
std::string FormatFloat(float value);

} // namespace Tools::LevelGen
