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

const fs::path SHIPPED_ASSETS = fs::path(GLIMMET_SOURCE_DIR) / "assets";

// An asset root holding a copy of the shipped tables, for a case to damage one of them.
class GameTablesFolder : public testing::Test {
protected:
    GameTablesFolder() {
        fs::create_directories(Tables());
        for (const fs::directory_entry& file : fs::directory_iterator(SHIPPED_ASSETS / GameTables::FOLDER)) {
            fs::copy_file(file.path(), Tables() / file.path().filename());
        }
        Engine::Resources::SetRoot(_root.Path());
    }
    ~GameTablesFolder() override { Engine::Resources::ResetRoot(); }

    fs::path Tables() const { return _root.Path() / GameTables::FOLDER; }
    void Write(std::string_view file, std::string_view text) const { std::ofstream(Tables() / file) << text; }
    std::string ErrorFor(std::string_view file, std::string_view reason) const {
        return "Resources: could not load '" + (Tables() / file).generic_string() + "': " + std::string(reason);
    }

    Engine::Testing::TempFolder _root;
    Engine::CapturingLogSink log;
};

TEST(GameTablesAssets, TheShippedTablesLoadWithTheirRows) {
    Engine::CapturingLogSink log;
    Engine::Resources::SetRoot(SHIPPED_ASSETS);
    const std::optional<GameTables> tables = GameTables::Load();
    Engine::Resources::ResetRoot();

    ASSERT_TRUE(tables.has_value());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(20u, tables->Characters.CharacterStatsList().size());
    EXPECT_EQ((Game::Models::CharacterStats{2, 1, 1, 5}), tables->Characters.GetCharacterStats(1));
    EXPECT_EQ(tables->Characters.CharacterStatsList().back(), tables->Characters.GetCharacterStats(25));

    EXPECT_EQ(7u, tables->Breakables.BreakableStatsList().size());
    EXPECT_EQ((Game::Models::BreakableStats{0, 10, 1, 10}), tables->Breakables.GetBreakableStats(0));
    EXPECT_EQ(10, tables->Breakables.GetBreakableStats(6).Level);
    EXPECT_EQ(10, tables->Breakables.GetBreakableStats(10).Level); // the end stone's Level reads its own row

    EXPECT_EQ(3u, tables->AreaBuffs.AreaBuffStatsList().size());
    EXPECT_EQ(14u, tables->Economy.Earnings().size());
    EXPECT_EQ((std::pair<int32_t, int32_t>{100, 25}), tables->Economy.GetEarning(1));
}

struct BrokenTable {
    const char* File;
    const char* Text;
    const char* Reason;
};

TEST_F(GameTablesFolder, BrokenOrEmptyTableIsReportedOnceByFileAndNothingLoads) {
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
        const std::string original = [&] {
            std::ifstream in(Tables() / row.File);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        Write(row.File, row.Text);
        log.Clear();

        EXPECT_FALSE(GameTables::Load().has_value());
        const std::vector<std::string> errors = log.Messages(Engine::LogLevel::Error);
        ASSERT_EQ(1u, errors.size());
        if (row.Reason) {
            EXPECT_EQ(ErrorFor(row.File, row.Reason), errors[0]);
        } else {
            EXPECT_TRUE(errors[0].starts_with(ErrorFor(row.File, ""))) << errors[0];
        }
        Write(row.File, original);
    }
    log.Clear();
    EXPECT_TRUE(GameTables::Load().has_value());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GameTablesFolder, MissingTablesAreEachNamed) {
    fs::remove(Tables() / GameTables::ECONOMY_FILE);
    fs::remove(Tables() / GameTables::CHARACTER_STATS_FILE);

    EXPECT_FALSE(GameTables::Load().has_value());
    const std::vector<std::string> errors = log.Messages(Engine::LogLevel::Error);
    ASSERT_EQ(2u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find((Tables() / GameTables::CHARACTER_STATS_FILE).generic_string()));
    EXPECT_NE(std::string::npos, errors[1].find((Tables() / GameTables::ECONOMY_FILE).generic_string()));
}

} // namespace
