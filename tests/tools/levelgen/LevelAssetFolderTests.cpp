/*
 * Runs LevelAssetFolder::Write and FindFirstDifference on a real folder under the system's
 * temporary directory. The fixture works out the path and clears its parent before and after each
 * test, but leaves making the folder to Write. The tests write the two sample assets, may then
 * damage the result, and check the returned optional, which is empty on success and otherwise
 * holds the message.
 */
#include "tools/levelgen/LevelAssetFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Tools::LevelGen;

const std::vector<LevelAsset> ASSETS = {{"1", "{\n  \"id\": \"1\"\n}\n"}, {"2", "{\n  \"id\": \"2\"\n}\n"}};

// A fresh folder per test, removed afterwards. Public, so the damage steps of a case table can use it.
class LevelAssetFolderTest : public testing::Test {
public:
    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep parallel runs apart, and Levels is a child folder
        // so that removing its parent takes along whatever the test made.
        _folder = std::filesystem::temp_directory_path() /
                  ("glimmet-levelgen-" + std::to_string(::getpid()) + "-" + test->name()) / "Levels";
        std::filesystem::remove_all(_folder.parent_path());
    }
    void TearDown() override { std::filesystem::remove_all(_folder.parent_path()); }

    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(_folder / name, std::ios::binary) << text;
    }

    std::filesystem::path _folder;
};

TEST_F(LevelAssetFolderTest, WrittenAssetsCompareEqual) {
    ASSERT_EQ(std::nullopt, LevelAssetFolder::Write(_folder, ASSETS)); // creates the folder
    EXPECT_EQ(std::nullopt, LevelAssetFolder::FindFirstDifference(_folder, ASSETS));
    WriteFile("notes.txt", "not a level"); // only .json files count
    EXPECT_EQ(std::nullopt, LevelAssetFolder::FindFirstDifference(_folder, ASSETS));
}

TEST_F(LevelAssetFolderTest, NamesTheFirstDifference) {
    struct Case {
        const char* Name;
        void (*Damage)(LevelAssetFolderTest&);
        const char* Expected;
    };
    const Case cases[] = {
        {"a changed line", [](LevelAssetFolderTest& t) { t.WriteFile("2.json", "{\n  \"id\": \"3\"\n}\n"); },
         "2.json: differs from the generated text at line 2"},
        {"a lost newline at the end", [](LevelAssetFolderTest& t) { t.WriteFile("1.json", "{\n  \"id\": \"1\"\n}"); },
         "1.json: differs from the generated text at line 3"},
        {"a byte-order mark",
         [](LevelAssetFolderTest& t) { t.WriteFile("1.json", "\xEF\xBB\xBF{\n  \"id\": \"1\"\n}\n"); },
         "1.json: differs from the generated text at line 1"},
        {"a missing file", [](LevelAssetFolderTest& t) { std::filesystem::remove(t._folder / "1.json"); },
         "1.json: missing"},
        {"a file of a removed level", [](LevelAssetFolderTest& t) { t.WriteFile("15.json", "{}"); },
         "15.json: not generated from the description"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Name);
        ASSERT_EQ(std::nullopt, LevelAssetFolder::Write(_folder, ASSETS));
        row.Damage(*this);
        EXPECT_EQ(row.Expected, LevelAssetFolder::FindFirstDifference(_folder, ASSETS).value_or("(none)"));
        // ASSETS has no entry 15, so this file is removed by hand before the next row; for the
        // other rows remove finds nothing and returns false.
        std::filesystem::remove(_folder / "15.json");
    }
}

TEST_F(LevelAssetFolderTest, WritingReportsAFolderThatCannotBeMade) {
    std::filesystem::create_directories(_folder.parent_path());
    // A regular file takes the folder's path, so no directory can be made beneath it. The parent
    // must exist first, or the stream could not create this file.
    std::ofstream(_folder) << "a file where the folder should be";
    std::optional<std::string> error = LevelAssetFolder::Write(_folder / "inner", ASSETS);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(std::string::npos, error->find("cannot create the folder")) << *error;
}

} // namespace
