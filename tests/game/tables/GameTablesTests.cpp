/*
 * Checks that the four game tables load together from JSON files under the resource root, or not
 * at all. One test reads the shipped files; the others work on a temporary copy, damage or remove
 * tables in it and call GameTables::Load again. A failed load must give no tables and log an error
 * for each bad file with its path and the reason. The resource root is shared by the whole
 * process, so each test that sets it must also reset it.
 */
#include "game/tables/GameTables.h"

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
using Game::Models::GameTables;
namespace fs = std::filesystem;

// GLIMMET_SOURCE_DIR is a macro the build has to supply; the path therefore does not depend on the
// working directory.
const fs::path SHIPPED_ASSETS = fs::path(GLIMMET_SOURCE_DIR) / "assets";

// An asset root holding a copy of the shipped tables, for a case to damage one of them.
class GameTablesFolder : public testing::Test {
protected:
    // Copies the files before pointing the resource root at the copy. A test starts with four
    // usable tables and can overwrite them without touching the shipped ones.
    GameTablesFolder() {
        fs::create_directories(Tables());
        for (const fs::directory_entry& file : fs::directory_iterator(SHIPPED_ASSETS / GameTables::FOLDER)) {
            fs::copy_file(file.path(), Tables() / file.path().filename());
        }
        Engine::Resources::SetRoot(_root.Path());
    }
    // Runs before the members are destroyed, so the root no longer points at the temporary folder
    // when that goes away.
    ~GameTablesFolder() override { Engine::Resources::ResetRoot(); }

    fs::path Tables() const { return _root.Path() / GameTables::FOLDER; }
    // Replaces the whole file. The stream is a temporary that closes at the end of the statement,
    // so the text is on disk before the next Load.
    void Write(std::string_view file, std::string_view text) const { std::ofstream(Tables() / file) << text; }
    // Builds the expected log line. An empty reason gives just the part up to and including the
    // colon and space, which serves as a prefix where the reason's wording is not fixed.
    std::string ErrorFor(std::string_view file, std::string_view reason) const {
        return "Resources: could not load '" + (Tables() / file).generic_string() + "': " + std::string(reason);
    }

    Engine::Testing::TempFolder _root;
    // Captures from before the constructor's body runs; tests that load more than once clear it
    // between loads.
    Engine::CapturingLogSink log;
};

TEST(GameTablesAssets, TheShippedTablesLoadWithTheirRows) {
    Engine::CapturingLogSink log;
    Engine::Resources::SetRoot(SHIPPED_ASSETS);
    const std::optional<GameTables> tables = GameTables::Load();
    // Reset before the first ASSERT, which leaves the test on failure and would otherwise keep the
    // root set for later tests.
    Engine::Resources::ResetRoot();

    ASSERT_TRUE(tables.has_value());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(20u, tables->Characters.CharacterStatsList().size());
    EXPECT_EQ((Game::Models::CharacterStats{1.8f, 0.9f, 1, 5}), tables->Characters.GetCharacterStats(1));
    // Level 25 lies past the 20 rows and reads the last one.
    EXPECT_EQ(tables->Characters.CharacterStatsList().back(), tables->Characters.GetCharacterStats(25));

    EXPECT_EQ(7u, tables->Breakables.BreakableStatsList().size());
    EXPECT_EQ((Game::Models::BreakableStats{0, 14, 1, 14}), tables->Breakables.GetBreakableStats(0));
    EXPECT_EQ(10, tables->Breakables.GetBreakableStats(6).Level);
    EXPECT_EQ(10, tables->Breakables.GetBreakableStats(10).Level); // the end stone's Level reads its own row

    EXPECT_EQ(3u, tables->AreaBuffs.AreaBuffStatsList().size());
    EXPECT_EQ(14u, tables->Economy.Earnings().size());
    EXPECT_EQ((std::pair<int32_t, int32_t>{100, 25}), tables->Economy.GetEarning(1));
}

// A null Reason means that only the start of the error, up to the file's name, is checked.
struct BrokenTable {
    const char* File;
    const char* Text;
    const char* Reason;
};

TEST_F(GameTablesFolder, BrokenOrEmptyTableIsReportedOnceByFileAndNothingLoads) {
    // An empty list and a missing one ("{}") give the same reason. The last text breaks off in the
    // middle of the JSON, and its reason is left open.
    const BrokenTable CASES[] = {
        {"CharacterStats.json", R"({"_characterStatDictionary": {"characterStatsList": []}})",
         "the table has no rows (_characterStatDictionary.characterStatsList is empty)"},
        {"BreakableStats.json", "{}", "the table has no rows (_breakableStatDictionary.BreakableStatsList is empty)"},
        {"Economy.json", R"({"_earnings": [{"winEarningAmount": "a lot"}]})",
         "expected a 32-bit integer at _earnings[0].winEarningAmount"},
        {"AreaBuffStats.json", R"({"_areaBuffStatsDictionary": )", nullptr},
    };
    for (const BrokenTable& row : CASES) {
        SCOPED_TRACE(row.File);
        // Keeps the file's text so it can be put back after this case; otherwise the next case
        // would find two broken tables and log two errors.
        const std::string original = [&] {
            std::ifstream in(Tables() / row.File);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        Write(row.File, row.Text);
        log.Clear();

        EXPECT_FALSE(GameTables::Load().has_value());
        const std::vector<std::string> errors = log.Messages(Engine::LogLevel::Error);
        // ASSERT rather than EXPECT, because errors[0] is read next and must exist.
        ASSERT_EQ(1u, errors.size());
        if (row.Reason) {
            EXPECT_EQ(ErrorFor(row.File, row.Reason), errors[0]);
        } else {
            EXPECT_TRUE(errors[0].starts_with(ErrorFor(row.File, ""))) << errors[0];
        }
        Write(row.File, original);
    }
    log.Clear();
    // With all the originals back the same folder loads silently, so the failures came from the
    // damaged texts alone.
    EXPECT_TRUE(GameTables::Load().has_value());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GameTablesFolder, RowsTheGameCannotUseAreReportedNamingFileRowAndMember) {
    const std::string character = R"({"MovementSpeed": 2, "DiggingSpeed": 1, "Damage": 1, "Capacity": 5})";
    // Puts the row under test after a valid one, so its faults are named at index 1.
    const auto characters = [&](const std::string& row) {
        return R"({"_characterStatDictionary": {"characterStatsList": [)" + character + ", " + row + "]}}";
    };
    // Puts the row under test at index 5, after five valid rows with Levels 0 to 4 and before the
    // end stone's row at index 6. The table is thus complete, and only the inserted row can be at
    // fault.
    const auto stones = [](const std::string& row) {
        std::string text = R"({"_breakableStatDictionary": {"BreakableStatsList": [)";
        for (int i = 0; i < 5; ++i) {
            text +=
                R"({"Level": )" + std::to_string(i) + R"(, "Health": 10, "EconomicValue": 1, "DefaultHealth": 10}, )";
        }
        return text + row + R"(, {"Level": 10, "Health": 100, "EconomicValue": 5, "DefaultHealth": 100}]}})";
    };
    // These texts are well-formed JSON, unlike some of the broken tables above; what is refused is
    // a value or a missing row.
    struct Row {
        const char* File;
        std::string Text;
        std::string Reason; // the whole reason, or (for a null) the place it names
        bool Exact;
    };
    const Row CASES[] = {
        {"CharacterStats.json", characters(R"({"MovementSpeed": 2, "DiggingSpeed": 1, "Damage": 0, "Capacity": 5})"),
         "_characterStatDictionary.characterStatsList[1].Damage is 0; it must be a finite number above 0", true},
        {"CharacterStats.json", characters(R"({"MovementSpeed": -2, "DiggingSpeed": 1, "Damage": 1, "Capacity": 5})"),
         "_characterStatDictionary.characterStatsList[1].MovementSpeed is -2; it must be a finite number above 0",
         true},
        {"CharacterStats.json", characters(R"({"MovementSpeed": 2, "DiggingSpeed": 1, "Damage": 1, "Capacity": 0})"),
         "_characterStatDictionary.characterStatsList[1].Capacity is 0; it must be above 0", true},
        {"CharacterStats.json", characters(R"({"MovementSpeed": 2, "DiggingSpeed": null, "Damage": 1, "Capacity": 5})"),
         "_characterStatDictionary.characterStatsList[1].DiggingSpeed", false},
        {"BreakableStats.json", stones(R"({"Level": 5, "Health": 0, "EconomicValue": 1, "DefaultHealth": 10})"),
         "_breakableStatDictionary.BreakableStatsList[5].Health is 0; it must be a finite number above 0", true},
        {"BreakableStats.json", stones(R"({"Level": 5, "Health": null, "EconomicValue": 1, "DefaultHealth": 10})"),
         "_breakableStatDictionary.BreakableStatsList[5].Health", false},
        {"BreakableStats.json", stones(R"({"Level": 5, "Health": 10, "EconomicValue": -1, "DefaultHealth": 10})"),
         "_breakableStatDictionary.BreakableStatsList[5].EconomicValue is -1; it must be a finite number, 0 or more",
         true},
        {"BreakableStats.json",
         R"({"_breakableStatDictionary": {"BreakableStatsList": [{"Level": 0, "Health": 10, "EconomicValue": 1, "DefaultHealth": 10}]}})",
         "_breakableStatDictionary.BreakableStatsList has 1 rows; the end stone's row, "
         "_breakableStatDictionary.BreakableStatsList[6], is missing",
         true},
        {"Economy.json", R"({"_earnings": [{"winEarningAmount": 100, "loseEarningAmount": -25}]})",
         "_earnings[0].loseEarningAmount is -25; it must be 0 or more", true},
        {"AreaBuffStats.json",
         R"({"_areaBuffStatsDictionary": {"AreaBuffStatsList": [{"Type": 0, "IncreaseAmount": -20, "IsActive": false}]}})",
         "_areaBuffStatsDictionary.AreaBuffStatsList[0].IncreaseAmount is -20; it must be a finite number, 0 or more",
         true},
    };
    for (const Row& row : CASES) {
        SCOPED_TRACE(row.Reason);
        const std::string original = [&] {
            std::ifstream in(Tables() / row.File);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        Write(row.File, row.Text);
        log.Clear();

        EXPECT_FALSE(GameTables::Load().has_value());
        const std::vector<std::string> errors = log.Messages(Engine::LogLevel::Error);
        // Exactly one error even though the other three tables are fine: they are not mentioned,
        // and still nothing is loaded.
        ASSERT_EQ(1u, errors.size());
        if (row.Exact) {
            EXPECT_EQ(ErrorFor(row.File, row.Reason), errors[0]);
        } else {
            // A null is NaN to the row check, or refused by the JSON reader where it takes no null for a number.
            EXPECT_TRUE(errors[0].starts_with(ErrorFor(row.File, ""))) << errors[0];
            EXPECT_NE(std::string::npos, errors[0].find(row.Reason)) << errors[0];
        }
        Write(row.File, original);
    }
}

TEST_F(GameTablesFolder, AHugeTableIsCheckedRowByRowAtOnce) {
    // The valid rows take indices 0 to 199999, so the bad one added after the loop is at index
    // 200000. The check has to go through the whole list to find it.
    constexpr int ROWS = 200000;
    std::string text = R"({"_earnings": [)";
    for (int i = 0; i < ROWS; ++i) {
        text += R"({"winEarningAmount": 100, "loseEarningAmount": 25}, )";
    }
    text += R"({"winEarningAmount": -1, "loseEarningAmount": 25}]})";
    Write(GameTables::ECONOMY_FILE, text);

    EXPECT_FALSE(GameTables::Load().has_value());
    // The whole list is compared, so the valid rows before the bad one must not log any error.
    EXPECT_EQ((std::vector<std::string>{ErrorFor(GameTables::ECONOMY_FILE,
                                                 "_earnings[200000].winEarningAmount is -1; it must be 0 or more")}),
              log.Messages(Engine::LogLevel::Error));
}

TEST_F(GameTablesFolder, MissingTablesAreEachNamed) {
    // Economy is removed first but reported second: the errors follow the order in which the
    // tables are loaded, and a missing file does not stop the later ones from being tried.
    fs::remove(Tables() / GameTables::ECONOMY_FILE);
    fs::remove(Tables() / GameTables::CHARACTER_STATS_FILE);

    EXPECT_FALSE(GameTables::Load().has_value());
    const std::vector<std::string> errors = log.Messages(Engine::LogLevel::Error);
    ASSERT_EQ(2u, errors.size());
    // Only the path is looked for, because the reason for a file that cannot be opened is not
    // fixed here.
    EXPECT_NE(std::string::npos, errors[0].find((Tables() / GameTables::CHARACTER_STATS_FILE).generic_string()));
    EXPECT_NE(std::string::npos, errors[1].find((Tables() / GameTables::ECONOMY_FILE).generic_string()));
}

} // namespace
