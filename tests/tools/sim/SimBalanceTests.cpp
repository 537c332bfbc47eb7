// The balance tools of glimmet-sim: the bot's strategies, the report they write, runs against changed copies of the
// tables and level assets, and the side-by-side comparison of two reports.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "engine/prefs/TempFolder.h"
#include "tools/sim/SimOptions.h"

namespace Game::Sim::Testing {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are, which matters where texts are compared or written back.
// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The parser copies strings into the document, so the text read here may go once parsing is done.
// A missing file reads as empty text, which is a parse error and so fails the test with the file's
// name.
rapidjson::Document ParseFile(const fs::path& file) {
    rapidjson::Document document;
    document.Parse(ReadAll(file).c_str());
    EXPECT_FALSE(document.HasParseError()) << file;
    return document;
}

// A fresh player's bot over `levels` levels, its report in folder/report; the report's text.
std::string PlayWithReport(const fs::path& folder, const std::string& strategy, int levels) {
    // Player data and report go to separate subfolders of the same folder, so a caller with a
    // fresh temporary folder gets a new player each time.
    const SimRun run =
        RunSimWith({"--data-dir", (folder / "data").string(), "--assets", Assets(), "--quiet", "--bot", strategy,
                    "--levels", std::to_string(levels), "--minutes", "60", "--report", (folder / "report").string()});
    EXPECT_EQ(0, run.status) << run.err;
    return ReadAll(folder / "report" / "report.json");
}

TEST(SimBalance, StrategiesAndBalanceFlagsParse) {
    struct Case {
        std::vector<std::string> args;
        Strategy strategy;
    };
    // The strategy is optional: --bot at the end or followed by another option means eager. The
    // rows also put --bot in different places among the options.
    const Case CASES[] = {
        {{"--bot"}, Strategy::Eager},
        {{"--bot", "--levels", "2"}, Strategy::Eager},
        {{"--bot", "eager"}, Strategy::Eager},
        {{"--bot", "thrifty", "--quiet"}, Strategy::Thrifty},
        {{"--quiet", "--bot", "casual"}, Strategy::Casual},
    };
    for (const Case& row : CASES) {
        SCOPED_TRACE(row.args.back());
        ArgumentError error;
        const std::optional<SimOptions> options = ParseArguments(row.args, error);
        ASSERT_TRUE(options) << error.message;
        EXPECT_EQ(SimOptions::Mode::Bot, options->mode);
        EXPECT_EQ(row.strategy, options->strategy);
    }

    // --levels takes a count or a folder; digits only are a count.
    ArgumentError error;
    // The option may appear twice, once in each meaning, and the two values land in separate
    // fields. The path ./12 is a folder because its dot and slash are not digits.
    std::optional<SimOptions> options =
        ParseArguments({"--bot", "--levels", "3", "--levels", "./12", "--tables", "t", "--report", "r"}, error);
    ASSERT_TRUE(options) << error.message;
    EXPECT_EQ(3, options->levels);
    EXPECT_EQ(fs::path("./12"), options->levelsDir);
    EXPECT_EQ(fs::path("t"), options->tablesDir);
    EXPECT_EQ(fs::path("r"), options->reportDir);

    // The same result variable is parsed into again, and --compare takes the two arguments after
    // it as paths, without looking at whether they exist.
    options = ParseArguments({"--compare", "a.json", "b"}, error);
    ASSERT_TRUE(options) << error.message;
    EXPECT_EQ(SimOptions::Mode::Compare, options->mode);
    EXPECT_EQ(fs::path("a.json"), options->compareA);
    EXPECT_EQ(fs::path("b"), options->compareB);
}

TEST(SimBalance, BadBalanceArgumentsAreOneErrorLineNamingThem) {
    struct Case {
        std::vector<std::string> args;
        std::string named; // the message names this
    };
    // The rows cover an unknown value, an option without the mode it needs, an empty value, a
    // missing argument and two modes at once.
    const Case CASES[] = {
        {{"--bot", "lazy"}, "--bot: 'lazy' is not a strategy (eager, thrifty, casual)"},
        {{"--script", "x.json", "--report", "r"}, "--report goes with --bot only"},
        {{"--bot", "--report", ""}, "--report: the folder name is empty"},
        {{"--compare", "a"}, "--compare needs two reports"},
        {{"--compare", "a", "b", "--bot"}, "--compare runs alone"},
    };
    for (const Case& row : CASES) {
        SCOPED_TRACE(row.named);
        const SimRun run = RunSimWith(row.args);
        // Status 2 stands for bad usage, and exactly one line break in the error output means the
        // message is one line with no usage text after it.
        EXPECT_EQ(2, run.status);
        EXPECT_NE(std::string::npos, run.err.find(row.named)) << run.err;
        EXPECT_EQ(1, std::count(run.err.begin(), run.err.end(), '\n')) << run.err;
    }
}

TEST(SimBalance, EachStrategyPlaysAndReportsTheSameFiguresForTheSameSeed) {
    double eagerSeconds = 0;
    // Eager has to come first: its time is kept and the casual run is measured against it in the
    // last round.
    for (const char* strategy : {"eager", "thrifty", "casual"}) {
        SCOPED_TRACE(strategy);
        Engine::Testing::TempFolder first;
        Engine::Testing::TempFolder second;
        const std::string text = PlayWithReport(first.Path(), strategy, 2);
        // The whole report text must match, though the two runs use different folders. Anything in
        // the report that depends on a path or the wall clock would break this.
        EXPECT_EQ(text, PlayWithReport(second.Path(), strategy, 2));

        const rapidjson::Document report = ParseFile(first.Path() / "report" / "report.json");
        EXPECT_STREQ(strategy, report["strategy"].GetString());
        // Checked with ASSERT, because the second level is indexed below.
        ASSERT_EQ(2, report["levelsFinished"].GetInt());
        const bool casual = std::string(strategy) == "casual";
        double seconds = 0;
        for (const rapidjson::Value& level : report["levels"].GetArray()) {
            SCOPED_TRACE(level["level"].GetInt());
            seconds += level["seconds"].GetDouble();
            // The first character is free and two make the first merge; a casual player's short visit to level 2
            // affords two characters and no merge.
            EXPECT_LE(2, level["purchases"].GetInt());
            if (!casual || level["level"].GetInt() == 1) {
                EXPECT_LE(1, level["merges"].GetInt());
                EXPECT_LE(2, level["highestCharacterLevel"].GetInt());
            }
            // Coin amounts are strings in the report, so they are converted before they can be
            // compared.
            EXPECT_LT(0, std::stoll(level["peakCoin"].GetString()));
            // The curve's points are in time order and within the run.
            const rapidjson::Value& curve = level["curve"];
            // At least one point must exist. The loop then starts at 1 and compares each point's
            // time with the one before it, so two points at the same time fail as well.
            ASSERT_LT(0u, curve.Size());
            for (rapidjson::SizeType i = 1; i < curve.Size(); ++i) {
                EXPECT_LT(curve[i - 1][0].GetDouble(), curve[i][0].GetDouble());
            }
        }
        // The sum and the individual times are written as decimal text, so a small difference from
        // rounding is allowed.
        EXPECT_NEAR(seconds, report["levelSeconds"].GetDouble(), 0.01);
        // The sum of the three upgrade levels must be 3 plus the upgrades of both levels, as each
        // upgrade starts at level 1. With none bought in level 1 and one in level 2, the levels
        // add up to 4, and 1 + 3 equals 4 - 0.
        const rapidjson::Value& levels = report["levels"];
        // Level 2 of a new player carries its first gem stone; the upgrade it buys is counted there.
        EXPECT_EQ(levels[1]["upgrades"].GetInt() + 3,
                  levels[1]["upgradeLevels"]["1"].GetInt() + levels[1]["upgradeLevels"]["2"].GetInt() +
                      levels[1]["upgradeLevels"]["3"].GetInt() - levels[0]["upgrades"].GetInt());
        if (std::string(strategy) == "eager") {
            eagerSeconds = seconds;
        }
        if (casual) {
            // Between its short visits the casual player leaves the game alone: the tutorial's hints and the level-end
            // panel wait for the next visit, so its two levels take at least one idle stretch longer than the eager
            // player's.
            EXPECT_GT(seconds, eagerSeconds + Bot::CASUAL_PERIOD_SECONDS - Bot::CASUAL_VISIT_SECONDS);
        }
    }
}

// The level summary counts the openings of the upgrade panel: one for every upgrade level the bot bought, beyond
// the tutorial's own.
TEST(SimBalance, TheBotBuysItsUpgradesOnTheUpgradePanel) {
    // The bot's purchases come from the report and the panel openings from the analytics file of
    // the same run, so two separate records are held against each other.
    Engine::Testing::TempFolder folder;
    const fs::path analytics = folder.Path() / "analytics.jsonl";
    const SimRun run = RunSimWith({"--data-dir", (folder.Path() / "data").string(), "--assets", Assets(), "--quiet",
                                   "--bot", "thrifty", "--levels", "5", "--analytics", analytics.string(), "--report",
                                   (folder.Path() / "report").string()});
    ASSERT_EQ(0, run.status) << run.err;
    const rapidjson::Document report = ParseFile(folder.Path() / "report" / "report.json");
    std::vector<int> presses;
    std::istringstream lines(ReadAll(analytics));
    std::string line;
    while (std::getline(lines, line)) {
        rapidjson::Document event;
        event.Parse(line.c_str());
        // The analytics file has one JSON object per line. Lines that do not parse to an object
        // are passed over, and only the summary sent at a level's end is of interest.
        if (event.IsObject() && std::string(event["event"].GetString()) == "level_completed") {
            for (const rapidjson::Value& param : event["params"].GetArray()) {
                if (std::string(param["name"].GetString()) == "upgradeButtonPressCount") {
                    presses.push_back(param["value"].GetInt());
                }
            }
        }
    }
    // One summary per finished level, in order, is what lets presses[i] be compared with levels[i]
    // below.
    ASSERT_EQ(5u, presses.size());
    int bought = 0;
    // Index 2 is level 3, the first one played wholly without the tutorial.
    for (rapidjson::SizeType i = 2; i < 5; ++i) { // after the tutorial, which ends in level 2
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(report["levels"][i]["upgrades"].GetInt(), presses[i]);
        bought += presses[i];
    }
    // Without a single purchase each comparison above would hold as 0 equals 0, so at least one is
    // demanded.
    EXPECT_LT(0, bought);
}

// A press on the spawner button as the end stone falls must not carry a purchase over into the next level: its first
// character would no longer be free, and with no coin and no miner the level could never be played.
TEST(SimBalance, NoCharacterIsBoughtBetweenALevelsEndAndTheNextLevel) {
    Engine::Testing::TempFolder data;
    // The tap comes directly after the key that ends the level, with no wait between them, so it
    // meets the moment in which a purchase could slip through. The later buy is the first one that
    // may count.
    const SimRun run = RunScript(data.Path(), R"([{"key": "D"}, {"tap": "SpawnerButton"}, {"dump": "ended"},
                                                  {"continue": true}, {"wait": 1}, {"buy": 1}, {"dump": "next"}])");
    ASSERT_EQ(0, run.status) << run.err;
    const std::vector<rapidjson::Document> lines = run.Lines();
    // The tap has bought nothing: the count is still zero at the level's end.
    EXPECT_EQ(0, DumpNamed(lines, "ended")["spawnerCount"].GetInt());
    const rapidjson::Value& dump = DumpNamed(lines, "next");
    EXPECT_EQ(2, dump["level"].GetInt());
    // Exactly one purchase, the one made in level 2. A purchase carried over would make it two.
    EXPECT_EQ(1, dump["spawnerCount"].GetInt());
    // The character stands in the first grid slot at level 1, so the new level can be played.
    EXPECT_EQ(1, dump["grid"]["0"]["level"].GetInt());
}

TEST(SimBalance, ChangedTablesAndLevelsArePlayedWithoutTouchingTheShippedOnes) {
    Engine::Testing::TempFolder folder;
    const fs::path tables = folder.Path() / "tables";
    const fs::path levels = folder.Path() / "levels";
    // The tests change copies only; the shipped folders serve as source here and as the reference
    // for the comparison at the end.
    fs::copy(fs::path(Assets()) / "Data" / "Tables", tables);
    fs::copy(fs::path(Assets()) / "Data" / "Levels", levels);
    const std::string shippedUpgrades = ReadAll(fs::path(Assets()) / "Data" / "Tables" / "UpgradeData.json");
    std::string upgrades = ReadAll(tables / "UpgradeData.json");
    // Searched as literal text, so the table must contain exactly this spelling. If it no longer
    // does, the assertion stops the test here instead of running it with an unchanged table.
    const size_t base = upgrades.find("\"costList\": [14]");
    ASSERT_NE(std::string::npos, base);
    // 16 is the length of the searched text. The replacement may be longer, since the string grows
    // as needed.
    upgrades.replace(base, 16, "\"costList\": [100]");
    // The stream is a temporary, destroyed at the end of the statement, which flushes and closes
    // the file before the sim reads it.
    std::ofstream(tables / "UpgradeData.json", std::ios::trunc) << upgrades;
    // Level "1" becomes a copy of level "2": two lanes.
    std::string two = ReadAll(levels / "2.json");
    const size_t id = two.find("\"id\": \"2\"");
    ASSERT_NE(std::string::npos, id);
    // The id inside the file is changed along with the file name, so that both say level 1.
    two.replace(id, 9, "\"id\": \"1\"");
    std::ofstream(levels / "1.json", std::ios::trunc) << two;

    // Starts a new player on level 1 with the given extra options, buys once, and returns the
    // number of lane slots and the price of the next character. The fresh data folder keeps the
    // runs from affecting each other.
    const auto lanesAndPrice = [&](std::vector<std::string> extra) {
        Engine::Testing::TempFolder data;
        const SimRun run = RunScript(data.Path(), R"([{"buy": 1}, {"dump": "d"}])", extra);
        EXPECT_EQ(0, run.status) << run.err;
        const std::vector<rapidjson::Document> lines = run.Lines();
        const rapidjson::Value& dump = DumpNamed(lines, "d");
        int lanes = 0;
        for (const auto& slot : dump["grid"].GetObject()) {
            // Grid slots and lane slots share one object in the dump; the flag tells them apart.
            lanes += slot.value["lane"].GetBool() ? 1 : 0;
        }
        return std::pair(lanes, dump["spawnerPrice"].GetInt64());
    };
    // All four combinations are run, to show that each option changes its own figure and leaves
    // the other alone. After one purchase a base cost of 14 shows as 17 and one of 100 as 127.
    EXPECT_EQ(std::pair(1, int64_t{17}), lanesAndPrice({}));
    EXPECT_EQ(std::pair(1, int64_t{127}), lanesAndPrice({"--tables", tables.string()}));
    EXPECT_EQ(std::pair(2, int64_t{17}), lanesAndPrice({"--levels", levels.string()}));
    EXPECT_EQ(std::pair(2, int64_t{127}), lanesAndPrice({"--tables", tables.string(), "--levels", levels.string()}));
    // Compared with the text read before any run, so a write to the shipped table by one of them
    // would show.
    EXPECT_EQ(shippedUpgrades, ReadAll(fs::path(Assets()) / "Data" / "Tables" / "UpgradeData.json"));

    // The script is empty, because the folder must be refused before anything is played. The
    // message has to give the full path.
    const SimRun missing = RunScript(folder.Path(), "[]", {"--tables", (folder.Path() / "none").string()});
    EXPECT_EQ(2, missing.status);
    EXPECT_NE(std::string::npos, missing.err.find("--tables: folder not found: " + (folder.Path() / "none").string()))
        << missing.err;
}

TEST(SimBalance, CompareShowsTwoReportsLevelByLevel) {
    Engine::Testing::TempFolder folder;
    // Writes one level entry with the fields the comparison needs; only the four parameters vary
    // between entries.
    const auto level = [](int number, double seconds, int purchases, int merges) {
        return "{\"level\": " + std::to_string(number) + ", \"seconds\": " + std::to_string(seconds) +
               ", \"purchases\": " + std::to_string(purchases) + ", \"merges\": " + std::to_string(merges) +
               ", \"upgrades\": 1, \"highestCharacterLevel\": 4, \"gemsAtEnd\": \"3\", \"longestUnspentSeconds\": 30}";
    };
    // Report A has two levels and report B only the first, so the table must cope with reports of
    // different length.
    const fs::path a = WriteFile(folder.Path(), "a.json",
                                 "{\"strategy\": \"eager\", \"seed\": 1, \"levels\": [" + level(1, 90, 6, 4) + ", " +
                                     level(2, 150, 11, 7) + "]}");
    fs::create_directory(folder.Path() / "b");
    WriteFile(folder.Path() / "b", "report.json",
              "{\"strategy\": \"thrifty\", \"seed\": 1, \"levels\": [" + level(1, 120, 5, 3) + "]}");

    // A is given as a file and B as a folder, in which the sim has to find report.json itself.
    const SimRun run = RunSimWith({"--compare", a.string(), (folder.Path() / "b").string()});
    ASSERT_EQ(0, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.out.find("A: " + a.string() + " (eager, seed 1)")) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("(thrifty, seed 1)")) << run.out;
    // Minutes, then purchases and merges together; a level only one report has shows "-" for the other.
    EXPECT_NE(std::string::npos, run.out.find("    1 |    1.50    2.00 |      10       8 |")) << run.out;
    // 150 seconds are 2.50 minutes, and 11 purchases with 7 merges make 18.
    EXPECT_NE(std::string::npos, run.out.find("    2 |    2.50       - |      18       - |")) << run.out;
    // Each column adds up its own levels: A has (90 + 150) / 60 = 4.00 and B 120 / 60 = 2.00, so
    // the level missing from B adds nothing.
    EXPECT_NE(std::string::npos, run.out.find("total |    4.00    2.00 |")) << run.out;

    struct Bad {
        fs::path file;
        std::string message;
    };
    // Three stages of reading can fail: the file is missing, the JSON is valid but its top level
    // is a list, or an entry within the levels has the wrong type.
    const Bad BAD[] = {
        {folder.Path() / "none.json", "cannot read the report"},
        {WriteFile(folder.Path(), "list.json", "[1, 2]"), "is not a report"},
        {WriteFile(folder.Path(), "odd.json", "{\"levels\": [3]}"), "a level entry is not an object"},
    };
    for (const Bad& row : BAD) {
        SCOPED_TRACE(row.message);
        // The first report is the good one from above, so the error can only come from the second,
        // and the message must name that file.
        const SimRun bad = RunSimWith({"--compare", a.string(), row.file.string()});
        EXPECT_EQ(2, bad.status);
        EXPECT_NE(std::string::npos, bad.err.find(row.file.string())) << bad.err;
        EXPECT_NE(std::string::npos, bad.err.find(row.message)) << bad.err;
        // Nothing may reach the normal output, not even the part of the table that report A alone
        // could fill.
        EXPECT_TRUE(bad.out.empty());
    }
}

} // namespace
} // namespace Game::Sim::Testing
