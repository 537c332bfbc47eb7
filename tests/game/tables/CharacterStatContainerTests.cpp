/*
 * Checks the character table's lookup by level and its check of its own rows. Levels count from
 * one, so level L reads row L - 1; levels past the end read the last row silently, and levels
 * below one read the first row with a warning. FindFault returns the first fault it meets as text
 * naming row and member, or nothing for a usable table.
 */
#include "game/tables/CharacterStatContainer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "util/ListExtensions.h"

namespace {
using Game::Models::CharacterStatContainer;
using Game::Models::CharacterStats;

// Rows told apart by their damage, which is the row index.
CharacterStatContainer TableOf(int rows) {
    std::vector<CharacterStats> list;
    for (int row = 0; row < rows; ++row) {
        list.push_back({2.0f + row, 1.0f, static_cast<float>(row), 5 * (row + 1)});
    }
    return CharacterStatContainer(std::move(list));
}

// ExpectedRow is a float because it is compared with Damage, which TableOf sets to the row index.
struct LevelCase {
    int32_t Level;
    float ExpectedRow;
};

TEST(CharacterStatContainer, LevelsCountFromOneAndEveryLevelPastTheEndReadsTheLastRow) {
    const CharacterStatContainer table = TableOf(5);
    // With five rows, level 4 reads row 3 and level 5 reads row 4; 6, 9 and 1000000 stay at row 4.
    constexpr LevelCase CASES[] = {{1, 0}, {2, 1}, {4, 3}, {5, 4}, {6, 4}, {9, 4}, {1000000, 4}};
    Engine::CapturingLogSink log;
    for (const LevelCase& row : CASES) {
        SCOPED_TRACE(row.Level);
        EXPECT_EQ(row.ExpectedRow, table.GetCharacterStats(row.Level).Damage);
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST(CharacterStatContainer, LevelBelowOneIsReportedAndReadsTheFirstRow) {
    const CharacterStatContainer table = TableOf(3);
    Engine::CapturingLogSink log;

    EXPECT_EQ(table.CharacterStatsList().front(), table.GetCharacterStats(0));
    EXPECT_EQ(table.CharacterStatsList().front(), table.GetCharacterStats(-4));
    // One warning for each lookup, in call order, each ending with the level that was asked for.
    EXPECT_EQ((std::vector<std::string>{std::string(CharacterStatContainer::LEVEL_BELOW_TABLE) + "0",
                                        std::string(CharacterStatContainer::LEVEL_BELOW_TABLE) + "-4"}),
              log.Messages(Engine::LogLevel::Warning));
}

TEST(CharacterStatContainer, EmptyTableGivesDefaultStatsWithAWarningAndIsAFault) {
    const CharacterStatContainer table;
    Engine::CapturingLogSink log;

    EXPECT_EQ(CharacterStats{}, table.GetCharacterStats(0));
    EXPECT_EQ(CharacterStats{}, table.GetCharacterStats(3));
    // Level 0 is also below the table, yet it adds just one warning: an empty table is reported
    // once for each lookup.
    EXPECT_EQ(2u, log.Count(Engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains(Game::Utilities::ListExtensions::EMPTY_LIST_WARNING));
    EXPECT_TRUE(table.FindFault().has_value());
}

TEST(CharacterStatContainer, ARowWithoutASpeedDamageOrCapacityAboveZeroIsAFaultNamingRowAndMember) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::string row = "_characterStatDictionary.characterStatsList[1].";
    struct Case {
        CharacterStats Row;
        std::string Fault; // empty: none
    };
    // The first row shows that any amount above 0 will do, however small. Infinity is refused
    // although it is above 0. The last row has four bad members and is reported for MovementSpeed
    // alone, the first of them.
    const Case CASES[] = {
        {{0.01f, 0.5f, 0.25f, 1}, ""},
        {{0, 1, 1, 5}, row + "MovementSpeed is 0; it must be a finite number above 0"},
        {{-2, 1, 1, 5}, row + "MovementSpeed is -2; it must be a finite number above 0"},
        {{2, nan, 1, 5}, row + "DiggingSpeed is not a number (null or NaN); it must be a finite number above 0"},
        {{2, 1, inf, 5}, row + "Damage is inf; it must be a finite number above 0"},
        {{2, 1, -1, 5}, row + "Damage is -1; it must be a finite number above 0"},
        {{2, 1, 1, 0}, row + "Capacity is 0; it must be above 0"},
        {{0, nan, 0, 0}, row + "MovementSpeed is 0; it must be a finite number above 0"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.Fault);
        // The row under test stands between two valid ones, which is why the expected texts name
        // index 1.
        const CharacterStatContainer table({{2, 1, 1, 5}, c.Row, {3, 1, 2, 9}});
        EXPECT_EQ(c.Fault, table.FindFault().value_or(""));
    }
}

} // namespace
