// Time away: {"away": seconds} closes the game, moves the wall clock and starts again, and the start plays the time
// in ordinary frames. What it stores must be what the same time of untouched play stores; kills, clocks set back and
// gaps past the cap must neither add time nor lose any.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "app/GameSession.h"
#include "app/OfflineProgress.h"
#include "core/di/DependencyContainer.h"
#include "data/player/IPlayerData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/IAudioOutput.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/prefs/SqlitePreferences.h"
#include "services/ads/InGameTimeCounter.h"
#include "tools/sim/Script.h"

namespace Game::Sim::Testing {
namespace {

using App::OfflineProgress;

// Level 14 with five miners on its lanes: a level that runs for hours, breaking stones all along.
const std::string LEVEL_14_MINERS = R"(
    {"wait": 1}, {"debug": "CurrentLevel", "value": 14}, {"debug": "Load"}, {"wait": 1}, {"debug": "AddCurrency"},
    {"buy": 8}, {"move": {"from": "0", "to": "1"}}, {"move": {"from": "2", "to": "3"}},
    {"move": {"from": "4", "to": "5"}}, {"move": {"from": "6", "to": "7"}}, {"move": {"from": "1", "to": "16"}},
    {"move": {"from": "3", "to": "17"}}, {"move": {"from": "5", "to": "18"}}, {"move": {"from": "7", "to": "19"}},
    {"buy": 1}, {"move": {"from": "0", "to": "20"}}, {"wait": 30})";

// Level 1 with its one lane manned: its end stone breaks within two minutes.
const std::string LEVEL_1_MINER = R"({"wait": 1}, {"buy": 1}, {"move": {"from": "0", "to": "12"}}, {"wait": 20})";

// The setup constants are bare step lists without brackets, so they can be joined here. An empty
// rest adds no comma, which would otherwise trail and spoil the JSON array.
std::string Script(const std::string& setup, const std::string& rest) {
    return "[" + setup + (rest.empty() ? "" : ", " + rest) + "]";
}

// Runs the sim once more on the folder just to print its store, so two stores can be compared as
// whole texts. The run that wrote the folder must have ended before this is called.
std::string StoredPrefs(const std::filesystem::path& folder) {
    const SimRun run = RunSimWith({"--data-dir", folder.string(), "--dump-prefs"});
    EXPECT_EQ(0, run.status) << run.err;
    return run.out;
}

// What a killed process leaves: the store's files as the last commit left them.
void CopyStore(const std::filesystem::path& from, const std::filesystem::path& to) {
    // In SQLite's write-ahead mode, commits stay in the -wal file until a checkpoint moves them to
    // the main file. Copying the main file alone could lose the latest ones.
    for (const char* suffix : {"", "-wal"}) {
        const std::filesystem::path file = from / (std::string(Engine::SqlitePreferences::FILE_NAME) + suffix);
        // SQLite normally removes the -wal file when the last connection closes, so after a clean
        // end there may be only the main file to copy.
        if (std::filesystem::exists(file)) {
            std::filesystem::copy_file(file, to / file.filename(), std::filesystem::copy_options::overwrite_existing);
        }
    }
}

// Opens the store directly, without starting a game that would move the quit time on. A missing
// time fails the test here, and the 0 only lets the caller run on.
int64_t StoredQuitTime(const std::filesystem::path& folder) {
    Engine::SqlitePreferences store(folder);
    const std::optional<int64_t> time = OfflineProgress::StoredQuitTime(store);
    EXPECT_TRUE(time.has_value());
    return time.value_or(0);
}

// The stored play time, in whole seconds.
int64_t StoredTimeSpent(const std::filesystem::path& folder) {
    Engine::SqlitePreferences store(folder);
    // A missing key reads as -1, which no real play time can be. stoll stops at the first
    // character that is not part of a whole number, so a fraction is cut off, not rounded.
    return std::stoll(store.GetString("TimeSpent", "-1"));
}

// Both runs share the same setup and the same 900 seconds. The waiting run restarts first, because
// going away also closes and starts the game; without that the two would differ by one start.
TEST(SimAway, AwayStoresWhatARestartAndTheSameWaitWithoutInputStore) {
    Engine::Testing::TempFolder away;
    Engine::Testing::TempFolder waited;
    const SimRun back = RunScript(away.Path(), Script(LEVEL_14_MINERS, R"({"away": 900}, {"dump": "back"})"));
    ASSERT_EQ(0, back.status) << back.err;
    const SimRun stayed =
        RunScript(waited.Path(), Script(LEVEL_14_MINERS, R"({"restart": true}, {"wait": 900}, {"dump": "back"})"));
    ASSERT_EQ(0, stayed.status) << stayed.err;

    // The parsed lines need names of their own: the dumps used below are references into them and
    // must not outlive them.
    const auto backLines = back.Lines();
    const auto stayedLines = stayed.Lines();
    const rapidjson::Value& shown = DumpNamed(backLines, "back");
    const rapidjson::Value& played = DumpNamed(stayedLines, "back");
    EXPECT_STREQ(played["coin"].GetString(), shown["coin"].GetString());
    EXPECT_STREQ(played["diamond"].GetString(), shown["diamond"].GetString());
    // Checked with ASSERT, since the reads below index into this object.
    ASSERT_TRUE(shown["welcomeBack"].IsObject());
    EXPECT_TRUE(played["welcomeBack"].IsNull()) << "a restart at once has no time away";
    const rapidjson::Value& view = shown["welcomeBack"];
    EXPECT_TRUE(view["open"].GetBool());
    EXPECT_TRUE(view["finished"].GetBool());
    EXPECT_DOUBLE_EQ(900, view["awaySeconds"].GetDouble());
    EXPECT_DOUBLE_EQ(900, view["playedSeconds"].GetDouble());
    EXPECT_STREQ("15m 0s", view["away"].GetString());
    // Stones and coin must be more than zero, or the equal figures of both runs would prove
    // nothing about mining during the time away.
    EXPECT_GT(view["stones"].GetInt(), 0);
    EXPECT_STRNE("0", view["coin"].GetString());
    EXPECT_EQ("AWAY FOR 15m 0s", std::string(shown["texts"]["WelcomeBackAwayText"].GetString()));
    EXPECT_EQ("STONES BROKEN: " + std::to_string(view["stones"].GetInt()),
              std::string(shown["texts"]["WelcomeBackStonesText"].GetString()));
    EXPECT_TRUE(shown["buttons"]["WelcomeBackButton"].GetBool());
    EXPECT_STREQ("WelcomeBackView", shown["views"]["popup"].GetString());

    // Every stored key, the quit time included, is the same.
    EXPECT_EQ(StoredPrefs(waited.Path()), StoredPrefs(away.Path()));
}

TEST(SimAway, TheViewComesOnlyAfterAMinuteAwayWithSomethingEarned) {
    // Each row misses one of the two conditions: the first has miners at work but only 30 seconds
    // away, the second has ten minutes away but no miner.
    const struct {
        const char* name;
        std::string script;
        double played;
    } rows[] = {
        {"half a minute away", Script(LEVEL_14_MINERS, R"({"away": 30}, {"dump": "back"})"), 30},
        {"nothing to mine with", R"([{"wait": 1}, {"away": 600}, {"dump": "back"}])", 600},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Engine::Testing::TempFolder folder;
        const SimRun run = RunScript(folder.Path(), row.script);
        ASSERT_EQ(0, run.status) << run.err;
        const auto lines = run.Lines();
        const rapidjson::Value& back = DumpNamed(lines, "back");
        // The report exists and the time has been played in both rows; only the popup is held
        // back.
        ASSERT_TRUE(back["welcomeBack"].IsObject());
        EXPECT_DOUBLE_EQ(row.played, back["welcomeBack"]["playedSeconds"].GetDouble());
        EXPECT_FALSE(back["welcomeBack"]["open"].GetBool());
        EXPECT_TRUE(back["views"]["popup"].IsNull());
    }
}

TEST(SimAway, TheEndStoneBreakingEndsTheCatchUpAndTheLevelEndPanelWaitsForThePlayer) {
    Engine::Testing::TempFolder folder;
    // The tap answers the welcome-back view first, and only then does the script continue from the
    // finished level to the next one.
    const SimRun run = RunScript(
        folder.Path(), Script(LEVEL_1_MINER, R"({"away": 3600}, {"dump": "back"}, {"tap": "WelcomeBackButton"},
                                                {"continue": true}, {"dump": "next"})"));
    ASSERT_EQ(0, run.status) << run.err;
    const auto lines = run.Lines();
    const rapidjson::Value& view = DumpNamed(lines, "back")["welcomeBack"];
    EXPECT_TRUE(view["levelEnded"].GetBool());
    // The hour is cut short: the end stone falls within minutes, and the time after it is not
    // played.
    EXPECT_LT(view["playedSeconds"].GetDouble(), 3600);
    EXPECT_GE(view["stones"].GetInt(), 1);
    EXPECT_STRNE("0", view["coin"].GetString()) << "what was earned before the level's end took the coin back";
    EXPECT_EQ(2, DumpNamed(lines, "next")["level"].GetInt());
}

// The first step back must store the new, earlier time. If the old quit time stayed, the clock
// would still be 7200 - 120 = 7080 seconds before it at the last start, and the two minutes would
// not be played.
TEST(SimAway, AClockSetBackPlaysNothingKeepsTheStateAndCountsOnFromTheNewTime) {
    Engine::Testing::TempFolder folder;
    const SimRun run = RunScript(folder.Path(), Script(LEVEL_14_MINERS, R"({"dump": "before"}, {"away": -7200},
        {"dump": "set back"}, {"away": 120}, {"dump": "later"})"));
    ASSERT_EQ(0, run.status) << run.err;
    const auto lines = run.Lines();
    const rapidjson::Value& before = DumpNamed(lines, "before");
    const rapidjson::Value& setBack = DumpNamed(lines, "set back");
    EXPECT_TRUE(setBack["welcomeBack"].IsNull());
    EXPECT_STREQ(before["coin"].GetString(), setBack["coin"].GetString());
    // Equal stones show that the start neither mined on nor rebuilt the level.
    EXPECT_EQ(before["stones"], setBack["stones"]);
    EXPECT_DOUBLE_EQ(120, DumpNamed(lines, "later")["welcomeBack"]["playedSeconds"].GetDouble())
        << "the two hours the clock went back give nothing";
}

TEST(SimAway, WithTheSettingOffAStartPlaysNothing) {
    Engine::Testing::TempFolder folder;
    // The first dump comes after the switch has been tapped, so the play time spent in the
    // settings is already in it and any difference to the second dump comes from the start.
    const SimRun run = RunScript(folder.Path(), Script(LEVEL_14_MINERS, R"({"tap": "SettingsButton"}, {"wait": 1},
        {"tap": "OfflineProgressButton"}, {"dump": "before"}, {"away": 3600}, {"dump": "back"})"));
    ASSERT_EQ(0, run.status) << run.err;
    const auto lines = run.Lines();
    const rapidjson::Value& back = DumpNamed(lines, "back");
    // Null rather than a closed view: unlike a short absence, which still yields a report, a start
    // with the setting off yields none.
    EXPECT_TRUE(back["welcomeBack"].IsNull());
    EXPECT_EQ(DumpNamed(lines, "before")["stones"], back["stones"]);
}

// Time is accepted as any JSON number, negative and fractional included, and described as a
// double, so 7200 comes back as 7200.0.
TEST(SimAway, AwayStepsParseDescribeThemselvesAndRefuseWhatIsNoTime) {
    std::string error;
    const auto steps = ParseScript(R"([{"away": 7200}, {"away": -60.5}])", error);
    ASSERT_TRUE(steps) << error;
    EXPECT_EQ(R"({"away":7200.0})", Describe((*steps)[0]));
    EXPECT_EQ(R"({"away":-60.5})", Describe((*steps)[1]));
    // A month is 30 days, 30 * 86400 = 2592000 seconds, so the last two rows are one second past
    // the limit on either side. Strings and booleans are refused, not converted.
    const struct {
        const char* script;
        const char* got;
    } rows[] = {{R"([{"away": "1h"}])", "\"1h\""},
                {R"([{"away": true}])", "true"},
                {R"([{"away": 2592001}])", "2592001"},
                {R"([{"away": -2592001}])", "-2592001"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.script);
        EXPECT_FALSE(ParseScript(row.script, error));
        // Steps are counted from 1 in messages, and the refused value is quoted as it stood in the
        // JSON, quotation marks included.
        EXPECT_EQ(std::string("step 1: \"away\" takes seconds within a month either way, got ") + row.got, error);
    }
}

// The game session the sim drives, on a folder the sim set up, with the wall clock fixed at a time away.
class AwaySession {
public:
    AwaySession(const std::filesystem::path& folder, int64_t nowMs, int64_t sliceFrames, int64_t capMs) : _now(nowMs) {
        App::GameOptions options;
        options.dataDir = folder;
        options.assetsDir = Assets();
        options.tutorial = false;
        options.logToFile = false;
        // The clock stands still at the given time however many frames run, so expected times can
        // be computed exactly. The lambda keeps a pointer to this object, which must therefore
        // stay at its address while the session lives.
        options.wallClock = [this] { return _now; };
        options.catchUpSliceFrames = sliceFrames;
        options.maxAwayMs = capMs;
        // The game starts within the constructor, so the options must be complete by here; the
        // catch-up itself is driven by the frames that PlayUntil asks for.
        _session.Start(options);
    }
    // Frames until the catch-up has played at least frames, or to its end without; whether it got there.
    bool PlayUntil(std::optional<int64_t> frames = std::nullopt) {
        // The bound turns a catch-up that never ends into a failed assertion instead of a hanging
        // test. The state is checked before each frame, so no frame runs once the goal is reached.
        for (int i = 0; i < 100000; ++i) {
            const OfflineProgress* offline = _session.Offline();
            if (offline &&
                (offline->IsFinished() || (frames && offline->IsRunning() && offline->PlayedFrames() >= *frames))) {
                return true;
            }
            _session.Frame(1.0f / 60);
        }
        return false;
    }
    App::GameSession& Session() { return _session; }

private:
    // Declared before the session so that it is destroyed after it: the session's clock reads this
    // member up to the end.
    int64_t _now;
    App::GameSession _session;
};

TEST(SimAway, AKillDuringTheCatchUpPlaysOnlyTheRestAtTheNextStartAndNeverMoreThanTheCap) {
    Engine::Testing::TempFolder played;
    // Played with the sim only to leave a store with miners at work; the sessions below start from
    // it.
    ASSERT_EQ(0, RunScript(played.Path(), Script(LEVEL_14_MINERS, "")).status);
    const int64_t quit = StoredQuitTime(played.Path());
    const int64_t timeSpent = StoredTimeSpent(played.Path());
    constexpr int64_t CAP_MS = 300'000;
    const int64_t now = quit + 600'000; // ten minutes away, five of them played

    Engine::Testing::TempFolder killed;
    int64_t playedAtKill = 0;
    {
        AwaySession first(played.Path(), now, 600, CAP_MS);
        ASSERT_TRUE(first.PlayUntil(6000));
        const OfflineProgress& offline = *first.Session().Offline();
        // The plan starts at the cap, not at the quit time: 300 seconds before now, 300 * 60 =
        // 18000 frames, while the full 600 seconds away are still reported.
        EXPECT_EQ((App::CatchUpPlan{now - CAP_MS, 18000, 600'000}), offline.Plan());
        // The kill must fall in the middle of the catch-up, so a run that had already finished
        // would make the rest of the test meaningless.
        ASSERT_TRUE(offline.IsRunning());
        playedAtKill = offline.PlayedFrames();
        // Copied while the first session is still alive. Once the block ends, the session is torn
        // down and could write more than a killed process would have.
        CopyStore(played.Path(), killed.Path());
    }
    const int64_t storedAtKill = StoredQuitTime(killed.Path());
    // The last commit stood at most a second of frames before the kill, and never after it.
    EXPECT_LE(storedAtKill, now - CAP_MS + playedAtKill * 1000 / 60);
    // With 6000 frames played, the stored time lies between 99 and 100 seconds after the start of
    // the plan.
    EXPECT_GE(storedAtKill, now - CAP_MS + (playedAtKill - 60) * 1000 / 60);

    // The second start sees the same clock, so less than the cap is left and its plan begins
    // exactly at the stored time. With 100 seconds stored, 200 remain, which is 12000 frames.
    AwaySession second(killed.Path(), now, 0, CAP_MS);
    ASSERT_TRUE(second.PlayUntil());
    const OfflineProgress& offline = *second.Session().Offline();
    EXPECT_EQ(storedAtKill, offline.Plan().fromMs);
    EXPECT_EQ((now - storedAtKill) * 60 / 1000, offline.PlayedFrames()) << "the rest of the cap, no more";
    // Quit before reading the store, so that the final time and play time have been written.
    second.Session().Quit();
    // The quit time ends at now, so the five minutes beyond the cap are dropped for good and
    // cannot be played at a later start.
    EXPECT_EQ(now, StoredQuitTime(killed.Path()));
    // The play time reaches the store every few seconds only, so the kill may have lost that much of it.
    const int64_t expected = timeSpent + CAP_MS / 1000;
    EXPECT_LE(StoredTimeSpent(killed.Path()), expected) << "five minutes played in all, no more";
    // The extra second allows for the cut-off fraction of the stored play time.
    EXPECT_GE(StoredTimeSpent(killed.Path()),
              expected - 1 - static_cast<int64_t>(Ads::InGameTimeCounter::STORE_INTERVAL));
}

// Counts the voices the game starts.
class CountingOutput final : public Engine::IAudioOutput {
public:
    // Only the start of a voice matters here; the remaining calls do nothing, so the counter is
    // the whole result.
    void StartVoice(Engine::AudioVoice) override { ++started; }
    void StopVoice(Engine::VoiceId) override {}
    void SetVoicePaused(Engine::VoiceId, bool) override {}
    void SetVoiceVolume(Engine::VoiceId, float) override {}
    int started = 0;
};

TEST(SimAway, NoSoundOrVibrationWhileTheTimeAwayPlaysAndBothAgainAfterwards) {
    Engine::Testing::TempFolder folder;
    ASSERT_EQ(0, RunScript(folder.Path(), Script(LEVEL_14_MINERS, "")).status);
    const int64_t now = StoredQuitTime(folder.Path()) + 120'000;
    Engine::RecordingHaptics haptics;
    // Installed before the session is made, so vibration from the start itself would be recorded
    // too. Recorder and output are declared outside the block and outlive the session using them.
    Engine::Haptics::SetCurrent(&haptics);
    CountingOutput output;
    {
        AwaySession session(folder.Path(), now, 0, OfflineProgress::MAX_AWAY_MS);
        Engine::AudioSystem& audio = session.Session().World().GetSystem<Engine::AudioSystem>();
        // The output can only be set once the world exists, but this is still before the first
        // frame that PlayUntil runs.
        audio.SetOutput(&output);
        ASSERT_TRUE(session.PlayUntil());
        // 120 seconds at 60 frames each make 7200 frames.
        EXPECT_EQ(7200, session.Session().Offline()->PlayedFrames());
        EXPECT_GT(session.Session().Offline()->Report().stonesBroken, 0) << "the miners were at work";
        EXPECT_EQ(0, output.started);
        EXPECT_TRUE(haptics.Recorded().empty());
        // The session must end the catch-up with the same output and haptics it was given, or the
        // game would stay silent afterwards.
        EXPECT_EQ(&output, audio.Output());
        EXPECT_EQ(&haptics, &Engine::Haptics::Current());

        // Ten seconds of ordinary play as a counter-check: the same miners must now be heard and
        // felt, so the silence before came from the catch-up.
        for (int i = 0; i < 600; ++i) {
            session.Session().Frame(1.0f / 60);
        }
        EXPECT_GT(output.started, 0);
        EXPECT_FALSE(haptics.Recorded().empty());
        audio.SetOutput(nullptr);
    }
    // The current haptics is a plain pointer to a local object, so it is cleared before that
    // object goes out of scope.
    Engine::Haptics::SetCurrent(nullptr);
}

TEST(SimAway, PlayedInSlicesAcrossFramesTheCatchUpStoresWhatItStoresInOne) {
    Engine::Testing::TempFolder setUp;
    ASSERT_EQ(0, RunScript(setUp.Path(), Script(LEVEL_14_MINERS, "")).status);
    const int64_t now = StoredQuitTime(setUp.Path()) + 240'000;
    std::vector<std::string> stored;
    // 240 seconds make 14400 frames. Neither 7 nor 1000 divides that (2057 * 7 + 1 and 14 * 1000 +
    // 400), so the last slice is a partial one and must not run past the end.
    for (const int64_t slice : {int64_t{0}, int64_t{7}, int64_t{1000}}) {
        SCOPED_TRACE(slice);
        Engine::Testing::TempFolder folder;
        // Each slice size gets its own copy of the same store, because a start moves the quit time
        // and would leave the next run nothing to play.
        CopyStore(setUp.Path(), folder.Path());
        {
            AwaySession session(folder.Path(), now, slice, OfflineProgress::MAX_AWAY_MS);
            ASSERT_TRUE(session.PlayUntil());
            EXPECT_EQ(14400, session.Session().Offline()->PlayedFrames());
        }
        // Read only after the block has ended the session, so that everything it stores on closing
        // is in the comparison.
        stored.push_back(StoredPrefs(folder.Path()));
    }
    // The whole stores are compared, not just the coin, so any state that depends on where the
    // slices were cut would show.
    EXPECT_EQ(stored[0], stored[1]);
    EXPECT_EQ(stored[0], stored[2]);
}

} // namespace
} // namespace Game::Sim::Testing
