// glimmet-sim --export and --import, and the settings' "Export save" and "Import save" buttons the sim presses.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "data/transfer/SaveFile.h"
#include "engine/prefs/TempFolder.h"

namespace Game::Sim::Testing {
namespace {

// The file is read in binary mode, so the comparisons below see its exact bytes with no line-end
// translation. A file that cannot be opened gives an empty string rather than an error, the same
// as an empty file.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file of the folder with its bytes: the store, its journal, the log.
std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder) {
    // Directory iteration has no fixed order, so the map sorts by file name and two snapshots can
    // be compared with ==. A file added, removed or changed between them makes them differ.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.emplace(entry.path().filename().string(), ReadText(entry.path()));
    }
    return files;
}

// Replaces the first occurrence of from and leaves later ones alone. If from is absent the test
// fails but goes on with the text unchanged. Without that check, a change in the export's spelling
// or indentation would turn a damaged sample into a good one unnoticed.
std::string ReplaceOnce(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(std::string::npos, at) << "no " << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The currency added between the two buys pays for the second miner, so the script ends with a
// spawnerCount of 2, which the resumed game is checked for.
constexpr const char* PLAY = R"([{"buy": 1}, {"debug": "AddCurrency"}, {"buy": 1}, {"wait": 2}])";

TEST(SimSaveTransfer, ExportWipeImportGivesTheSameDumpPrefs) {
    const Engine::Testing::TempFolder folder;
    const std::filesystem::path data = folder.Path() / "data";
    std::filesystem::create_directories(data);
    ASSERT_EQ(0, RunScript(data, PLAY).status);
    const std::string dataDir = data.string();
    // The export lies beside the data folder, not in it, so that wiping the folder further down
    // does not take the export with it.
    const std::string file = (folder.Path() / "save.json").string();

    // The reference dump is taken after the play and before the wipe. The import has to bring back
    // exactly this text.
    const SimRun before = RunSimWith({"--data-dir", dataDir, "--dump-prefs"});
    ASSERT_EQ(0, before.status) << before.err;
    const SimRun exported = RunSimWith({"--data-dir", dataDir, "--export", file});
    ASSERT_EQ(0, exported.status) << exported.err;
    EXPECT_NE(std::string::npos, exported.out.find("exported")) << exported.out;
    // The exported file has a space after the colon, while the --dump-prefs output searched below
    // has none, so the two search strings are not interchangeable.
    EXPECT_NE(std::string::npos, ReadText(file).find("\"formatVersion\": 1"));

    // This removes the folder itself as well as its contents, so the import starts with no store
    // and no directory to put one in.
    std::filesystem::remove_all(data);
    const SimRun imported = RunSimWith({"--data-dir", dataDir, "--import", file});
    ASSERT_EQ(0, imported.status) << imported.err;
    const SimRun after = RunSimWith({"--data-dir", dataDir, "--dump-prefs"});
    ASSERT_EQ(0, after.status) << after.err;
    // Comparing the whole output covers every preference in the dump, so a value that is lost,
    // added or altered on the way through the file shows up here.
    EXPECT_EQ(before.out, after.out);
    EXPECT_NE(std::string::npos, after.out.find("\"SaveFormatVersion\":1")) << after.out;

    // The imported save plays on: the level and purchases are the exported ones.
    const SimRun played = RunScript(data, R"([{"dump": "resumed"}])");
    ASSERT_EQ(0, played.status) << played.err;
    const std::vector<rapidjson::Document> playedLines = played.Lines();
    EXPECT_EQ(2, DumpNamed(playedLines, "resumed")["spawnerCount"].GetInt());
}

// One damaged import: the label for the trace, the bytes to write, and a fragment that the error
// line must contain.
struct BadImport {
    const char* Name;
    std::string Text; // none: no file at all
    const char* Says;
};

TEST(SimSaveTransfer, ABadFileIsOneErrorLineAndTheStoreKeepsEveryByte) {
    const Engine::Testing::TempFolder folder;
    const std::filesystem::path data = folder.Path() / "data";
    std::filesystem::create_directories(data);
    ASSERT_EQ(0, RunScript(data, PLAY).status);
    const std::string file = (folder.Path() / "save.json").string();
    ASSERT_EQ(0, RunSimWith({"--data-dir", data.string(), "--export", file}).status);
    const std::string good = ReadText(file);

    // Apart from the missing file, each row spoils one thing in a good export, so the error can be
    // traced to that change. The "level 0" pattern includes the key and the indented type line
    // because "value": 1 alone could match another entry first.
    const BadImport rows[] = {
        {"missing", "", "no save file at"},
        {"not JSON", good.substr(0, good.size() / 2), "not JSON"},
        {"newer format", ReplaceOnce(good, "\"formatVersion\": 1", "\"formatVersion\": 9"), "newer than this game"},
        {"negative coin", ReplaceOnce(good, R"("value": "0")", R"("value": "-40")"), "expected a balance"},
        {"level 0",
         ReplaceOnce(good, "\"Level\": {\n            \"type\": \"int\",\n            \"value\": 1",
                     "\"Level\": {\n            \"type\": \"int\",\n            \"value\": 0"),
         "\"Level\": expected a level of 1 or more"},
        {"grid damaged", ReplaceOnce(good, R"({\"GridState\")", R"({\"GridState)"), "\"GridStateContainer\""},
    };
    for (const BadImport& row : rows) {
        SCOPED_TRACE(row.Name);
        // All rows share one store, so the snapshot is taken afresh just before each import and
        // the comparison concerns that row alone.
        const std::map<std::string, std::string> bytes = FolderBytes(data);
        const std::filesystem::path bad = folder.Path() / "bad.json";
        // Clears the previous row's file, so that the row without text finds nothing at the path
        // wherever it stands in the table. Removing a file that is not there is no error.
        std::filesystem::remove(bad);
        if (!row.Text.empty()) {
            std::ofstream(bad, std::ios::binary) << row.Text;
        }
        const SimRun run = RunSimWith({"--data-dir", data.string(), "--import", bad.string()});
        EXPECT_EQ(2, run.status);
        EXPECT_NE(std::string::npos, run.err.find(row.Says)) << run.err;
        EXPECT_NE(std::string::npos, run.err.find("the save is unchanged")) << run.err;
        // One newline in the whole of stderr means one complete line: the reason and the assurance
        // that the save is unchanged must stand together on it.
        EXPECT_EQ(1, std::count(run.err.begin(), run.err.end(), '\n')) << run.err;
        // The maps are compared inside EXPECT_TRUE so that a failure prints the short message
        // instead of the raw bytes of the store.
        EXPECT_TRUE(bytes == FolderBytes(data)) << "the data folder changed";
    }
}

TEST(SimSaveTransfer, ExportNeedsAStore) {
    const Engine::Testing::TempFolder folder;
    const SimRun run = RunSimWith(
        {"--data-dir", (folder.Path() / "none").string(), "--export", (folder.Path() / "save.json").string()});
    EXPECT_EQ(2, run.status);
    EXPECT_NE(std::string::npos, run.err.find("no store at")) << run.err;
    // A refused export must leave nothing behind: neither an empty data folder made while looking
    // for the store, nor an export file without a save in it.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "none"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "save.json"));
}

// The texts of a dump by object name.
std::string TextOf(const rapidjson::Value& dump, const char* name) {
    // RapidJSON's operator[] must not be used with a missing key, so both levels are checked
    // first. The placeholder text then appears in the failure message of whichever comparison was
    // made.
    if (!dump.HasMember("texts") || !dump["texts"].HasMember(name)) {
        return "(not shown)";
    }
    return dump["texts"][name].GetString();
}

TEST(SimSaveTransfer, TheSettingsButtonsExportAndImportTheSaveFileInTheDataFolder) {
    const Engine::Testing::TempFolder folder;
    const std::filesystem::path data = folder.Path() / "data";
    std::filesystem::create_directories(data);
    const std::filesystem::path file = data / std::string(PlayerDataSystem::Transfer::SaveTransferDesk::FILE_NAME);

    // The single buy sets the spawnerCount of 1 that the later runs start from. The two frames
    // after the tap come before the dump that has to show the result.
    const SimRun exported = RunScript(data, R"([{"buy": 1}, {"wait": 1}, {"tap": "SettingsButton"},
        {"tap": "ExportSaveButton"}, {"frames": 2}, {"dump": "exported"}])");
    ASSERT_EQ(0, exported.status) << exported.err;
    EXPECT_EQ("Save exported to glimmet-save.json",
              TextOf(DumpNamed(exported.Lines(), "exported"), "SaveTransferText"));
    const std::string save = ReadText(file);
    ASSERT_NE(std::string::npos, save.find("\"SpawnerCount\"")) << save;

    // A damaged file changes nothing, and the line says what was wrong.
    std::ofstream(file, std::ios::binary) << ReplaceOnce(save, R"("value": "0")", R"("value": "-1")");
    // A refused import is part of normal play, so the script still ends with status 0 and the
    // refusal is read from the panel's text.
    const SimRun refused = RunScript(data, R"([{"wait": 1}, {"tap": "SettingsButton"}, {"tap": "ImportSaveButton"},
        {"frames": 2}, {"dump": "refused"}])");
    ASSERT_EQ(0, refused.status) << refused.err;
    // DumpNamed returns a reference into this vector, so the lines need a name that outlives
    // refusedDump.
    const std::vector<rapidjson::Document> refusedLines = refused.Lines();
    const rapidjson::Value& refusedDump = DumpNamed(refusedLines, "refused");
    EXPECT_NE(std::string::npos, TextOf(refusedDump, "SaveTransferText").find("Import failed: glimmet-save.json: "))
        << TextOf(refusedDump, "SaveTransferText");
    EXPECT_EQ(1, refusedDump["spawnerCount"].GetInt()) << refused.err;

    // A good one replaces the save while the game runs, which starts again on it.
    std::ofstream(file, std::ios::binary)
        << ReplaceOnce(save, "\"SpawnerCount\": {\n            \"type\": \"int\",\n            \"value\": 1",
                       "\"SpawnerCount\": {\n            \"type\": \"int\",\n            \"value\": 4");
    // The first dump proves that the refused file left the count at 1. After the import the game
    // starts again, so the settings are opened once more before the last dump looks for the
    // message.
    const SimRun imported = RunScript(data, R"([{"wait": 1}, {"dump": "before"},
        {"tap": "SettingsButton"}, {"tap": "ImportSaveButton"}, {"wait": 5}, {"dump": "after"},
        {"tap": "SettingsButton"}, {"dump": "opened"}])");
    ASSERT_EQ(0, imported.status) << imported.err;
    const std::vector<rapidjson::Document> lines = imported.Lines();
    EXPECT_EQ(1, DumpNamed(lines, "before")["spawnerCount"].GetInt());
    // Nothing in these scripts buys four miners, so a count of 4 can come from the edited file
    // alone.
    EXPECT_EQ(4, DumpNamed(lines, "after")["spawnerCount"].GetInt());
    EXPECT_NE(std::string::npos, TextOf(DumpNamed(lines, "opened"), "SaveTransferText").find("Save imported"))
        << TextOf(DumpNamed(lines, "opened"), "SaveTransferText");
    // This reads the store after the run has ended, which shows that the imported count reached
    // the disk and not just the running game.
    const SimRun prefs = RunSimWith({"--data-dir", data.string(), "--dump-prefs"});
    EXPECT_NE(std::string::npos, prefs.out.find("\"SpawnerCount\":4")) << prefs.out;
}

} // namespace
} // namespace Game::Sim::Testing
