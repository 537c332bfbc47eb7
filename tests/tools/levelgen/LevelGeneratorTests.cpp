/*
 * Builds one small level from a JSON description and checks the generated asset after it has been
 * read back, so generator and reader are tested together. The shared description goes through the
 * generator, its first asset through the reader, and the tests examine the resulting object list.
 * Object order is part of the contract: tests address objects by index and number stones by their
 * place in the list. Further tests cover the ids and the float formatting directly.
 */
#include "tools/levelgen/LevelGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tools/levelgen/LevelAssetReader.h"

namespace {

using namespace Tools::LevelGen;
using LevelAssetReader::Object;

// Two lanes and three rows; lane 1 has a gap in row 1, the buff on lane 1 spans that gap, a locked slot at the
// back right.
constexpr const char* DESCRIPTION = R"({"levels": [{"id": "a", "lanes": 2,
  "grid": {"columns": 3, "rows": 2, "locked": [[1, 2]]},
  "rows": [{"z": 4, "stones": ["level1", "level2"]},
           {"z": 6.5, "stones": ["level3", null], "gems": [0]},
           {"z": 9, "stones": ["level4", "level5"]}],
  "buffs": [{"lane": 1, "effect": "DiggingSpeed", "amount": 12.5, "rows": [0, 2]},
            {"lane": 0, "effect": "MovementSpeed", "amount": 20, "rows": [1, 1]}],
  "endStone": {"z": 13, "health": 75}}]})";

// EXPECT rather than ASSERT, because a gtest ASSERT can only return from a void function. With no
// asset the caller therefore gets an empty level, and its own checks fail instead of an
// out-of-range access.
LevelAssetReader::Level Generated(const std::string& description = DESCRIPTION) {
    std::vector<LevelAsset> assets = LevelGenerator::GenerateAll(description);
    EXPECT_EQ(1u, assets.size());
    return assets.empty() ? LevelAssetReader::Level{} : LevelAssetReader::Read(assets[0].Json);
}

TEST(LevelGenerator, ListsObjectsInLoadOrder) {
    LevelAssetReader::Level level = Generated();
    EXPECT_EQ("a", level.Id);
    std::vector<std::string> templates;
    for (const Object& object : level.Objects) {
        // Decor is filtered out here, so the expected list stays valid however much decor a level
        // gets; its position is checked separately below.
        if (object.TemplateId != LevelGenerator::BASIC_OBJECT && object.TemplateId != LevelGenerator::PATTERN_OBJECT) {
            templates.push_back(object.TemplateId);
        }
    }
    const std::vector<std::string> expected = {
        "grid_slot", "grid_slot", "grid_slot", "grid_slot", "grid_slot", "grid_slot", // front row, then back row
        "lane",      "road",      "stone",     "stone",     "stone",     "buff",      // lane 0
        "lane",      "road",      "stone",     "stone",     "buff",                   // lane 1 (no stone in row 1)
        "end_stone"};
    EXPECT_EQ(expected, templates);
    // Decor comes after everything the loader numbers.
    for (size_t i = 0; i < level.Objects.size(); ++i) {
        if (level.Objects[i].TemplateId == LevelGenerator::END_STONE) {
            for (size_t j = i + 1; j < level.Objects.size(); ++j) {
                EXPECT_TRUE(level.Objects[j].TemplateId == LevelGenerator::BASIC_OBJECT ||
                            level.Objects[j].TemplateId == LevelGenerator::PATTERN_OBJECT);
            }
        }
    }
}

TEST(LevelGenerator, PlacesSlotsLanesStonesAndTheEndStone) {
    LevelAssetReader::Level level = Generated();
    // The table below indexes up to 17, the end stone, so 18 objects are the least that can be
    // read.
    ASSERT_GE(level.Objects.size(), 18u);
    const std::vector<Object>& o = level.Objects;

    struct Expected {
        size_t Index;
        float X, Z, ScaleX, ScaleZ;
        const char* Field;
        const char* Json;
    };
    // Worked positions: the road covers z 1 to 13, so its centre is 7 and its length 12. Lane 1's
    // buff covers stones at 4 and 9, giving centre 6.5 and depth 9 - 4 + 2 = 7; a single-row buff
    // gets 0 + 2 = 2. Slot index is row * 3 + column, so locked [1, 2] is object 5.
    const Expected rows[] = {
        {0, -1.4f, -3.2f, 1, 1, "isLocked", "false"}, // front row, left
        {4, 0, -4.6f, 1, 1, "isLocked", "false"},
        {5, 1.4f, -4.6f, 1, 1, "isLocked", "true"}, // [1, 2]: back row, right
        {6, -0.8f, 0, 1, 1, nullptr, nullptr},      // lane 0 starts at z 0
        {7, -0.8f, 7, 1.3f, 12, nullptr, nullptr},  // its road, from z 1 to the end stone
        {8, -0.8f, 4, 1, 1, "breakableType", "0"},
        {9, -0.8f, 6.5f, 1, 1, "HasHardCurrency", "true"},
        {10, -0.8f, 9, 1, 1, "breakableType", "3"},
        {11, -0.8f, 6.5f, 1.2f, 2, "typeData", "0"}, // one stone deep plus the margins
        {12, 0.8f, 0, 1, 1, nullptr, nullptr},
        {14, 0.8f, 4, 1, 1, "HasHardCurrency", "false"},
        {16, 0.8f, 6.5f, 1.2f, 7, "increaseAmountData", "12.5"}, // from the stone at 4 to the one at 9
        {17, 0, 13, 3.2f, 1, "EndStoneHealth", "75"},            // as wide as both lanes
        {17, 0, 13, 3.2f, 1, "breakableType", "6"},
    };
    for (const Expected& row : rows) {
        SCOPED_TRACE("object " + std::to_string(row.Index) + " " + o[row.Index].TemplateId);
        EXPECT_FLOAT_EQ(row.X, o[row.Index].X);
        EXPECT_FLOAT_EQ(row.Z, o[row.Index].Z);
        EXPECT_FLOAT_EQ(row.ScaleX, o[row.Index].ScaleX);
        EXPECT_FLOAT_EQ(row.ScaleZ, o[row.Index].ScaleZ);
        // Lanes and roads have no field to check. Fields are compared as JSON text, so a number
        // must match in its spelling too.
        if (row.Field) {
            ASSERT_TRUE(o[row.Index].Fields.contains(row.Field));
            EXPECT_EQ(row.Json, o[row.Index].Fields.at(row.Field));
        }
    }
}

TEST(LevelGenerator, BuffBoxesMeetOnlyTheirOwnStones) {
    LevelAssetReader::Level level = Generated();
    std::vector<const Object*> stones;
    for (const Object& object : level.Objects) {
        // The end stone is collected as well, so a buff box reaching too far back would show up as
        // id 5.
        if (object.TemplateId == LevelGenerator::STONE || object.TemplateId == LevelGenerator::END_STONE) {
            stones.push_back(&object);
        }
    }
    // Stone ids in load order: lane 0 has 0, 1, 2; lane 1 has 3, 4; the end stone is 5.
    std::vector<std::set<size_t>> met;
    for (const Object& object : level.Objects) {
        if (object.TemplateId != LevelGenerator::BUFF) {
            continue;
        }
        std::set<size_t> ids;
        for (size_t s = 0; s < stones.size(); ++s) {
            if (object.UnitBox().Intersects(stones[s]->UnitBox())) {
                ids.insert(s);
            }
        }
        met.push_back(ids);
    }
    // The description names lane 1's buff first, but objects come lane by lane, so lane 0's set
    // {1} leads.
    EXPECT_EQ((std::vector<std::set<size_t>>{{1}, {3, 4}}), met);
}

TEST(LevelGenerator, UniqueIdsAreReproducibleAndSeededByTheLevelId) {
    std::string other = DESCRIPTION;
    // The replaced text is nine characters long, quotes included.
    other.replace(other.find(R"("id": "a")"), 9, R"("id": "b")");
    LevelAssetReader::Level first = Generated(), again = Generated(), renamed = Generated(other);
    ASSERT_EQ(first.Objects.size(), renamed.Objects.size());
    std::set<std::string> ids;
    for (size_t i = 0; i < first.Objects.size(); ++i) {
        EXPECT_EQ(first.Objects[i].UniqueId, again.Objects[i].UniqueId);
        // Compared position by position: the same place in an otherwise equal level must get
        // another id once the level id differs.
        EXPECT_NE(first.Objects[i].UniqueId, renamed.Objects[i].UniqueId);
        ids.insert(first.Objects[i].UniqueId);
    }
    // A set drops duplicates, so equal sizes mean no id occurs twice within the level.
    EXPECT_EQ(first.Objects.size(), ids.size());

    UniqueIdSource source("a");
    std::string id = source.NextId();
    EXPECT_EQ(32u, id.size());
    EXPECT_EQ(std::string::npos, id.find_first_not_of("0123456789abcdef"));
}

TEST(LevelGenerator, FloatsAreWrittenShortest) {
    struct Case {
        float Value;
        const char* Text;
    };
    // The text is the shortest that still reads back as the same float: a third needs eight
    // digits, 0.1f only one. Negative zero loses its sign.
    const Case cases[] = {{0.1f, "0.1"},   {-4.6f, "-4.6"},          {20, "20"},      {-0.0f, "0"},
                          {12.5f, "12.5"}, {1.0f / 3, "0.33333334"}, {1e-7f, "1e-07"}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Text);
        EXPECT_EQ(row.Text, FormatFloat(row.Value));
    }
}

} // namespace
