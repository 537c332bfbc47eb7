// The debug panel through glimmet-sim: {"debug": option, "value": v} sets a value and {"debug": option} runs an
// action, as the panel's buttons would; the dump tells whether the panel is open and lists its values.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "engine/prefs/TempFolder.h"
#include "tools/sim/Script.h"

namespace Game::Sim::Testing {
namespace {

// Ten quick taps unlock the trigger; the trigger opens the panel; a tab shows a page.
const std::string OPEN_MULTIPLIERS = [] {
    // The text has no opening bracket and ends in a comma and a space, so a caller must put "["
    // before it and at least one more step after it.
    std::string steps;
    for (int i = 0; i < 10; ++i) {
        steps += R"({"tap": "DebugActivationButton"}, )";
    }
    return steps + R"({"tap": "DebugPanelTrigger"}, {"tap": "DebugTab_Multipliers"}, )";
}();

// Calls ParseScript and Describe directly, without running a game. ParseScript returns a value
// that tests false on refusal and fills the error text; Describe turns one parsed step back into
// JSON.
TEST(SimDebug, DebugStepsParseAndDescribeThemselves) {
    std::string error;
    // Covers a step without a value and one with each accepted kind: number, fraction, bool and
    // text. The second step puts "value" before "debug" to show that the order of the members does
    // not matter.
    const auto steps = ParseScript(
        R"([{"debug": "Load"}, {"value": 7, "debug": "CurrentLevel"}, {"debug": "TestFloat", "value": 0.5},
            {"debug": "IsAdsEnabled", "value": false}, {"debug": "LevelOrderByID", "value": "3,1"}])",
        error);
    ASSERT_TRUE(steps) << error;
    // Describe writes "debug" first whatever the script's order was, and numbers come back as
    // doubles: 7 is described as 7.0.
    const std::vector<std::string> described{
        R"({"debug":"Load"})", R"({"debug":"CurrentLevel","value":7.0})", R"({"debug":"TestFloat","value":0.5})",
        R"({"debug":"IsAdsEnabled","value":false})", R"({"debug":"LevelOrderByID","value":"3,1"})"};
    // Has to stop the test on a mismatch, because the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(described.size(), steps->size());
    for (size_t i = 0; i < described.size(); ++i) {
        EXPECT_EQ(described[i], Describe((*steps)[i]));
    }

    // The parser judges only the shape of a step: a non-empty name, a scalar value, no other
    // member. It does not know which options exist; a well-formed step with an unknown name parses
    // and fails when it is run, as the last test of this file shows.
    const std::pair<std::string, std::string> refused[] = {
        {R"([{"debug": ""}])", "step 1: \"debug\" takes the name of a debug option, got \"\""},
        {R"([{"debug": 3}])", "step 1: \"debug\" takes the name of a debug option, got 3"},
        {R"([{"debug": "X", "value": null}])", "\"value\" of a debug step takes true, false, a number or a text"},
        {R"([{"debug": "X", "value": [1]}])", "\"value\" of a debug step takes true, false, a number or a text"},
        {R"([{"debug": "X", "wait": 1}])", "a debug step has \"debug\" and, for a value, \"value\"; got \"wait\""},
    };
    for (const auto& [script, message] : refused) {
        SCOPED_TRACE(script);
        EXPECT_FALSE(ParseScript(script, error));
        EXPECT_NE(std::string::npos, error.find(message)) << error;
    }
}

TEST(SimDebug, JumpingToLevelSevenBuildsLevelSeven) {
    Engine::Testing::TempFolder folder;
    // Setting CurrentLevel only stores the number; the "Load" action after it builds the level, so
    // the two steps must come in this order.
    const SimRun run = RunScript(folder.Path(), R"([
        {"debug": "CurrentLevel", "value": 7}, {"debug": "Load"}, {"frames": 7}, {"dump": "jumped"}])");
    ASSERT_EQ(0, run.status) << run.err;
    // DumpNamed hands out references into these documents, so the vector has to live as long as
    // the dumps taken from it.
    const std::vector<rapidjson::Document> lines = run.Lines();
    const rapidjson::Value& jumped = DumpNamed(lines, "jumped");
    EXPECT_EQ(7, jumped["level"].GetInt());
    EXPECT_STREQ("7", jumped["levelId"].GetString());
    EXPECT_EQ(7, jumped["debugPanel"]["values"]["CurrentLevel"].GetInt());
    // A debug step works on the option itself: the panel was never opened and its trigger never
    // unlocked, so both are false and no page is shown.
    EXPECT_FALSE(jumped["debugPanel"]["open"].GetBool());
    EXPECT_FALSE(jumped["debugPanel"]["trigger"].GetBool());
    EXPECT_TRUE(jumped["debugPanel"]["page"].IsNull());
    EXPECT_FALSE(jumped["quitRequested"].GetBool());
}

TEST(SimDebug, LoseCoinStopsAtZeroAndTheEditedLoopStartMovesTheLoop) {
    Engine::Testing::TempFolder folder;
    // Coin goes from 0 to 40, then loses 100 and must read 0, not -60. Level 15 is loaded twice
    // with only LoopStartLevel changed in between: it resolves to asset "2" at first and to "5"
    // after the edit, so the loop is worked out again on each Load.
    const SimRun run = RunScript(folder.Path(), R"([
        {"debug": "CoinChangeAmount", "value": 40}, {"debug": "EarnCoin"},
        {"debug": "CoinChangeAmount", "value": 100}, {"debug": "LoseCoin"}, {"dump": "coin"},
        {"debug": "CurrentLevel", "value": 15}, {"debug": "Load"}, {"dump": "default loop"},
        {"debug": "LoopStartLevel", "value": 5}, {"debug": "Load"}, {"dump": "edited loop"}])");
    ASSERT_EQ(0, run.status) << run.err;
    const std::vector<rapidjson::Document> lines = run.Lines();
    EXPECT_STREQ("0", DumpNamed(lines, "coin")["coin"].GetString());
    EXPECT_STREQ("2", DumpNamed(lines, "default loop")["levelId"].GetString());
    const rapidjson::Value& edited = DumpNamed(lines, "edited loop");
    EXPECT_STREQ("5", edited["levelId"].GetString());
    EXPECT_EQ(5, edited["debugPanel"]["values"]["LoopStartLevel"].GetInt());
}

// The pointer of each widget held at a position: the multiplier the panel reads under it.
TEST(SimDebug, TheMultiplierZonesUnderEachPointerPosition) {
    struct Row {
        const char* Option;
        double Position;
        const char* Reading;
        double Multiplier;
    };
    // The rows sit on both sides of the zone borders. On the horizontal bar a border belongs to
    // the zone on its left: -150 still reads 2 and -149 reads 3, 150 still reads 3 and 151 reads
    // 5. On the wheel it belongs to the zone that begins there: 89.5 reads 2 and 90 already reads
    // 3.
    const Row rows[] = {
        {"HorizontalPointerX", -450, "HorizontalMultiplier", 2},
        {"HorizontalPointerX", -150, "HorizontalMultiplier", 2},
        {"HorizontalPointerX", -149, "HorizontalMultiplier", 3},
        {"HorizontalPointerX", 150, "HorizontalMultiplier", 3},
        {"HorizontalPointerX", 151, "HorizontalMultiplier", 5},
        {"HorizontalPointerX", 450, "HorizontalMultiplier", 5},
        {"WheelAngle", 0, "WheelMultiplier", 2},
        {"WheelAngle", 89.5, "WheelMultiplier", 2},
        {"WheelAngle", 90, "WheelMultiplier", 3},
        {"WheelAngle", 269, "WheelMultiplier", 5},
        {"WheelAngle", 300, "WheelMultiplier", 1.5},
    };
    // Both widgets are switched off first so that their pointers stay where the rows put them
    // instead of moving on during the frames before each dump.
    std::string script = "[" + OPEN_MULTIPLIERS +
                         R"({"debug": "HorizontalActive", "value": false}, {"debug": "WheelActive", "value": false}, )";
    // Adds a set, two frames and a dump for each row, so the reading is taken after the game has
    // updated. std::to_string writes six decimals, -149 as -149.000000, which is still a valid
    // JSON number. Each piece ends in a comma; the closing step after the loop completes the
    // array.
    for (size_t i = 0; i < std::size(rows); ++i) {
        script += std::string(R"({"debug": ")") + rows[i].Option + R"(", "value": )" +
                  std::to_string(rows[i].Position) + R"(}, {"frames": 2}, {"dump": "row )" + std::to_string(i) +
                  "\"}, ";
    }
    script += R"({"tap": "DebugPanelClose"}, {"dump": "closed"}])";

    Engine::Testing::TempFolder folder;
    const SimRun run = RunScript(folder.Path(), script);
    ASSERT_EQ(0, run.status) << run.err;
    const std::vector<rapidjson::Document> lines = run.Lines();
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(std::string(rows[i].Option) + " " + std::to_string(rows[i].Position));
        // Dumps are named by row index because the same option occurs in several rows.
        const rapidjson::Value& dump = DumpNamed(lines, "row " + std::to_string(i));
        EXPECT_TRUE(dump["debugPanel"]["open"].GetBool());
        EXPECT_STREQ("Multipliers", dump["debugPanel"]["page"].GetString());
        // An exact comparison is fine here: 1.5, 2, 3 and 5 all have exact double values.
        EXPECT_EQ(rows[i].Multiplier, dump["debugPanel"]["values"][rows[i].Reading].GetDouble());
    }
    const rapidjson::Value& closed = DumpNamed(lines, "closed");
    EXPECT_FALSE(closed["debugPanel"]["open"].GetBool());
    // Closing the panel does not lock it again: the trigger unlocked by the ten taps stays
    // available.
    EXPECT_TRUE(closed["debugPanel"]["trigger"].GetBool());
}

TEST(SimDebug, ResetPrefsQuitsAndTheRestartIsAFirstRunWithACopyKept) {
    Engine::Testing::TempFolder folder;
    // Level 3 and a diamond are set up first, so that level 1 and diamond 0 at the end can only
    // come from the reset. ResetPrefs asks the game to quit; the script must then restart it to
    // see the fresh state, and the restart clears quitRequested.
    const SimRun run = RunScript(folder.Path(), R"([
        {"debug": "CurrentLevel", "value": 3}, {"debug": "Load"}, {"debug": "AddDiamond"}, {"wait": 6},
        {"debug": "ResetPrefs"}, {"wait": 6}, {"dump": "reset"}, {"restart": true}, {"dump": "fresh"}])");
    ASSERT_EQ(0, run.status) << run.err;
    const std::vector<rapidjson::Document> lines = run.Lines();
    EXPECT_TRUE(DumpNamed(lines, "reset")["quitRequested"].GetBool());
    const rapidjson::Value& fresh = DumpNamed(lines, "fresh");
    EXPECT_FALSE(fresh["quitRequested"].GetBool());
    EXPECT_EQ(1, fresh["level"].GetInt());
    EXPECT_STREQ("0", fresh["diamond"].GetString());
    // The reset store is fresh again, so the run starts over as the finished player it is told to be.
    EXPECT_EQ(7, fresh["tutorialStep"].GetInt());

    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        // rfind with position 0 can match only at the start of the name, which makes it a prefix
        // test. The rest of the copy's name is left open.
        copies += entry.path().filename().string().rfind("preferences.db.reset-", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(1, copies);
}

TEST(SimDebug, ADebugStepThePanelRefusesIsStatus1SayingWhy) {
    // These steps parse, so the status is 1 and not 2. Whether a number is whole is judged by its
    // value: 7 is held as 7.0 and accepted for CurrentLevel elsewhere in these tests, while 7.5 is
    // refused.
    const std::pair<std::string, std::string> cases[] = {
        {R"([{"debug": "Nope"}])", "step 1 {\"debug\":\"Nope\"}: debug: no debug option is named \"Nope\""},
        {R"([{"debug": "EarnCoin", "value": 1}])", "debug: \"EarnCoin\" is an action: run it, without a value"},
        {R"([{"debug": "CurrentLevel"}])", "debug: \"CurrentLevel\" is a value: give it one"},
        {R"([{"debug": "CurrentLevel", "value": 7.5}])", "debug: \"CurrentLevel\" takes a whole number, got 7.5"},
        {R"([{"debug": "WheelMultiplier", "value": 2}])", "debug: \"WheelMultiplier\" can only be read"},
    };
    for (const auto& [script, message] : cases) {
        SCOPED_TRACE(script);
        Engine::Testing::TempFolder folder;
        const SimRun run = RunScript(folder.Path(), script);
        EXPECT_EQ(1, run.status);
        EXPECT_NE(std::string::npos, run.err.find(message)) << run.err;
    }
}

} // namespace
} // namespace Game::Sim::Testing
