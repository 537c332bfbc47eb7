// Checks the committed stat, economy and upgrade tables: their record layouts, and the few numbers that other parts
// of the game depend on (the tutorial's purchases, the end stone's row, rising character stats).

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::filesystem::path TABLES = std::filesystem::path(GLIMMET_SOURCE_DIR) / "assets/Data/Tables";

rapidjson::Document ReadTable(const char* name) {
    std::ifstream file(TABLES / name, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    rapidjson::Document document;
    document.Parse<rapidjson::kParseFullPrecisionFlag>(text.c_str());
    EXPECT_FALSE(document.HasParseError()) << name;
    if (document.HasParseError()) {
        document.SetObject();
    }
    return document;
}

// Every row is an object with exactly these members, each of the given kind.
void ExpectRows(const rapidjson::Value& rows, const std::vector<std::pair<const char*, bool>>& members) {
    ASSERT_TRUE(rows.IsArray());
    for (rapidjson::SizeType i = 0; i < rows.Size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        ASSERT_TRUE(rows[i].IsObject());
        EXPECT_EQ(members.size(), rows[i].MemberCount());
        for (const auto& [name, isInteger] : members) {
            ASSERT_TRUE(rows[i].HasMember(name)) << name;
            if (isInteger) {
                EXPECT_TRUE(rows[i][name].IsInt()) << name;
            } else {
                EXPECT_TRUE(rows[i][name].IsNumber() || rows[i][name].IsBool()) << name;
            }
        }
    }
}

TEST(GameTables, CharacterStatsRiseWithTheLevel) {
    rapidjson::Document table = ReadTable("CharacterStats.json");
    const rapidjson::Value& rows = table["_characterStatDictionary"]["characterStatsList"];
    ExpectRows(rows, {{"MovementSpeed", false}, {"DiggingSpeed", false}, {"Damage", false}, {"Capacity", true}});
    ASSERT_EQ(20u, rows.Size());
    for (rapidjson::SizeType i = 0; i < rows.Size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_GE(rows[i]["Capacity"].GetDouble(), rows[i]["Damage"].GetDouble()) << "a trip needs at least one hit";
        if (i > 0) {
            // A merge must pay: the merged character outworks either of the two it was made of.
            EXPECT_GT(rows[i]["Damage"].GetDouble(), rows[i - 1]["Damage"].GetDouble());
            EXPECT_GT(rows[i]["Capacity"].GetInt(), rows[i - 1]["Capacity"].GetInt());
            EXPECT_GE(rows[i]["MovementSpeed"].GetDouble(), rows[i - 1]["MovementSpeed"].GetDouble());
            EXPECT_GE(rows[i]["DiggingSpeed"].GetDouble(), rows[i - 1]["DiggingSpeed"].GetDouble());
        }
    }
}

TEST(GameTables, BreakableStatsHaveOneRowPerStoneKindAndTheEndRowLast) {
    rapidjson::Document table = ReadTable("BreakableStats.json");
    const rapidjson::Value& rows = table["_breakableStatDictionary"]["BreakableStatsList"];
    ExpectRows(rows, {{"Level", true}, {"Health", false}, {"EconomicValue", false}, {"DefaultHealth", false}});
    ASSERT_EQ(7u, rows.Size());
    for (rapidjson::SizeType i = 0; i < rows.Size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(i < 6 ? static_cast<int>(i) : 10, rows[i]["Level"].GetInt()); // 10 marks the end stone's row
        EXPECT_GT(rows[i]["Health"].GetDouble(), 0);
        EXPECT_EQ(rows[i]["Health"].GetDouble(), rows[i]["DefaultHealth"].GetDouble());
        if (i > 0 && i < 6) {
            EXPECT_GT(rows[i]["Health"].GetDouble(), rows[i - 1]["Health"].GetDouble());
            EXPECT_GT(rows[i]["EconomicValue"].GetDouble(), rows[i - 1]["EconomicValue"].GetDouble());
        }
    }
}

TEST(GameTables, EarningsAndAreaBuffStatsFollowTheirLayouts) {
    rapidjson::Document economy = ReadTable("Economy.json");
    ExpectRows(economy["_earnings"], {{"winEarningAmount", true}, {"loseEarningAmount", true}});
    EXPECT_EQ(14u, economy["_earnings"].Size());

    rapidjson::Document buffs = ReadTable("AreaBuffStats.json");
    const rapidjson::Value& rows = buffs["_areaBuffStatsDictionary"]["AreaBuffStatsList"];
    ExpectRows(rows, {{"Type", true}, {"IncreaseAmount", false}, {"IsActive", false}});
    ASSERT_EQ(3u, rows.Size());
    for (rapidjson::SizeType i = 0; i < rows.Size(); ++i) {
        EXPECT_EQ(static_cast<int>(i), rows[i]["Type"].GetInt());
        EXPECT_TRUE(rows[i]["IsActive"].IsFalse());
    }
}

TEST(GameTables, UpgradesLetTheTutorialBuyWhatItShows) {
    rapidjson::Document table = ReadTable("UpgradeData.json");
    const rapidjson::Value& rows = table["_upgradeDataDictionary"];
    ASSERT_TRUE(rows.IsArray());
    ASSERT_EQ(4u, rows.Size());
    for (rapidjson::SizeType i = 0; i < rows.Size(); ++i) {
        SCOPED_TRACE("upgrade " + std::to_string(i));
        EXPECT_EQ(std::to_string(i), rows[i]["id"].GetString());
        EXPECT_TRUE(rows[i]["name"].IsString());
        EXPECT_TRUE(rows[i]["desc"].IsString());
        ASSERT_TRUE(rows[i]["costList"].IsArray());
        ASSERT_FALSE(rows[i]["costList"].Empty());
        int maxLevel = rows[i]["maxLevel"].GetInt();
        // With a maximum, every purchase up to it has its own price.
        EXPECT_TRUE(maxLevel == -1 || static_cast<int>(rows[i]["costList"].Size()) == maxLevel - 1);
    }

    // The spawner's second character: base × 1.27 in single precision, truncated, within the 18 coins at which
    // the tutorial asks for it.
    int base = rows[0]["costList"][0].GetInt();
    EXPECT_EQ(-1, rows[0]["maxLevel"].GetInt());
    EXPECT_LE(static_cast<std::int64_t>(1.27f * static_cast<float>(base)), 18);
    EXPECT_GT(base, 0);

    // The income upgrade the tutorial teaches, bought with the first gem stone's reward (1 gem at least).
    EXPECT_EQ(1, rows[3]["costList"][0].GetInt());
}

} // namespace
