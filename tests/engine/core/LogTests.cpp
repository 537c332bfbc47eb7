#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace {

using Engine::CapturingLogSink;
using Engine::Log;
using Engine::LogLevel;

TEST(Log, SinksReceiveEveryLineWithItsLevel) {
    CapturingLogSink capture;
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
    const std::vector<Engine::LogEntry> expected = {
        {LogLevel::Info, "one"}, {LogLevel::Warning, "two"}, {LogLevel::Error, "three"}};
    EXPECT_EQ(expected, capture.Entries());
    EXPECT_TRUE(capture.Contains("two"));
    EXPECT_FALSE(capture.Contains("tw"));
    EXPECT_TRUE(capture.ContainsSubstring("hre"));
    EXPECT_EQ(1u, capture.Count(LogLevel::Error));
}

TEST(Log, FileSinkAppendsLines) {
    const auto path = std::filesystem::temp_directory_path() / "glimmet-log-test.txt";
    std::filesystem::remove(path);
    {
        Engine::FileSink file(path.string());
        ASSERT_TRUE(file.IsOpen());
        CapturingLogSink quiet; // keeps standard error out of the test output
        Log::AddSink(&file);
        Log::Warning("saved");
        Log::RemoveSink(&file);
        Log::Warning("not saved");
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ("[Warning] saved\n", text.str());
    std::filesystem::remove(path);
}

} // namespace
