// glimmet-sim's command line and scripts: what it refuses, with which status and message.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "engine/prefs/TempFolder.h"

namespace Game::Sim::Testing {
namespace {

// Feeds the simulator bad command lines and scripts and checks the exit status and the text on
// stderr. Apart from the help test, each test walks a table of inputs and expected message
// fragments and passes every row to RunSimWith or RunScript, which return a SimRun with status,
// out and err. Status 2 means the input itself was refused: arguments, missing files or a script
// that does not parse. Status 1 means a well-formed script had a step that could not be carried
// out. Fragments are matched as substrings, so the wording around them is free to change.
struct ArgumentCase {
    std::vector<std::string> args;
    std::string named; // the message names this
};

TEST(SimCommandLine, BadArgumentsAreOneErrorLineNamingThemAndStatus2) {
    const ArgumentCase CASES[] = {
        {{"--bogus"}, "'--bogus'"},
        {{"--seed", "minus"}, "--seed: 'minus'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--screen", "1080by1920", "--bot"}, "--screen: '1080by1920'"},
        {{"--screen", "0x100", "--bot"}, "--screen: '0x100'"},
        {{"--pace", "0", "--bot"}, "--pace: '0'"},
        {{"--levels", "0", "--bot"}, "--levels: '0'"},
        {{"--minutes", "-1", "--bot"}, "--minutes: '-1'"},
        {{}, "--script FILE or --bot"},
        {{"--bot", "--script", "x.json"}, "exclude each other"},
        {{"--script", "x.json", "--levels", "2"}, "--levels and --minutes"},
        {{"--data-dir", "d", "--dump-prefs", "--bot"}, "--dump-prefs runs alone"},
        {{"--export"}, "--export needs a file name"},
        {{"--import", ""}, "--import needs a file name"},
        {{"--export", "a.json", "--import", "b.json"}, "one of --export and --import"},
        {{"--import", "a.json", "--bot"}, "--export and --import run alone"},
        {{"--script", "x.json", "--trace", "t"}, "--trace and --figures go with --bot only"},
        {{"--bot", "--figures-every", "0"}, "--figures-every: '0'"},
        {{"--bot", "--trace"}, "--trace needs a value"},
        {{"--bot", "--figures", ""}, "--figures: the file name is empty"},
    };
    for (const ArgumentCase& row : CASES) {
        // The checks below are EXPECTs, so one bad row does not stop the others; the trace tells
        // which row a failure belongs to.
        SCOPED_TRACE(row.named);
        const SimRun run = RunSimWith(row.args);
        EXPECT_EQ(2, run.status);
        EXPECT_NE(std::string::npos, run.err.find(row.named)) << run.err;
        // Exactly one newline means the whole report is a single line: a usage text or a second
        // error printed after it would fail here.
        EXPECT_EQ(1, std::count(run.err.begin(), run.err.end(), '\n')) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

TEST(SimCommandLine, HelpPrintsTheUsage) {
    const SimRun run = RunSimWith({"--help"});
    EXPECT_EQ(0, run.status);
    // Position 0, not merely found: the usage has to be the very start of stdout.
    EXPECT_EQ(0u, run.out.find("usage: glimmet-sim"));
    EXPECT_NE(std::string::npos, run.out.find("--dump-prefs"));
}

TEST(SimCommandLine, MissingFilesAndFoldersAreStatus2NamingThem) {
    Engine::Testing::TempFolder folder;
    const std::string data = folder.Path().string();
    // An empty array is a valid script with no steps, so in the rows that use it the missing path
    // is left as the reason for the refusal.
    const std::string script = WriteFile(folder.Path(), "ok.json", "[]").string();
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // The table is built after the folder because its paths lie inside it. None of none.json,
    // nowhere and empty is ever created there. The last row shows that --dump-prefs refuses a data
    // folder that does not exist.
    const Case CASES[] = {
        {{"--data-dir", data, "--script", data + "/none.json"}, data + "/none.json"},
        {{"--data-dir", data, "--assets", data + "/nowhere", "--script", script}, data + "/nowhere"},
        {{"--data-dir", data, "--assets", Assets(), "--remote", data + "/none.json", "--script", script},
         data + "/none.json"},
        {{"--data-dir", data + "/empty", "--dump-prefs"}, data + "/empty"},
    };
    for (const Case& row : CASES) {
        SCOPED_TRACE(row.named);
        const SimRun run = RunSimWith(row.args);
        EXPECT_EQ(2, run.status);
        EXPECT_NE(std::string::npos, run.err.find(row.named)) << run.err;
    }
}

TEST(SimCommandLine, AScriptThatDoesNotParseIsStatus2NamingTheStep) {
    struct Case {
        std::string script;
        std::string message;
    };
    // The first two rows differ in kind: one lacks its closing bracket and is not JSON, the other
    // is valid JSON but an object. Steps are counted from 1, so the unknown "jump" after a good
    // "wait" is step 2. A coordinate must fit a float, whose largest value is about 3.4e38; 6e40
    // and -1e39 are both beyond it.
    const Case CASES[] = {
        {"[{\"wait\": 1}", "not JSON"},
        {"{\"wait\": 1}", "a JSON array of steps"},
        {"[{\"wait\": 1}, {\"jump\": 2}]", "step 2: unknown step \"jump\""},
        {"[{\"wait\": -1}]", "step 1: \"wait\" takes seconds"},
        {"[{\"press\": [1]}]", "step 1: \"press\" takes [x, y]"},
        {"[{\"release\": [6e40, 900]}]", "step 1: \"release\" takes [x, y]"}, // no float holds it
        {"[{\"drag\": [0, -1e39]}]", "step 1: \"drag\" takes [x, y]"},
        {"[{\"move\": {\"from\": \"0\"}}]", "step 1: \"move\" takes"},
        {"[{\"key\": \"d\"}]", "step 1: \"key\" takes one capital letter"},
        {"[{\"buy\": 0}]", "step 1: \"buy\" takes"},
        {"[{\"wait\": 1, \"frames\": 2}]", "step 1: a step is an object with one member"},
    };
    // One folder can serve all rows, since a script refused while parsing has played no step that
    // could affect the next row.
    Engine::Testing::TempFolder folder;
    for (const Case& row : CASES) {
        SCOPED_TRACE(row.script);
        const SimRun run = RunScript(folder.Path(), row.script);
        EXPECT_EQ(2, run.status);
        EXPECT_NE(std::string::npos, run.err.find(row.message)) << run.err;
        EXPECT_NE(std::string::npos, run.err.find("script.json")) << "names the file";
    }
}

TEST(SimCommandLine, AStepThatCannotBeDoneIsStatus1NamingTheStepAndWhy) {
    struct Case {
        std::string script;
        std::string message;
    };
    // These scripts all parse; it is the state of a fresh level 1 that stops them. For {"buy": 2}
    // the first purchase is free and succeeds, the second costs 17 with coin 0, hence "purchase 2
    // of 2 refused". The step is echoed as compact JSON, without the spaces of the script.
    const Case CASES[] = {
        {R"([{"tap": "NoSuchThing"}])", "step 1 {\"tap\":\"NoSuchThing\"}: tap: no scene object is named"},
        {R"([{"tap": "LevelEndButton"}])", "'LevelEndButton' is not on screen"},
        {R"([{"buy": 2}])", "step 1 {\"buy\":2}: buy: purchase 2 of 2 refused (price 17, coin 0, a free slot)"},
        {R"([{"move": {"from": "0", "to": "12"}}])", "move: no character stands on slot '0'"},
        {R"([{"move": {"from": "99", "to": "12"}}])", "move: the level has no slot '99'"},
        {R"([{"upgrade": "9"}])", "upgrade: no upgrade '9'"},
        {R"([{"upgrade": "1"}])", "upgrade: '1' cannot be bought now (diamond 0)"},
        {R"([{"continue": true}])", "continue: the level-end panel did not open"},
    };
    for (const Case& row : CASES) {
        SCOPED_TRACE(row.script);
        // A new folder for each row: the game stores its progress there, and a purchase left by
        // one row would change the prices and slots the next one reports.
        Engine::Testing::TempFolder folder;
        const SimRun run = RunScript(folder.Path(), row.script);
        EXPECT_EQ(1, run.status);
        EXPECT_NE(std::string::npos, run.err.find(row.message)) << run.err;
    }
}

} // namespace
} // namespace Game::Sim::Testing
