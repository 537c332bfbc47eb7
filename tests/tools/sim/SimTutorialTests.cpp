// A new player on a fresh data folder goes through the tutorial with the runner's real taps and drags: the stored
// step advances at each stage, frozen stages hold time at 0, and a restart in a frozen stage comes back running.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "engine/prefs/TempFolder.h"

namespace Game::Sim::Testing {
namespace {

// What a dump shows of the tutorial.
struct Stage {
    const char* label;
    int step;
    double timeScale;
    const char* text;
};

TEST(SimTutorial, ANewPlayerBuysPlacesMergesSlidesAndUpgradesThroughToTheLastStep) {
    Engine::Testing::TempFolder folder;
    // The first miner goes to slot 0 and the first lane's slot is 12; the second buy waits for 18 coins brought
    // home. The level is finished with the level-end key (the slide hint needs level 2) and the first gem, which
    // takes long to find, comes from the debug panel. The slide is the hint's own gesture, upwards on the right.
    const SimRun run = RunScriptAsNewPlayer(folder.Path(), R"([
        {"wait": 0.5}, {"dump": "spawn"},
        {"buy": 1}, {"wait": 0.6}, {"dump": "place"},
        {"move": {"from": "0", "to": "12"}}, {"wait": 0.5}, {"dump": "earning"},
        {"wait": 30}, {"dump": "spawnAgain"},
        {"buy": 1}, {"wait": 0.6}, {"dump": "merge"},
        {"move": {"from": "0", "to": "12"}}, {"wait": 1.2}, {"dump": "merged"},
        {"key": "D"}, {"continue": true}, {"wait": 0.5}, {"dump": "slide"},
        {"press": [810, 1152]}, {"drag": [810, 1000]}, {"drag": [810, 800]}, {"drag": [810, 672]},
        {"release": [810, 672]}, {"wait": 2.2}, {"dump": "noGem"},
        {"debug": "AddDiamond"}, {"frames": 2}, {"dump": "open"},
        {"tap": "UpgradeButton"}, {"wait": 0.2}, {"dump": "upgrade"},
        {"restart": true}, {"wait": 0.5}, {"dump": "resumed"},
        {"tap": "UpgradeButton"}, {"wait": 0.2}, {"dump": "upgradeAgain"},
        {"tap": "IncomeUpgradeButton"}, {"wait": 0.3}, {"dump": "close"},
        {"tap": "BackButton"}, {"wait": 1}, {"dump": "done"}])");
    ASSERT_EQ(0, run.status) << run.err;
    const std::vector<rapidjson::Document> lines = run.Lines();
    const Stage stages[] = {
        {"spawn", 0, 0, "Spawn Glimmet Miners"},
        {"place", 1, 1, "Place the Glimmet Miner"},
        {"earning", 2, 1, ""}, // too few coins for a second miner: nothing shown
        {"spawnAgain", 2, 0, "Spawn Glimmet Miners"},
        {"merge", 3, 1, "Merge the Glimmet Miners"},
        {"merged", 4, 1, ""}, // the slide waits for level 2
        {"slide", 4, 1, "Slide the screen"},
        {"noGem", 5, 1, ""},
        {"open", 5, 0, "Open Upgrade Panel"},
        {"upgrade", 6, 0, "Upgrade the Glimmet Miners"},
        {"resumed", 6, 1, "Open Upgrade Panel"}, // the panel is shut after a restart; time is not left frozen
        {"upgradeAgain", 6, 0, "Upgrade the Glimmet Miners"},
        {"close", 7, 1, "Close Upgrade Panel"},
        {"done", 7, 1, ""},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.label);
        const rapidjson::Value& dump = DumpNamed(lines, stage.label);
        ASSERT_TRUE(dump.HasMember("tutorialStep"));
        EXPECT_EQ(stage.step, dump["tutorialStep"].GetInt());
        EXPECT_EQ(stage.timeScale, dump["timeScale"].GetDouble());
        EXPECT_STREQ(stage.text, dump["tutorialText"].GetString());
    }
    EXPECT_EQ(2, DumpNamed(lines, "slide")["level"].GetInt());
    EXPECT_EQ(2, DumpNamed(lines, "merged")["grid"]["12"]["level"].GetInt()) << "the two miners merged on the lane";
}

// A player who is told to have finished the tutorial keeps a step an earlier run stored, and a fresh folder gets
// the last step, so no hint ever shows and the panel buttons are there.
TEST(SimTutorial, NoTutorialStartsAFreshFolderFinishedAndKeepsAStoredStep) {
    Engine::Testing::TempFolder folder;
    const std::string script = R"([{"wait": 0.5}, {"dump": "start"}])";
    const SimRun fresh = RunScript(folder.Path(), script);
    ASSERT_EQ(0, fresh.status) << fresh.err;
    const std::vector<rapidjson::Document> freshLines = fresh.Lines();
    const rapidjson::Value& start = DumpNamed(freshLines, "start");
    EXPECT_EQ(7, start["tutorialStep"].GetInt());
    EXPECT_EQ(1, start["timeScale"].GetDouble());
    EXPECT_STREQ("", start["tutorialText"].GetString());

    Engine::Testing::TempFolder begun;
    const SimRun first = RunScriptAsNewPlayer(begun.Path(), R"([{"wait": 0.5}, {"buy": 1}, {"wait": 0.6}])");
    ASSERT_EQ(0, first.status) << first.err;
    const SimRun again = RunScript(begun.Path(), script);
    ASSERT_EQ(0, again.status) << again.err;
    const std::vector<rapidjson::Document> againLines = again.Lines();
    EXPECT_EQ(1, DumpNamed(againLines, "start")["tutorialStep"].GetInt());
}

} // namespace
} // namespace Game::Sim::Testing
