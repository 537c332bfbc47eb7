#include "game/tables/BreakableStatContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {
using Game::Models::BreakableStatContainer;
using Game::Models::BreakableStats;

// The seven stone kinds as the level data numbers them.
enum class StoneKind : int32_t { level1 = 0, level2, level3, level4, level5, level6, end };

// Seven rows told apart by their health (10 × (row + 1)); the last is the end stone's row with Level 10.
BreakableStatContainer SevenRows() {
    std::vector<BreakableStats> list;
    for (int row = 0; row < 7; ++row) {
        const float health = 10.0f * (row + 1);
        list.push_back({row == 6 ? 10 : row, health, 1.0f, health});
    }
    return BreakableStatContainer(std::move(list));
}

struct KindCase {
    int32_t Kind;
    float ExpectedHealth;
};

TEST(BreakableStatContainer, KindsCountFromZeroAndEveryValuePastTheEndReadsTheEndRow) {
    const BreakableStatContainer table = SevenRows();
    // 10 is the end stone's Level, which its health bar looks up.
    constexpr KindCase CASES[] = {{0, 10}, {1, 20}, {5, 60}, {6, 70}, {7, 70}, {10, 70}, {1000, 70}};
    Engine::CapturingLogSink log;
    for (const KindCase& row : CASES) {
        SCOPED_TRACE(row.Kind);
        EXPECT_EQ(row.ExpectedHealth, table.GetBreakableStats(row.Kind).Health);
    }
    EXPECT_EQ(10.0f, table.GetBreakableStats(StoneKind::level1).Health);
    EXPECT_EQ(10, table.GetBreakableStats(StoneKind::end).Level);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(BreakableStatContainer, NegativeKindIsReportedAndReadsTheFirstRow) {
    const BreakableStatContainer table = SevenRows();
    Engine::CapturingLogSink log;

    EXPECT_EQ(table.BreakableStatsList().front(), table.GetBreakableStats(-1));
    EXPECT_EQ((std::vector<std::string>{std::string(BreakableStatContainer::INDEX_BELOW_TABLE) + "-1"}),
              log.Messages(Engine::LogLevel::Warning));
}

TEST(BreakableStatContainer, EmptyTableGivesDefaultStatsWithAWarningAndIsAFault) {
    const BreakableStatContainer table;
    Engine::CapturingLogSink log;

    EXPECT_EQ(BreakableStats{}, table.GetBreakableStats(-1));
    EXPECT_EQ(BreakableStats{}, table.GetBreakableStats(0));
    EXPECT_EQ(2u, log.Count(Engine::LogLevel::Warning));
    EXPECT_TRUE(table.FindFault().has_value());
}

} // namespace
