/*
 * Checks that reading a text file gives back its stored bytes without a leading byte-order mark,
 * or a reason when there is nothing to read. Each test works in its own scratch folder and removes
 * it at the end.
 */
#include "engine/resources/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
using namespace Engine;
namespace fs = std::filesystem;

TEST(TextFile, ReadsBytesAsTheyAreLessAByteOrderMark) {
    const fs::path folder = fs::path(testing::TempDir()) / "TextFileRead";
    fs::create_directories(folder);
    struct Row {
        const char* Case;
        std::string Stored;
        std::string Read;
    };
    // The row with a zero byte gives its length of 3, because a string built from the bare literal
    // would stop after "a".
    const Row rows[] = {
        {"plain", "{\"id\": \"1\"}\n", "{\"id\": \"1\"}\n"},
        {"byte-order mark", "\xEF\xBB\xBF{}", "{}"},
        {"line ends kept", "a\r\nb", "a\r\nb"},
        {"zero bytes kept", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        const fs::path path = folder / "file.txt";
        // Binary mode stops line ends being translated, and the temporary stream closes at the end
        // of this statement, so the bytes are on file before the read.
        std::ofstream(path, std::ios::binary) << row.Stored;
        std::string error;
        const std::optional<std::string> text = ReadTextFile(path, error);
        ASSERT_TRUE(text.has_value()) << error;
        EXPECT_EQ(row.Read, *text);
    }
    fs::remove_all(folder);
}

TEST(TextFile, GivesTheReasonWhenThereIsNoFileToRead) {
    const fs::path folder = fs::path(testing::TempDir()) / "TextFileMissing";
    fs::create_directories(folder);
    struct Row {
        fs::path Path;
        const char* Reason;
    };
    const Row rows[] = {{folder / "absent.json", "no such file"}, {folder, "is a folder, not a file"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Path.string());
        std::string error;
        EXPECT_FALSE(ReadTextFile(row.Path, error).has_value());
        EXPECT_EQ(row.Reason, error);
    }
    fs::remove_all(folder);
}

} // namespace
