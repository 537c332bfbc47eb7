/*
 * Checks the stone table's lookup by kind and its check of its own rows. A kind is a row index
 * counted from zero; values past the end read the last row silently, negative ones read the first
 * row with a warning, and an empty table gives default stats. FindFault is tried by spoiling one
 * row of an otherwise valid table at a time, so the expected text can name the exact row and
 * member.
 */
#include "game/tables/BreakableStatContainer.h"

#include <gtest/gtest.h>

#include <limits>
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
        // Row 6 gets Level 10 instead of 6, so in the last row the Level differs from the index,
        // and FindFault accepts the table.
        list.push_back({row == 6 ? 10 : row, health, 1.0f, health});
    }
    return BreakableStatContainer(std::move(list));
}

struct KindCase {
    int32_t Kind;
    float ExpectedHealth;
};

// Health gives away the row: kind 5 reads 10 × 6 = 60, while 6, 7, 10 and 1000 all read row 6 with
// 70, and none of them is logged.
TEST(BreakableStatContainer, KindsCountFromZeroAndEveryValuePastTheEndReadsTheEndRow) {
    const BreakableStatContainer table = SevenRows();
    // 10 is the end stone's Level, which its health bar looks up.
    constexpr KindCase CASES[] = {{0, 10}, {1, 20}, {5, 60}, {6, 70}, {7, 70}, {10, 70}, {1000, 70}};
    Engine::CapturingLogSink log;
    for (const KindCase& row : CASES) {
        SCOPED_TRACE(row.Kind);
        EXPECT_EQ(row.ExpectedHealth, table.GetBreakableStats(row.Kind).Health);
    }
    // StoneKind is declared in this file, so these two calls show that the lookup takes an enum as
    // well as a plain number.
    EXPECT_EQ(10.0f, table.GetBreakableStats(StoneKind::level1).Health);
    EXPECT_EQ(10, table.GetBreakableStats(StoneKind::end).Level);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(BreakableStatContainer, NegativeKindIsReportedAndReadsTheFirstRow) {
    const BreakableStatContainer table = SevenRows();
    Engine::CapturingLogSink log;

    // Row 0 is returned whole, and the warning ends with the kind that was asked for.
    EXPECT_EQ(table.BreakableStatsList().front(), table.GetBreakableStats(-1));
    EXPECT_EQ((std::vector<std::string>{std::string(BreakableStatContainer::INDEX_BELOW_TABLE) + "-1"}),
              log.Messages(Engine::LogLevel::Warning));
}

TEST(BreakableStatContainer, EmptyTableGivesDefaultStatsWithAWarningAndIsAFault) {
    const BreakableStatContainer table;
    Engine::CapturingLogSink log;

    EXPECT_EQ(BreakableStats{}, table.GetBreakableStats(-1));
    EXPECT_EQ(BreakableStats{}, table.GetBreakableStats(0));
    // One warning for each lookup: the negative kind on an empty table is not reported a second
    // time for being negative.
    EXPECT_EQ(2u, log.Count(Engine::LogLevel::Warning));
    EXPECT_TRUE(table.FindFault().has_value());
}

TEST(BreakableStatContainer, ARowWithoutHealthAValueOrTheEndStonesRowIsAFault) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::string list = "_breakableStatDictionary.BreakableStatsList";
    struct Case {
        const char* Name;
        size_t Row;
        BreakableStats Stats;
        std::string Fault; // empty: none
    };
    // Health and DefaultHealth must be above 0, but EconomicValue may be 0, as the first case
    // shows. The last case has valid amounts and fails on its Level alone, since row 6 is reserved
    // for the end stone.
    const Case CASES[] = {
        {"a stone that pays nothing", 2, {2, 30, 0, 30}, ""},
        {"no health", 2, {2, 0, 1, 30}, list + "[2].Health is 0; it must be a finite number above 0"},
        {"a null health",
         2,
         {2, nan, 1, 30},
         list + "[2].Health is not a number (null or NaN); it must be a finite number above 0"},
        {"a negative value",
         3,
         {3, 40, -0.5f, 40},
         list + "[3].EconomicValue is -0.5; it must be a finite number, 0 or more"},
        {"no default health",
         6,
         {10, 100, 5, -1},
         list + "[6].DefaultHealth is -1; it must be a finite number above 0"},
        {"the end stone's row of another look",
         6,
         {5, 100, 5, 100},
         list + "[6].Level is 5; the end stone's row must have Level 10"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.Name);
        std::vector<BreakableStats> rows = SevenRows().BreakableStatsList();
        // Each case starts from a fresh valid list, so the replaced row holds the only fault there
        // can be.
        rows[c.Row] = c.Stats;
        EXPECT_EQ(c.Fault, BreakableStatContainer(rows).FindFault().value_or(""));
    }
    std::vector<BreakableStats> sixRows = SevenRows().BreakableStatsList();
    // Without its last row the list still holds six valid rows; it is the missing index 6 that
    // makes it a fault.
    sixRows.pop_back();
    EXPECT_EQ(list + " has 6 rows; the end stone's row, " + list + "[6], is missing",
              BreakableStatContainer(sixRows).FindFault().value_or(""));
}

} // namespace
