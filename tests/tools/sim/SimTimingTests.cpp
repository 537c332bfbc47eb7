#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "engine/prefs/TempFolder.h"

namespace Game::Sim::Testing {
namespace {

// The bot's timing line gives the speed as simulated seconds per wall second too: frames per wall second over the
// sixty frames of a game second, rounded.
TEST(SimTiming, TheBotsTimingLineGivesSimulatedSecondsPerWallSecond) {
    Engine::Testing::TempFolder folder;
    const SimRun run =
        RunSimWith({"--data-dir", folder.Path().string(), "--assets", Assets(), "--quiet", "--bot", "--levels", "1"});
    ASSERT_EQ(0, run.status) << run.err;
    const std::vector<rapidjson::Document> lines = run.Lines();
    ASSERT_EQ(2u, lines.size()) << run.out;
    const rapidjson::Value& timing = lines[1];
    ASSERT_TRUE(timing.HasMember("simSecondsPerWallSecond")) << run.out;
    const double framesPerWallSecond = timing["framesPerWallSecond"].GetDouble();
    const double simSecondsPerWallSecond = timing["simSecondsPerWallSecond"].GetDouble();
    EXPECT_LT(0, simSecondsPerWallSecond);
    // Both figures are rounded from the same frame count and wall time.
    EXPECT_NEAR(framesPerWallSecond / 60, simSecondsPerWallSecond, 1.0);
    EXPECT_FALSE(lines[0].HasMember("simSecondsPerWallSecond")) << "the summary line stays free of wall-clock figures";
}

} // namespace
} // namespace Game::Sim::Testing
