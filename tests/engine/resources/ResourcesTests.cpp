/*
 * Checks loading typed assets from a folder tree through loaders registered per type, and the
 * search for the asset root. The fixture points the root at a folder of test files and registers a
 * small JSON parser. Each load passes a file's text to that parser, which returns a value or fills
 * in a reason. The tests compare both the loaded ids and the exact errors captured in the log.
 * Root and loaders are set through static calls, so the fixture undoes them after each test.
 */
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace ResourcesTestTypes {
// One text field is enough to tell which file a value came from.
struct LevelStub {
    std::string Id;
};
// Gets no loader in these tests. It sits in a named namespace because the expected error spells
// out its qualified name.
struct Unloadable {};
} // namespace ResourcesTestTypes

namespace {
using namespace Engine;
using ResourcesTestTypes::LevelStub;
namespace fs = std::filesystem;

// Shared by the parser and the expected messages, which shows that the loader's own reason ends up
// in the log.
constexpr const char* NOT_A_LEVEL = "expected an object with a text \"id\"";

// Returns no value and sets the error when the text is not acceptable; on success the error is
// left alone.
std::optional<LevelStub> ParseLevelStub(std::string_view text, std::string& error) {
    rapidjson::Document document;
    // The length is passed because a string_view need not end in a zero byte.
    document.Parse(text.data(), text.size());
    // The order matters: the member lookup is valid only on an object, and the type test only on a
    // member that exists.
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("id") || !document["id"].IsString()) {
        error = NOT_A_LEVEL;
        return std::nullopt;
    }
    // The id is copied out because the document that owns the text ends with this function.
    return LevelStub{document["id"].GetString()};
}

// Keeps the order of the levels, so comparing ids also checks the load order.
std::vector<std::string> Ids(const std::vector<LevelStub>& levels) {
    std::vector<std::string> ids;
    for (const LevelStub& level : levels) {
        ids.push_back(level.Id);
    }
    return ids;
}

// The fixture folder holds 1, 2 and 10 (valid), 3 (cut short), a hidden draft, a notes file and an archive folder.
class ResourceFolder : public testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(_root);
        Resources::RegisterLoader<LevelStub>(ParseLevelStub, ".json");
    }
    // Without this, the loader and root would carry over into whichever test runs next in the
    // process.
    void TearDown() override {
        Resources::UnregisterLoader<LevelStub>();
        Resources::ResetRoot();
    }
    // Gives the path with forward slashes, the form the expected messages use.
    std::string PathOf(std::string_view asset) const { return (_root / asset).generic_string(); }

    const fs::path _root = fs::path(GLIMMET_FIXTURES_DIR) / "resources";
    CapturingLogSink _log;
};

TEST_F(ResourceFolder, LoadAllReadsFilesInByteOrderOfNamesAndSkipsOneThatDoesNotParse) {
    // "1.json" comes before "10.json" because '.' sorts before '0', and "10.json" before "2.json"
    // because '1' sorts before '2'.
    const std::vector<LevelStub> levels = Resources::LoadAll<LevelStub>("Data/Levels");

    // Byte order puts "10.json" before "2.json"; hidden files, other extensions and subfolders are left out.
    EXPECT_EQ((std::vector<std::string>{"1", "10", "2"}), Ids(levels));
    // The cut-short file costs one error and is left out, while the valid files around it are
    // still returned.
    EXPECT_EQ(
        (std::vector<std::string>{"Resources: could not load '" + PathOf("Data/Levels/3.json") + "': " + NOT_A_LEVEL}),
        _log.Messages(LogLevel::Error));
}

TEST_F(ResourceFolder, LoaderWithoutExtensionTakesEveryVisibleFile) {
    // Replaces the loader from SetUp, which was limited to ".json".
    Resources::RegisterLoader<LevelStub>(ParseLevelStub);

    EXPECT_EQ((std::vector<std::string>{"1", "10", "2"}), Ids(Resources::LoadAll<LevelStub>("Data/Levels")));
    EXPECT_TRUE(_log.Contains("Resources: could not load '" + PathOf("Data/Levels/notes.txt") + "': " + NOT_A_LEVEL));
    // The two errors are for 3.json and notes.txt; the hidden draft and the archive folder are
    // still passed over.
    EXPECT_EQ(2u, _log.Count(LogLevel::Error));
}

TEST_F(ResourceFolder, FolderThatIsMissingGivesAnEmptyListAndAnError) {
    struct Row {
        const char* Folder;
        std::string Error;
    };
    const Row rows[] = {
        {"Data/Nothing", "Resources: asset folder '" + PathOf("Data/Nothing") + "' does not exist"},
        {"Data/Levels/1.json", "Resources: '" + PathOf("Data/Levels/1.json") + "' is a file, not an asset folder"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Folder);
        // The sink is shared by the rows, so it is emptied to let each row compare only its own
        // message.
        _log.Clear();
        EXPECT_TRUE(Resources::LoadAll<LevelStub>(row.Folder).empty());
        EXPECT_EQ((std::vector<std::string>{row.Error}), _log.Messages(LogLevel::Error));
    }
}

// The notes.txt row fails with the parser's reason, which shows that loading a single named file
// does not filter by the loader's extension.
TEST_F(ResourceFolder, LoadReadsOneFileOrReportsWhyNot) {
    struct Row {
        const char* Path;
        const char* Id; // none when the load fails
        const char* Reason;
    };
    const Row rows[] = {
        {"Data/Levels/2.json", "2", nullptr},
        {"Data/Levels/notes.txt", nullptr, NOT_A_LEVEL},
        {"Data/Levels/4.json", nullptr, "no such file"},
        {"Data/Levels", nullptr, "is a folder, not a file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Path);
        _log.Clear();
        const std::optional<LevelStub> level = Resources::Load<LevelStub>(row.Path);
        // A null Id marks a row whose load must fail; Reason is set only in those rows.
        if (row.Id) {
            ASSERT_TRUE(level.has_value());
            EXPECT_EQ(row.Id, level->Id);
            EXPECT_TRUE(_log.Entries().empty());
        } else {
            EXPECT_FALSE(level.has_value());
            EXPECT_EQ((std::vector<std::string>{"Resources: could not load '" + PathOf(row.Path) + "': " + row.Reason}),
                      _log.Messages(LogLevel::Error));
        }
    }
}

TEST_F(ResourceFolder, LoaderThatThrowsIsReportedWithTheExceptionAndTheOthersLoad) {
    Resources::RegisterLoader<LevelStub>(
        [](std::string_view text, std::string& error) -> std::optional<LevelStub> {
            std::optional<LevelStub> level = ParseLevelStub(text, error);
            // The value is tested first because the cut-short file gives none.
            if (level && level->Id == "10") {
                throw std::runtime_error("level 10 names an unknown stone kind");
            }
            return level;
        },
        ".json");

    EXPECT_EQ((std::vector<std::string>{"1", "2"}), Ids(Resources::LoadAll<LevelStub>("Data/Levels")));
    // Only this message is looked for, since 3.json adds an error of its own.
    EXPECT_TRUE(_log.Contains("Resources: could not load '" + PathOf("Data/Levels/10.json") +
                              "': level 10 names an unknown stone kind"));
}

TEST_F(ResourceFolder, TypeWithoutLoaderIsReported) {
    EXPECT_FALSE(Resources::HasLoader<ResourcesTestTypes::Unloadable>());
    EXPECT_TRUE(Resources::LoadAll<ResourcesTestTypes::Unloadable>("Data/Levels").empty());
    EXPECT_FALSE(Resources::Load<ResourcesTestTypes::Unloadable>("Data/Levels/1.json").has_value());
    // Exactly two messages, one for each load: asking HasLoader logs nothing.
    EXPECT_EQ((std::vector<std::string>(2, "Resources: no loader is registered for ResourcesTestTypes::Unloadable")),
              _log.Messages(LogLevel::Error));
}

TEST(ResourceRoot, FoundInTheWorkingDirectoryThenBesideOrAboveTheExecutableOrInstalledBesideIt) {
    const fs::path base = fs::path(testing::TempDir()) / "ResourceRootSearch";
    // Clears what an interrupted earlier run may have left, since a stray assets folder would
    // change the result.
    fs::remove_all(base);
    const fs::path withAssets = base / "play";
    const fs::path checkout = base / "checkout";
    const fs::path executable = checkout / "build" / "release" / "glimmet-sim";
    const fs::path bare = base / "bare";
    const fs::path prefix = base / "prefix"; // cmake --install's layout: bin/ and share/glimmet/assets
    const fs::path installed = prefix / "bin" / "glimmet-sim";
    // Only folders are made. The executables do not exist, so the search has to work from their
    // paths alone.
    for (const fs::path& folder : {withAssets / "assets", checkout / "assets", executable.parent_path(), bare,
                                   prefix / "share" / "glimmet" / "assets", installed.parent_path()}) {
        fs::create_directories(folder);
    }

    struct Row {
        const char* Case;
        fs::path WorkingDirectory;
        fs::path Executable;
        fs::path Expected;
    };
    // In the second row, assets lies two levels above the executable's folder: release, then
    // build, then checkout. When nothing is found the answer is the plain relative "assets".
    const Row rows[] = {
        {"working directory first", withAssets, executable, withAssets / "assets"},
        {"above the executable", bare, executable, checkout / "assets"},
        {"installed under a prefix", bare, installed, prefix / "share" / "glimmet" / "assets"},
        {"nowhere", bare, bare / "glimmet-sim", "assets"},
        {"nothing known", {}, {}, "assets"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        // Paths compare by their text, so a result such as "bin/../share" would not match even
        // though it names the same folder.
        EXPECT_EQ(row.Expected, Resources::FindRoot(row.WorkingDirectory, row.Executable));
    }
    fs::remove_all(base);
}

} // namespace
