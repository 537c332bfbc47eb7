/*
 * Checks that the after-write hook runs once a write has reached the file, with the value already
 * readable there, and stays silent otherwise. The hook is a plain function, so it shares its
 * results with the tests through globals. Each test opens its store, points watchedFile at it and
 * zeroes the count before changing anything.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TempFolder.h"
#include "engine/prefs/SqlitePreferences.h"

namespace Engine {
namespace {

using Testing::TempFolder;

// What the hook saw: how often it ran, and whether the file held the last value written each time it did (the
// point of the hook is that whatever it copies is already complete).
int hookCalls = 0;
std::filesystem::path watchedFile;
bool fileHadValue = true;

void CountWrite() {
    ++hookCalls;
    std::ifstream in(watchedFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ifstream wal(watchedFile.string() + "-wal", std::ios::binary);
    const std::string journal((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
    // A commit may still sit in the -wal journal, so both files are searched. One miss sticks: a
    // later good call cannot hide it.
    fileHadValue = fileHadValue && (bytes + journal).find("written-value") != std::string::npos;
}

class WriteHook : public testing::Test {
protected:
    void SetUp() override {
        hookCalls = 0;
        fileHadValue = true;
        SqlitePreferences::SetAfterWriteHook(CountWrite);
    }
    // The hook is static and would otherwise stay set for stores opened by later tests.
    void TearDown() override { SqlitePreferences::SetAfterWriteHook(nullptr); }

    TempFolder _folder;
};

TEST_F(WriteHook, RunsAfterEachWriteThatReachedTheFileAndNotOtherwise) {
    SqlitePreferences store(_folder.Path());
    watchedFile = store.FilePath();
    hookCalls = 0;

    store.Flush(FlushReason::Pause);
    EXPECT_EQ(hookCalls, 0) << "nothing was unsaved, nothing was written";

    store.SetString("key", "written-value");
    store.Tick(0.5);
    EXPECT_EQ(hookCalls, 0) << "the write-behind has not come due";
    // Now 0.5 + 0.6 = 1.1 seconds have passed, enough for the commit.
    store.Tick(0.6);
    EXPECT_EQ(hookCalls, 1) << "the write-behind commit";
    store.Tick(2.0);
    EXPECT_EQ(hookCalls, 1) << "no change since";

    store.SetInt("other", 2);
    store.Flush(FlushReason::Pause);
    EXPECT_GE(hookCalls, 2) << "a flush commits and folds the journal in";
    EXPECT_TRUE(fileHadValue);
}

TEST_F(WriteHook, ClearedHookIsNotCalled) {
    SqlitePreferences store(_folder.Path());
    watchedFile = store.FilePath();
    // Undoes SetUp's hook with the store already open.
    SqlitePreferences::SetAfterWriteHook(nullptr);
    hookCalls = 0;
    store.SetString("key", "written-value");
    store.Flush(FlushReason::Quit);
    EXPECT_EQ(hookCalls, 0);
}

} // namespace
} // namespace Engine
