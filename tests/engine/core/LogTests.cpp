/*
 * Checks how lines written through the static Log reach its sinks, and how FileSink formats,
 * filters and rotates what it stores. A CapturingLogSink receives lines from the moment it is
 * constructed, while a FileSink has to be added and removed by hand. The file tests work in a
 * temporary folder and let each FileSink go out of scope before reading its file back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using Engine::CapturingLogSink;
using Engine::FileSink;
using Engine::Log;
using Engine::LogLevel;

// A file that can't be opened gives an empty string, the same as an empty file.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Newlines are dropped and a final one adds no empty entry: "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A folder of its own for each test, so tests running side by side do not share files.
class LogFileTest : public testing::Test {
protected:
    // The process id separates runs of the same test in different processes. Removing the folder
    // first clears leftovers, which matter because FileSink appends to a file it finds.
    LogFileTest() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        _folder =
            fs::temp_directory_path() / ("glimmet-log-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    ~LogFileTest() override { fs::remove_all(_folder); }

    fs::path Path(const char* name) const { return _folder / name; }

    CapturingLogSink _quiet; // keeps standard error out of the test output

private:
    fs::path _folder;
};

// Writes lines through the log to the file only.
void WriteThrough(FileSink& file, LogLevel level, const std::vector<std::string>& messages) {
    // Log is given the sink's address, so the sink is attached just for the loop and detached
    // before the caller's FileSink is destroyed.
    Log::AddSink(&file);
    for (const std::string& message : messages) {
        Log::Write(level, message);
    }
    Log::RemoveSink(&file);
}

TEST(Log, SinksReceiveEveryLineWithItsLevel) {
    CapturingLogSink capture;
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
    const std::vector<Engine::LogEntry> expected = {
        {LogLevel::Info, "one"}, {LogLevel::Warning, "two"}, {LogLevel::Error, "three"}};
    EXPECT_EQ(expected, capture.Entries());
    EXPECT_TRUE(capture.Contains("two"));
    // Contains compares whole messages, so part of "two" is no match; ContainsSubstring accepts a
    // part.
    EXPECT_FALSE(capture.Contains("tw"));
    EXPECT_TRUE(capture.ContainsSubstring("hre"));
    EXPECT_EQ(1u, capture.Count(LogLevel::Error));
}

TEST(Log, DebugLinesReachOnlyTheSinksThatAskForThem) {
    CapturingLogSink plain;
    // Both sinks are alive for the same calls, so the difference below comes from each sink's own
    // setting and not from a global level.
    CapturingLogSink chatty(/*captureDebug=*/true);
    Log::Debug("Able to hit yet returning base");
    Log::Info("kept");
    EXPECT_EQ((std::vector<Engine::LogEntry>{{LogLevel::Info, "kept"}}), plain.Entries());
    EXPECT_EQ(
        (std::vector<Engine::LogEntry>{{LogLevel::Debug, "Able to hit yet returning base"}, {LogLevel::Info, "kept"}}),
        chatty.Entries());
    EXPECT_EQ(std::vector<std::string>{"Able to hit yet returning base"}, chatty.Messages(LogLevel::Debug));

    plain.SetCaptureDebug(true);
    Log::Debug("now seen");
    EXPECT_TRUE(plain.Contains("now seen"));
    EXPECT_STREQ("Debug", Engine::LogLevelName(LogLevel::Debug));
}

TEST_F(LogFileTest, FileSinkAppendsLines) {
    const fs::path path = Path("game.log");
    {
        FileSink file(path.string());
        ASSERT_TRUE(file.IsOpen());
        Log::AddSink(&file);
        Log::Warning("saved");
        Log::RemoveSink(&file);
        // The file is still open here; the line stays out because the sink is no longer attached.
        Log::Warning("not saved");
    }
    {
        // Opening the same path again must keep the first line, not truncate the file.
        FileSink again(path.string());
        WriteThrough(again, LogLevel::Error, {"appended"});
    }
    EXPECT_EQ("[Warning] saved\n[Error] appended\n", ReadText(path));
}

TEST_F(LogFileTest, FileSinkWritesDebugLinesOnlyWhenSwitchedOn) {
    const fs::path path = Path("game.log");
    {
        FileSink file(path.string());
        // Debug lines are off by default. The switch belongs to the sink and survives being
        // detached and attached again between these calls.
        WriteThrough(file, LogLevel::Debug, {"hidden"});
        file.SetDebugEnabled(true);
        WriteThrough(file, LogLevel::Debug, {"shown"});
        file.SetDebugEnabled(false);
        WriteThrough(file, LogLevel::Debug, {"hidden again"});
    }
    EXPECT_EQ("[Debug] shown\n", ReadText(path));
}

TEST_F(LogFileTest, FileSinkStaysUnderItsCapAndKeepsOneRotatedFile) {
    const fs::path path = Path("game.log");
    constexpr uint64_t CAP = 100;
    std::vector<std::string> messages;
    // Two-digit numbers keep every line at 18 bytes. Five take 90 and a sixth would make 108, so
    // the file rotates after every five lines.
    for (int i = 10; i < 60; ++i) {
        messages.push_back("line " + std::to_string(i)); // "[Warning] line NN\n": 18 bytes
    }
    {
        FileSink file(path.string(), CAP);
        EXPECT_EQ(path.string() + ".1", file.RotatedPath());
        WriteThrough(file, LogLevel::Warning, messages);
    }
    EXPECT_LE(fs::file_size(path), CAP);
    EXPECT_LE(fs::file_size(path.string() + ".1"), CAP);
    EXPECT_FALSE(fs::exists(path.string() + ".2"));

    // The two files hold the latest lines, in order, the rotated one the older part.
    std::vector<std::string> kept = Lines(ReadText(path.string() + ".1"));
    const std::vector<std::string> current = Lines(ReadText(path));
    kept.insert(kept.end(), current.begin(), current.end());
    // The 50 messages fill ten files' worth, and each rotation replaces the previous ".1" file.
    // That leaves 50 to 54 in the rotated file and 55 to 59 in the current one.
    ASSERT_EQ(10u, kept.size()); // five lines of 18 bytes fit under 100, in each file
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ("[Warning] line " + std::to_string(50 + i), kept[i]);
    }
}

TEST_F(LogFileTest, AFileLeftFromAnEarlierRunCountsTowardsTheCap) {
    const fs::path path = Path("game.log");
    // The temporary stream closes at the end of this statement, so all 91 bytes are on disk before
    // the sink opens the file.
    std::ofstream(path) << std::string(90, 'x') << '\n';
    {
        FileSink file(path.string(), 100);
        // This line takes 26 bytes, and 91 + 26 = 117 is over 100, so the old file is rotated out
        // before the write.
        WriteThrough(file, LogLevel::Error, {"first of this run"});
    }
    EXPECT_EQ("[Error] first of this run\n", ReadText(path));
    EXPECT_EQ(std::string(90, 'x') + "\n", ReadText(path.string() + ".1"));

    // A line longer than the cap still goes out whole, in a file of its own.
    {
        // The 26 bytes already there exceed the cap of 10, so they move to ".1", replacing the x
        // line, and the new 35-byte line starts an empty file.
        FileSink file(path.string(), 10);
        WriteThrough(file, LogLevel::Error, {"much longer than ten bytes"});
    }
    EXPECT_EQ("[Error] much longer than ten bytes\n", ReadText(path));
    EXPECT_EQ("[Error] first of this run\n", ReadText(path.string() + ".1"));
}

} // namespace
