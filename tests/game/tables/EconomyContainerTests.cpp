/*
 * Checks which earnings a game level reads and which amounts the table refuses. Level L reads row
 * L - 1, later levels repeat the last row silently, and a level below one reads the first row with
 * a warning. An empty table pays nothing but warns on each lookup.
 */
#include "game/tables/EconomyContainer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace {
using Game::Models::Earning;
using Game::Models::EconomyContainer;

// Ten rows: game level L wins 100 × L and loses L.
EconomyContainer TenRows() {
    std::vector<Earning> list;
    for (int32_t level = 1; level <= 10; ++level) {
        list.push_back({100 * level, level});
    }
    return EconomyContainer(std::move(list));
}

// Expected holds the win amount first and the lose amount second, in the order GetEarning returns
// them.
struct LevelCase {
    int32_t Level;
    std::pair<int32_t, int32_t> Expected;
};

TEST(EconomyContainer, GameLevelsCountFromOneAndLaterLevelsReadTheLastRow) {
    const EconomyContainer table = TenRows();
    // Level 2 reads row 1, which is (200, 2); levels 11 and 25 lie past the ten rows and read row
    // 9, which is (1000, 10).
    const LevelCase CASES[] = {{1, {100, 1}}, {2, {200, 2}}, {10, {1000, 10}}, {11, {1000, 10}}, {25, {1000, 10}}};
    Engine::CapturingLogSink log;
    for (const LevelCase& row : CASES) {
        SCOPED_TRACE(row.Level);
        EXPECT_EQ(row.Expected, table.GetEarning(row.Level));
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST(EconomyContainer, LevelBelowOneIsReportedAndReadsTheFirstRow) {
    const EconomyContainer table = TenRows();
    Engine::CapturingLogSink log;

    EXPECT_EQ((std::pair<int32_t, int32_t>{100, 1}), table.GetEarning(0));
    EXPECT_EQ((std::vector<std::string>{std::string(EconomyContainer::LEVEL_BELOW_TABLE) + "0"}),
              log.Messages(Engine::LogLevel::Warning));
}

TEST(EconomyContainer, EmptyTablePaysNothingWithAWarningAndIsAFault) {
    const EconomyContainer table;
    Engine::CapturingLogSink log;

    EXPECT_EQ((std::pair<int32_t, int32_t>{0, 0}), table.GetEarning(0));
    EXPECT_EQ((std::pair<int32_t, int32_t>{0, 0}), table.GetEarning(3));
    // Two lookups, two warnings: level 0 on an empty table is not reported twice.
    EXPECT_EQ(2u, log.Count(Engine::LogLevel::Warning));
    EXPECT_TRUE(table.FindFault().has_value());
}

TEST(EconomyContainer, ANegativeAmountIsAFaultNamingRowAndMember) {
    // Both amounts may be 0; only negative ones are faults, as the two cases below show for each
    // member.
    EXPECT_EQ(std::nullopt, EconomyContainer({{0, 0}, {100, 25}}).FindFault());
    EXPECT_EQ("_earnings[1].winEarningAmount is -100; it must be 0 or more",
              EconomyContainer({{100, 25}, {-100, 25}}).FindFault().value_or(""));
    EXPECT_EQ("_earnings[0].loseEarningAmount is -1; it must be 0 or more",
              EconomyContainer({{100, -1}, {100, 25}}).FindFault().value_or(""));
}

} // namespace
