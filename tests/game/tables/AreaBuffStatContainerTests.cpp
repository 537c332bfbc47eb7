/*
 * Checks how the area buff table picks a row for an index and how it judges its own rows. Lookups
 * give a row even for an index outside the table, with a warning only when it is negative or the
 * table is empty, while FindFault reports unusable data as text. A capturing log sink is set up
 * before the lookups, so that silence can be checked as well as warnings.
 */
#include "game/tables/AreaBuffStatContainer.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {
using Game::Models::AreaBuffStatContainer;
using Game::Models::AreaBuffStats;

TEST(AreaBuffStatContainer, RowsCountFromZeroAndPastTheEndReadTheLastRow) {
    // Type equals the row index here, so it tells which row was read: index 50 gives Type 2, the
    // last row.
    const AreaBuffStatContainer table({{0, 20, false}, {1, 25, false}, {2, 30, false}});
    struct Case {
        int32_t Index;
        int32_t ExpectedType;
    };
    constexpr Case CASES[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {50, 2}};
    Engine::CapturingLogSink log;
    for (const Case& row : CASES) {
        SCOPED_TRACE(row.Index);
        EXPECT_EQ(row.ExpectedType, table.GetAreaBuffStats(row.Index).Type);
    }
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_EQ(0, table.GetAreaBuffStats(-2).Type);
    // Comparing the whole list also proves that the lookups above added no warning.
    EXPECT_EQ((std::vector<std::string>{std::string(AreaBuffStatContainer::INDEX_BELOW_TABLE) + "-2"}),
              log.Messages(Engine::LogLevel::Warning));
}

TEST(AreaBuffStatContainer, EmptyTableGivesDefaultStatsWithAWarningAndIsAFault) {
    const AreaBuffStatContainer table;
    Engine::CapturingLogSink log;

    EXPECT_EQ(AreaBuffStats{}, table.GetAreaBuffStats(0));
    EXPECT_EQ(1u, log.Count(Engine::LogLevel::Warning));
    EXPECT_TRUE(table.FindFault().has_value());
}

TEST(AreaBuffStatContainer, ANegativeOrNullBonusIsAFaultNamingRowAndMember) {
    const std::string row = "_areaBuffStatsDictionary.AreaBuffStatsList[1].";
    // A bonus of 0 is the lowest value accepted.
    EXPECT_EQ(std::nullopt, AreaBuffStatContainer({{0, 20, false}, {1, 0, false}}).FindFault());
    EXPECT_EQ(row + "IncreaseAmount is -20; it must be a finite number, 0 or more",
              AreaBuffStatContainer({{0, 20, false}, {1, -20, false}}).FindFault().value_or(""));
    EXPECT_EQ(row + "IncreaseAmount is not a number (null or NaN); it must be a finite number, 0 or more",
              AreaBuffStatContainer({{0, 20, false}, {1, std::numeric_limits<float>::quiet_NaN(), false}})
                  .FindFault()
                  .value_or(""));
}

} // namespace
