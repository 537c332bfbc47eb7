/*
 * Drives a sink that turns analytics events into JSON lines, using real files in a temporary
 * folder. Events go in through Write, and the tests read the file back after a Flush, after the
 * sink's destruction or after the application's quit notice, since a written event may still be
 * queued until then. Every sink gets FixedClock, so the time stamp, and with it the length of a
 * line, is predictable. The rotation tests derive their byte limits from that length.
 */
#include "services/analytics/AnalyticsFileSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/TempFolder.h"
#include "services/ServicesTestSupport.h"

namespace AnalyticSystem {
namespace {

using ServicesTests::Int32;
using ServicesTests::Int64;
using ServicesTests::Text;

// getline drops the newline, and a file that cannot be opened gives an empty list instead of an
// error, so the size checks also catch a file that was not written.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The value counts milliseconds since the Unix epoch; its last three digits become the .250 in the
// expected stamps.
int64_t FixedClock() {
    return 1'714'564'800'250; // 2024-05-01 12:00:00.250 UTC
}

// Only the level varies, so lines for levels 1 to 9 all have the same length, which the rotation
// arithmetic relies on.
AnalyticsEvent Merge(int32_t level) {
    return {"merge", {Int64("level", level)}};
}

TEST(AnalyticsFileSink, WritesOneJsonLinePerEventWithTypedParametersInOrder) {
    Engine::Testing::TempFolder folder;
    const std::filesystem::path file = AnalyticsFileSink::PathFor(folder.Path(), "service");
    EXPECT_EQ(file, folder.Path() / "analytics" / "service.jsonl");
    {
        AnalyticsFileSink sink(file, AnalyticsFileSink::ROTATE_BYTES, FixedClock);
        // The quote and the newline in the text exercise escaping: a raw newline would split one
        // event over two lines. The amount is too large for 32 bits.
        sink.Write(
            {"Transaction_shop", {Int32("level", 2), Text("type", "say \"hi\"\n"), Int64("amount", 5'000'000'000)}});
        sink.Write({"Fail-Level-5", {}});
        sink.Flush();
        // Inside the raw strings, \" and \n are literal backslash pairs, which is the escaped form
        // the file must hold. An event without parameters still gets an empty params array.
        EXPECT_EQ(Lines(file), (std::vector<std::string>{
                                   R"({"time":"2024-05-01T12:00:00.250Z","event":"Transaction_shop","params":[)"
                                   R"({"name":"level","type":"int32","value":2},)"
                                   R"({"name":"type","type":"string","value":"say \"hi\"\n"},)"
                                   R"({"name":"amount","type":"int64","value":5000000000}]})",
                                   R"({"time":"2024-05-01T12:00:00.250Z","event":"Fail-Level-5","params":[]})",
                               }));
    }
    // A sink opened again on the file appends to it.
    AnalyticsFileSink again(file, AnalyticsFileSink::ROTATE_BYTES, FixedClock);
    again.Write(Merge(1));
    again.Flush();
    EXPECT_EQ(Lines(file).size(), 3u);
}

TEST(AnalyticsFileSink, WritesWhatIsQueuedWhenItGoes) {
    Engine::Testing::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "app_events.jsonl";
    {
        AnalyticsFileSink sink(file, AnalyticsFileSink::ROTATE_BYTES, FixedClock);
        // There is no Flush here, so the 100 lines can reach the file only through the sink's
        // destructor at the end of the scope.
        for (int level = 1; level <= 100; ++level) {
            sink.Write(Merge(level));
        }
    }
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_NE(lines.back().find(R"("value":100})"), std::string::npos);
}

TEST(AnalyticsFileSink, TheApplicationQuittingPutsEveryLineInTheFile) {
    Engine::Testing::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "service.jsonl";
    AnalyticsFileSink sink(file, AnalyticsFileSink::ROTATE_BYTES, FixedClock);
    for (int level = 1; level <= 20; ++level) {
        sink.Write(Merge(level));
    }
    // The sink is still alive when the file is read, so the lines must come from the quit notice
    // and not from the destructor.
    Engine::Application::NotifyQuitting();
    // Both calls are static, so without the reset the quit state could carry over into tests that
    // run later in the same process.
    Engine::Application::Reset();
    EXPECT_EQ(Lines(file).size(), 20u);
}

TEST(AnalyticsFileSink, RotatesBeforeAFilePassesTheLimitAndKeepsOneOlderFile) {
    Engine::Testing::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "service.jsonl";
    // The + 1 accounts for the newline that ends each line in the file.
    const size_t lineBytes = AnalyticsFileSink::FormatLine(Merge(1), FixedClock()).size() + 1;
    const size_t limit = lineBytes * 4; // four one-digit lines fill a file
    AnalyticsFileSink sink(file, limit, FixedClock);
    EXPECT_EQ(sink.RotatedFile(), folder.Path() / "service.1.jsonl");

    for (int level = 1; level <= 9; ++level) {
        sink.Write(Merge(level));
    }
    sink.Flush();

    // 1-4 filled the first file, 5-8 the second (which pushed the first out), 9 began the third.
    const std::vector<std::string> current = Lines(file);
    const std::vector<std::string> rotated = Lines(sink.RotatedFile());
    ASSERT_EQ(current.size(), 1u);
    ASSERT_EQ(rotated.size(), 4u);
    EXPECT_NE(current[0].find(R"("value":9})"), std::string::npos);
    EXPECT_NE(rotated[0].find(R"("value":5})"), std::string::npos);
    // Four lines take exactly limit bytes, so a full file may equal the limit but not exceed it.
    EXPECT_LE(std::filesystem::file_size(file), limit);
    EXPECT_LE(std::filesystem::file_size(sink.RotatedFile()), limit);
    // A default directory_iterator is the end marker, so the distance counts folder entries: the
    // current file and a single rotated one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
}

TEST(AnalyticsFileSink, AFileLeftFullByAnEarlierRunIsRotatedFirst) {
    Engine::Testing::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "service.jsonl";
    const size_t lineBytes = AnalyticsFileSink::FormatLine(Merge(1), FixedClock()).size() + 1;
    {
        AnalyticsFileSink sink(file, lineBytes * 2, FixedClock);
        sink.Write(Merge(1));
        sink.Write(Merge(2));
    }
    AnalyticsFileSink sink(file, lineBytes * 2, FixedClock);
    sink.Write(Merge(3));
    sink.Flush();
    EXPECT_EQ(Lines(file).size(), 1u);
    EXPECT_EQ(Lines(sink.RotatedFile()).size(), 2u);
}

TEST(AnalyticsFileSink, AFolderThatCannotBeMadeIsOneWarningAndTheGameGoesOn) {
    Engine::CapturingLogSink log;
    Engine::Testing::TempFolder folder;
    const std::filesystem::path blocker = folder.Path() / "analytics";
    // A regular file on the folder's path makes creating the folder fail. The unnamed stream
    // closes at the end of the statement, before the sink is built.
    std::ofstream(blocker) << "a file where the folder should be";

    AnalyticsFileSink sink(blocker / "service.jsonl", AnalyticsFileSink::ROTATE_BYTES, FixedClock);
    // Two rounds of Write and Flush show that the failure is reported once per sink and not once
    // per attempt.
    sink.Write(Merge(1));
    sink.Flush();
    sink.Write(Merge(2));
    sink.Flush();

    const std::vector<std::string> warnings = log.Messages(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find((blocker / "service.jsonl").string()), std::string::npos) << warnings[0];
}

} // namespace
} // namespace AnalyticSystem
