#include "game/tables/AreaBuffStatContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {
using Game::Models::AreaBuffStatContainer;
using Game::Models::AreaBuffStats;

TEST(AreaBuffStatContainer, RowsCountFromZeroAndPastTheEndReadTheLastRow) {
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

} // namespace
