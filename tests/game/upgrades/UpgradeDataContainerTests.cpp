/*
 * Checks how an upgrade table is loaded, searched and judged usable. Load reads the asset below
 * the current Resources root and gives either a table or nothing plus one logged error, so the
 * loading cases point that root at the real assets or at a temporary folder and reset it
 * afterwards. Lookup and FindFault are also tried on tables built in memory, which need no file.
 */
#include "game/upgrades/UpgradeDataContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/TempFolder.h"
#include "engine/resources/Resources.h"

namespace {
using Game::Models::UpgradeData;
using Game::Models::UpgradeDataContainer;
namespace fs = std::filesystem;

TEST(UpgradeDataContainer, TheShippedTableHoldsTheFourUpgradesInOrder) {
    Engine::CapturingLogSink log;
    Engine::Resources::SetRoot(fs::path(GLIMMET_SOURCE_DIR) / "assets");
    const std::optional<UpgradeDataContainer> table = UpgradeDataContainer::Load();
    // Reset before the first ASSERT, which would otherwise leave the test early and let the
    // changed root carry over into later tests of the same process.
    Engine::Resources::ResetRoot();

    ASSERT_TRUE(table.has_value());
    EXPECT_TRUE(log.Entries().empty());
    std::vector<std::string> ids;
    for (const UpgradeData& entry : table->UpgradeDataDictionary()) {
        ids.push_back(entry.id);
    }
    EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3"}), ids);
    const UpgradeData* spawner = table->GetUpgradeData("0");
    ASSERT_NE(nullptr, spawner);
    // Spawn purchases leave the level of "0" unchanged, and the shipped entry sets no maximum for
    // it.
    EXPECT_EQ(UpgradeData::NO_MAX_LEVEL, spawner->maxLevel);
    EXPECT_FALSE(spawner->cost.empty());
}

TEST(UpgradeDataContainer, LookupGivesTheFirstEntryWithTheIdOrNone) {
    // The constructor accepts a repeated id; it is Load that turns such a table down. That makes
    // it possible to check here that lookup takes the first match in table order.
    const UpgradeDataContainer table({{"1", "first", "", 3, {1}}, {"2", "", "", 3, {1}}, {"1", "second", "", 3, {1}}});

    ASSERT_NE(nullptr, table.GetUpgradeData("1"));
    EXPECT_EQ("first", table.GetUpgradeData("1")->name);
    EXPECT_EQ(nullptr, table.GetUpgradeData("movementSpeed"));
    EXPECT_EQ(nullptr, table.GetUpgradeData(""));
}

// Text is written out as the whole table file, and Reason is the end of the expected error, after
// the file name.
struct BrokenTable {
    const char* Text;
    const char* Reason;
};

TEST(UpgradeDataContainer, UnusableTableIsReportedOnceWithItsFileAndReason) {
    // Entries are checked before the required ids: the second row also lacks "2" and "3", yet the
    // missing prices of "1" are reported. The last row lacks all four ids and names only "0". An
    // omitted costList counts as empty and an omitted maxLevel as no maximum, so rows can leave
    // out what they do not test.
    const BrokenTable CASES[] = {
        {R"({"_upgradeDataDictionary": []})", "the table has no upgrades (_upgradeDataDictionary is empty)"},
        {R"({"_upgradeDataDictionary": [{"id": "0", "costList": [14]}, {"id": "1"}]})",
         "_upgradeDataDictionary[1] (id \"1\") has no prices (costList is empty)"},
        {R"({"_upgradeDataDictionary": [{"id": "2", "costList": [2, -4]}]})",
         "_upgradeDataDictionary[0] (id \"2\") has a negative price at costList[1]"},
        {R"({"_upgradeDataDictionary": [{"id": 2, "costList": [2]}]})",
         "expected a string at _upgradeDataDictionary[0].id"},
        {R"({"_upgradeDataDictionary": [{"id": "0", "costList": [14]}, {"id": "1", "maxLevel": 0, "costList": [2]}]})",
         "_upgradeDataDictionary[1] (id \"1\") has maxLevel 0; it must be 1 or more, or -1 for no maximum"},
        {R"({"_upgradeDataDictionary": [{"id": "0", "maxLevel": -2, "costList": [14]}]})",
         "_upgradeDataDictionary[0] (id \"0\") has maxLevel -2; it must be 1 or more, or -1 for no maximum"},
        {R"({"_upgradeDataDictionary": [{"id": "0", "costList": [14]}, {"id": "1", "costList": [2]},)"
         R"( {"id": "2", "costList": [2]}, {"id": "1", "costList": [5]}, {"id": "3", "costList": [1]}]})",
         "_upgradeDataDictionary[3] (id \"1\") has the id of _upgradeDataDictionary[1]"},
        {R"({"_upgradeDataDictionary": [{"id": "0", "costList": [14]}, {"id": "1", "costList": [2]},)"
         R"( {"id": "3", "costList": [1]}]})",
         "the table has no upgrade with id \"2\" (digging speed)"},
        {R"({"_upgradeDataDictionary": [{"id": "income", "costList": [1]}]})",
         "the table has no upgrade with id \"0\" (the spawner)"},
    };
    Engine::Testing::TempFolder root;
    // An ofstream does not create folders, so without this the table files could not be written.
    fs::create_directories(root.Path() / "Data/Tables");
    const fs::path file = root.Path() / UpgradeDataContainer::ASSET_PATH;
    Engine::Resources::SetRoot(root.Path());
    Engine::CapturingLogSink log;
    for (const BrokenTable& row : CASES) {
        SCOPED_TRACE(row.Text);
        // The temporary stream replaces the previous row's text and is closed at the end of the
        // statement, so Load finds the complete file.
        std::ofstream(file) << row.Text;
        log.Clear();

        EXPECT_FALSE(UpgradeDataContainer::Load().has_value());
        // Comparing the whole list also proves that a row logs a single error. The path is
        // expected with forward slashes, which generic_string gives on every platform.
        EXPECT_EQ(
            (std::vector<std::string>{"Resources: could not load '" + file.generic_string() + "': " + row.Reason}),
            log.Messages(Engine::LogLevel::Error));
    }
    Engine::Resources::ResetRoot();
}

TEST(UpgradeDataContainer, ATableWithTheFourUpgradesAndMaximaOfOneOrNoneHasNoFault) {
    // The accepted limits in one table: required ids in mixed order, an additional id "7", and a
    // maxLevel of 1, the smallest allowed, beside -1 for none.
    const UpgradeDataContainer table({{"3", "", "", 1, {1}},
                                      {"0", "", "", -1, {14}},
                                      {"7", "", "", 2, {3}},
                                      {"2", "", "", 6, {2}},
                                      {"1", "", "", -1, {2}}});
    EXPECT_EQ(std::nullopt, table.FindFault());
}

} // namespace
