/*
 * Checks the price lookup and the JSON form of a single upgrade entry, including what is logged
 * when a price has to be made up.
 */
#include "game/upgrades/UpgradeData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "util/json/Json.h"

namespace {
using Game::Models::UpgradeData;

struct CostCase {
    int32_t Level;
    int32_t Expected;
};

TEST(UpgradeData, EachLevelPaysItsPriceAndTheLastPriceRepeats) {
    const UpgradeData data{"1", "Speed", "", UpgradeData::NO_MAX_LEVEL, {10, 20, 30}};
    // Level 1 takes the first price, so a level reads the list at level minus one: level 3 gets
    // 30. Levels 4 and 50 lie past the end and get 30 too, without a report.
    constexpr CostCase CASES[] = {{1, 10}, {2, 20}, {3, 30}, {4, 30}, {50, 30}};
    Engine::CapturingLogSink log;
    for (const CostCase& row : CASES) {
        SCOPED_TRACE(row.Level);
        EXPECT_EQ(row.Expected, data.GetCost(row.Level));
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST(UpgradeData, LevelBelowOnePaysTheFirstPriceAndNoPricesPayNothingBothReported) {
    Engine::CapturingLogSink log;
    const UpgradeData priced{"2", "", "", 6, {7, 9}};
    const UpgradeData unpriced{"3", "", "", 6, {}};

    EXPECT_EQ(7, priced.GetCost(0));
    // Level 2 is valid, so the empty list is the only fault; it gives 0 and an error, while a
    // level below one is only a warning.
    EXPECT_EQ(0, unpriced.GetCost(2));
    EXPECT_EQ((std::vector<std::string>{std::string(UpgradeData::LEVEL_BELOW_ONE) + "0 for upgrade \"2\""}),
              log.Messages(Engine::LogLevel::Warning));
    EXPECT_EQ((std::vector<std::string>{std::string(UpgradeData::NO_PRICES) + "\"3\""}),
              log.Messages(Engine::LogLevel::Error));
}

TEST(UpgradeData, ReadsItsJsonNamesAndHasNoMaximumUnlessGiven) {
    const UpgradeData data = Nobbin::Utilities::Json::Read<UpgradeData>(
        R"({"id": "3", "name": "Income", "desc": "More coin", "costList": [1, 3]})");

    EXPECT_EQ((UpgradeData{"3", "Income", "More coin", UpgradeData::NO_MAX_LEVEL, {1, 3}}), data);
    // The maximum is written as -1 although the input left it out.
    EXPECT_EQ(R"({"id":"3","name":"Income","desc":"More coin","maxLevel":-1,"costList":[1,3]})",
              Nobbin::Utilities::Json::Write(data));
}

} // namespace
