// Whole games through glimmet-sim, from a fresh data folder: the start-up, purchases and mining, the level end,
// the level list's loop, a restart in the middle of a level, and the bot.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "SimTestSupport.h"
#include "engine/prefs/TempFolder.h"

namespace Game::Sim::Testing {
namespace {

// Plays games from start-up through glimmet-sim and checks the JSON it prints. RunScript plays a
// step script in a temporary data folder, Lines parses stdout into documents, and DumpNamed finds
// the dump that a script step named; the bot test uses RunSimWith instead. Progress passes from
// one run to the next through the data folder, so a later --dump-prefs run can read what a game
// stored. Dumps refer into the parsed lines, which must outlive them. Each dump lists the
// analytics events since the dump before it, so the place of the dump steps decides which events a
// check sees.
std::vector<std::string> AnalyticsNames(const rapidjson::Value& dump) {
    std::vector<std::string> names;
    for (const rapidjson::Value& event : dump["analytics"].GetArray()) {
        names.push_back(event["event"].GetString());
    }
    return names;
}

// Turns a value into text so that parts of two separate documents can be compared, with both sides
// readable when they differ. The text keeps member order, so the same members in another order
// count as different. The returned string is a copy; the buffer's own pointer would end with this
// function.
std::string Compact(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

// Adds up an event over a whole run. Since a dump lists only what happened after the previous one,
// nothing is counted twice, but events after the last dump are missed. Every line must have an
// "analytics" array, so this suits runs whose output is dumps only.
int CountOf(const std::vector<rapidjson::Document>& lines, const std::string& event) {
    int count = 0;
    for (const rapidjson::Document& line : lines) {
        for (const std::string& name : AnalyticsNames(line)) {
            count += name == event ? 1 : 0;
        }
    }
    return count;
}

TEST(SimPlay, AFreshGameStartsLevelOneAndStoresTheFirstRunKeys) {
    Engine::Testing::TempFolder folder;
    // The first dump comes before any frame step, the second after seven frames, which is enough
    // to pass the 0.1 s delay before the level starts.
    const SimRun run = RunScript(folder.Path(), R"([{"dump": "up"}, {"frames": 7}, {"dump": "started"}])");
    ASSERT_EQ(0, run.status) << run.err;
    const std::vector<rapidjson::Document> lines = run.Lines();
    const rapidjson::Value& up = DumpNamed(lines, "up");
    EXPECT_EQ(1, up["level"].GetInt());
    EXPECT_STREQ("1", up["levelId"].GetString());
    EXPECT_STREQ("0", up["coin"].GetString());
    EXPECT_STREQ("GamePanel", up["views"]["panel"].GetString());
    EXPECT_TRUE(up["views"]["popup"].IsNull());
    // The names run from "0" to "11" for the ordinary slots, and "12" is the lane's; the scripts
    // below move characters to "12" for that reason.
    EXPECT_EQ(13u, up["grid"].MemberCount()) << "level 1: twelve slots and the lane's";
    EXPECT_TRUE(up["grid"]["12"]["lane"].GetBool());
    EXPECT_TRUE(up["grid"]["0"]["level"].IsNull());
    EXPECT_TRUE(AnalyticsNames(up).empty()) << "the level starts 0.1 s after its load";
    EXPECT_EQ((std::vector<std::string>{"level_started"}), AnalyticsNames(DumpNamed(lines, "started")));

    // A second run on the same folder, after the game has ended, shows what really reached the
    // store. It prints one JSON object.
    const SimRun prefs = RunSimWith({"--data-dir", folder.Path().string(), "--dump-prefs"});
    ASSERT_EQ(0, prefs.status) << prefs.err;
    rapidjson::Document stored;
    stored.Parse(prefs.out.c_str());
    ASSERT_TRUE(stored.IsObject()) << prefs.out;
    // For most of these keys only their presence is checked: a first run has to write them even
    // though the player has done nothing yet.
    for (const char* key : {"Level", "Coin", "Diamond", "TimeSpent", "SoundEnabled", "HapticEnabled",
                            "UpgradeStateContainer", "SpawnerCount", "TutorialStep", "LevelAnalyticsData"}) {
        EXPECT_TRUE(stored.HasMember(key)) << key;
    }
    EXPECT_EQ(1, stored["Level"].GetInt());
    // Coin is stored as text and Level as a number, so the two need different getters.
    EXPECT_STREQ("0", stored["Coin"].GetString());
}

TEST(SimPlay, ABoughtCharacterOnTheLaneSlotBringsCoinHome) {
    Engine::Testing::TempFolder folder;
    // A bought character lands on the free slot "0" and does no mining there; the move to the lane
    // slot "12" is what sets it to work during the 20 seconds.
    const SimRun run = RunScript(folder.Path(), R"([
        {"buy": 1}, {"dump": "bought"}, {"move": {"from": "0", "to": "12"}}, {"dump": "placed"},
        {"wait": 20}, {"dump": "mined"}])");
    ASSERT_EQ(0, run.status) << run.err;
    const std::vector<rapidjson::Document> lines = run.Lines();
    const rapidjson::Value& bought = DumpNamed(lines, "bought");
    EXPECT_EQ(1, bought["grid"]["0"]["level"].GetInt());
    EXPECT_EQ(1, bought["spawnerCount"].GetInt());
    // 1.27 x 14 is 17.78, so the price drops the fraction instead of rounding to 18.
    EXPECT_EQ(17, bought["spawnerPrice"].GetInt()) << "the first is free, the second costs 1.27 x 14";
    const rapidjson::Value& placed = DumpNamed(lines, "placed");
    EXPECT_TRUE(placed["grid"]["0"]["level"].IsNull());
    EXPECT_EQ(1, placed["grid"]["12"]["level"].GetInt());
    const rapidjson::Value& mined = DumpNamed(lines, "mined");
    // Coin is text in the dump and is converted to compare it as a number. Only "more than zero"
    // is asked, so tuning the mining speed does not break the test.
    EXPECT_LT(0, std::stoll(mined["coin"].GetString()));
    EXPECT_LT(mined["stones"]["0"]["health"].GetDouble(), 10.0) << "the lane's first stone took hits";
}

// A buy is a press of the spawner button; the dumps show its price label and whether it takes a press, and a buy
// with the button off screen (the level-end panel covers the game panel) is a failed step naming why.
TEST(SimPlay, ABuyPressesTheSpawnerButtonWhoseLabelsTheDumpsShow) {
    Engine::Testing::TempFolder folder;
    // The D key wins the level and one second is enough for the level-end panel to cover the
    // button, so the last buy must fail.
    const SimRun run = RunScript(folder.Path(), R"([
        {"wait": 0.2}, {"dump": "start"}, {"buy": 1}, {"dump": "bought"},
        {"key": "D"}, {"wait": 1}, {"buy": 1}])");
    EXPECT_EQ(1, run.status);
    EXPECT_NE(std::string::npos, run.err.find("the spawner button not on screen")) << run.err;
    // Dumps written before the failing step are still on stdout, so they can be checked although
    // the run ended with status 1.
    const std::vector<rapidjson::Document> lines = run.Lines();
    const rapidjson::Value& start = DumpNamed(lines, "start");
    EXPECT_STREQ("0", start["texts"]["SpawnerPriceText"].GetString());
    // The button takes a press with coin 0 because the first purchase costs nothing.
    EXPECT_TRUE(start["buttons"]["SpawnerButton"].GetBool());
    const rapidjson::Value& bought = DumpNamed(lines, "bought");
    EXPECT_STREQ("17", bought["texts"]["SpawnerPriceText"].GetString());
    EXPECT_EQ(1, bought["spawnerCount"].GetInt());
    EXPECT_EQ(1, bought["grid"]["0"]["level"].GetInt());
}

TEST(SimPlay, TheDebugWinThenContinuePlaysTheNextLevelWithNoCoin) {
    Engine::Testing::TempFolder folder;
    // The level-end panel waits 0.5 s after the win. The first 20 frames stop short of that and
    // the next 20 go past it, so "won" still sees the game panel and "panel" sees the new one.
    const SimRun run = RunScript(folder.Path(), R"([
        {"buy": 1}, {"move": {"from": "0", "to": "12"}}, {"wait": 10}, {"dump": "playing"},
        {"key": "D"}, {"frames": 20}, {"dump": "won"}, {"frames": 20}, {"dump": "panel"},
        {"continue": true}, {"dump": "next"}, {"frames": 7}, {"dump": "nextStarted"}])");
    ASSERT_EQ(0, run.status) << run.err;
    const std::vector<rapidjson::Document> lines = run.Lines();
    // Proves there was coin to lose; without it the "0" after the win would say nothing.
    EXPECT_LT(0, std::stoll(DumpNamed(lines, "playing")["coin"].GetString()));
    const rapidjson::Value& won = DumpNamed(lines, "won");
    EXPECT_STREQ("0", won["coin"].GetString());
    EXPECT_EQ(0, won["spawnerCount"].GetInt());
    EXPECT_STREQ("GamePanel", won["views"]["panel"].GetString()) << "the panel waits 0.5 s";
    EXPECT_EQ((std::vector<std::string>{"level_completed"}), AnalyticsNames(won));
    EXPECT_STREQ("LevelEndPanel", DumpNamed(lines, "panel")["views"]["panel"].GetString());

    const rapidjson::Value& next = DumpNamed(lines, "next");
    EXPECT_EQ(2, next["level"].GetInt());
    EXPECT_STREQ("2", next["levelId"].GetString());
    EXPECT_STREQ("GamePanel", next["views"]["panel"].GetString());
    // Covers the lane slot too: the character placed there in level 1 must not be carried over to
    // level 2.
    for (const auto& slot : next["grid"].GetObject()) {
        EXPECT_TRUE(slot.value["level"].IsNull()) << "slot " << slot.name.GetString();
    }
    EXPECT_EQ((std::vector<std::string>{"level_started"}), AnalyticsNames(DumpNamed(lines, "nextStarted")));
}

TEST(SimPlay, ARestartInTheMiddleOfALevelRebuildsItAsItWasAndDoesNotStartItAgain) {
    Engine::Testing::TempFolder folder;
    // Thirty seconds of mining must bring in the 17 coin for the second purchase. That character
    // lands on slot "0", which is free again because the first one was moved to "12".
    const SimRun run = RunScript(folder.Path(), R"([
        {"buy": 1}, {"move": {"from": "0", "to": "12"}}, {"wait": 30}, {"buy": 1}, {"dump": "left"},
        {"restart": true}, {"dump": "back"}, {"wait": 1}, {"dump": "later"}])");
    ASSERT_EQ(0, run.status) << run.err;
    const std::vector<rapidjson::Document> lines = run.Lines();
    const rapidjson::Value& left = DumpNamed(lines, "left");
    const rapidjson::Value& back = DumpNamed(lines, "back");
    // The purchase just before leaving saved the level: what was left is what comes back.
    for (const char* part :
         {"level", "levelId", "grid", "stones", "buffs", "upgrades", "coin", "diamond", "spawnerCount"}) {
        EXPECT_EQ(Compact(left[part]), Compact(back[part])) << part;
    }
    EXPECT_EQ(1, back["grid"]["0"]["level"].GetInt()) << "the character bought just before leaving";
    int damaged = 0;
    for (const auto& stone : back["stones"].GetObject()) {
        // A stone starts with health 10, so anything below that has been hit. This guards the
        // comparison above, which would also pass if no stone had been touched.
        damaged += stone.value["health"].GetDouble() < 10.0 ? 1 : 0;
    }
    EXPECT_LT(0, damaged) << "the stones keep their damage";
    // The second of waiting before the "later" dump gives a wrongly repeated start time to show up
    // in the count.
    EXPECT_EQ(1, CountOf(lines, "level_started")) << "a resumed level sends no second start";
}

TEST(SimPlay, TheLevelListLoopsFromTheRemoteLoopStartLevel) {
    Engine::Testing::TempFolder folder;
    const std::string remote =
        WriteFile(folder.Path(), "remote.json", R"({"LevelOrderByID": "3,1,2", "LoopStartLevel": 2})").string();
    std::string script = "[";
    // Each round dumps the level, wins it with the D key and goes on, so after six rounds the
    // "end" dump shows level 7.
    for (int level = 1; level <= 6; ++level) {
        script += R"({"dump": "level)" + std::to_string(level) + R"("}, {"key": "D"}, {"continue": true}, )";
    }
    script += R"({"dump": "end"}])";
    const SimRun run = RunScript(folder.Path(), script, {"--remote", remote});
    ASSERT_EQ(0, run.status) << run.err;
    const std::vector<rapidjson::Document> lines = run.Lines();
    // Positions 1, 2, 3, then 2, 3, 2, ...: asset "3", "1", "2", then "1", "2", "1", "2".
    const char* expected[] = {"3", "1", "2", "1", "2", "1"};
    // Past the three listed levels the position is 2 + (level - 4) % 2. Level 5 gives 2 + 1 = 3,
    // asset "2"; level 6 gives 2 + 0 = 2, asset "1". The level number itself keeps rising and does
    // not loop.
    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE(level);
        const rapidjson::Value& dump = DumpNamed(lines, "level" + std::to_string(level));
        EXPECT_EQ(level, dump["level"].GetInt());
        EXPECT_STREQ(expected[level - 1], dump["levelId"].GetString());
    }
    // Level 7 is position 2 + 3 % 2 = 3, which is asset "2" again.
    EXPECT_STREQ("2", DumpNamed(lines, "end")["levelId"].GetString());
}

TEST(SimPlay, ARemoteLevelOrderNamingNoLevelPlaysTheBuiltInOrderAndSaysSo) {
    // An unknown name, an empty text, commas alone and a list in which no entry matches: in all
    // four cases nothing usable is left of the remote order.
    for (const char* order : {"nope", "", ",,", "0,15,x"}) {
        SCOPED_TRACE(order);
        Engine::Testing::TempFolder folder;
        const std::string remote =
            WriteFile(folder.Path(), "remote.json", std::string(R"({"LevelOrderByID": ")") + order + R"("})").string();
        // The second level is checked as well, because a fallback that replaced only the first
        // entry would still start with "1".
        const SimRun run = RunScript(folder.Path(), R"([{"dump": "start"}, {"key": "D"}, {"continue": true},
                                                       {"dump": "next"}])",
                                     {"--remote", remote});
        ASSERT_EQ(0, run.status) << run.err;
        const std::vector<rapidjson::Document> lines = run.Lines();
        const rapidjson::Value& start = DumpNamed(lines, "start");
        EXPECT_STREQ("1", start["levelId"].GetString());
        EXPECT_STREQ("2", DumpNamed(lines, "next")["levelId"].GetString());
        bool warned = false;
        // Only the log of the first dump is searched, so the warning has to be given during
        // start-up. The line must begin with the warning tag and name the remote key.
        for (const auto& line : start["log"].GetArray()) {
            const std::string text = line.GetString();
            warned = warned || (text.find("[Warning]") == 0 && text.find("LevelOrderByID") != std::string::npos);
        }
        EXPECT_TRUE(warned) << "a warning names the remote value";
    }
}

TEST(SimPlay, TheBotFinishesTheFirstThreeLevelsTheSameWayForTheSameSeed) {
    std::string summaries[2];
    for (std::string& summary : summaries) {
        // Each pass needs its own empty folder. With a shared one the second bot would carry on
        // from the first one's progress, and the two summaries could not match.
        Engine::Testing::TempFolder folder;
        const SimRun run = RunSimWith({"--data-dir", folder.Path().string(), "--assets", Assets(), "--quiet", "--seed",
                                       "7", "--bot", "--levels", "3"});
        ASSERT_EQ(0, run.status) << run.err;
        const std::vector<rapidjson::Document> lines = run.Lines();
        // The bot prints two lines: the summary of the levels and a line about speed.
        ASSERT_EQ(2u, lines.size()) << run.out;
        EXPECT_EQ(3, lines[0]["levelsFinished"].GetInt());
        const rapidjson::Value& levels = lines[0]["levels"];
        for (rapidjson::SizeType i = 0; i < 3; ++i) {
            EXPECT_EQ(static_cast<int>(i) + 1, levels[i]["level"].GetInt());
            EXPECT_LT(0, levels[i]["seconds"].GetDouble());
        }
        EXPECT_TRUE(lines[1].HasMember("framesPerWallSecond"));
        // The progress lines go to stderr and appear even with --quiet, one for each finished
        // level.
        EXPECT_EQ(3, std::count(run.err.begin(), run.err.end(), '\n')) << "one progress line per level:\n" << run.err;
        // Only the first line is kept for the comparison. The second holds frames per wall-clock
        // second, which depends on the machine and differs from run to run.
        summary = run.out.substr(0, run.out.find('\n'));

        // A new player's bot followed every hint of the tutorial on the way.
        const SimRun prefs = RunSimWith({"--data-dir", folder.Path().string(), "--dump-prefs"});
        ASSERT_EQ(0, prefs.status) << prefs.err;
        rapidjson::Document stored;
        stored.Parse(prefs.out.c_str());
        ASSERT_TRUE(stored.IsObject()) << prefs.out;
        EXPECT_EQ(7, stored["TutorialStep"].GetInt());
    }
    // The summaries are compared as text, so the seconds of each level must repeat exactly too.
    // Anything in the game that drew on real time or an unseeded random source would show up here.
    EXPECT_EQ(summaries[0], summaries[1]);
}

} // namespace
} // namespace Game::Sim::Testing
