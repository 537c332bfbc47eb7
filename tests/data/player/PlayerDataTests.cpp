/*
 * Exercises PlayerData against a store: what a first start writes, how saved values read back,
 * when listeners hear a write, and what becomes of damaged data. The tests write to the store
 * directly in place of an earlier session or another writer, then read through the player data and
 * look at the store and the log again. A read that meets damage returns a fallback, moves the
 * damaged value to a key ending in ".corrupt" and logs one error. Init fills in missing defaults,
 * so whatever start-up is meant to find must be stored before it is called.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/player/PlayerData.h"
#include "data/player/PrefKeys.h"
#include "data/support/StoreTest.h"
#include "data/utils/JsonParser.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/prefs/TempFolder.h"

using namespace Game::Scripts::Core::Models;
using DataTests::Missing;
using DataTests::Stored;
using PlayerDataSystem::Utils::JsonParser;

namespace {

// Compared with the stored text character by character, so member order and the lack of spaces
// count as much as the values.
const std::string FIRST_RUN_UPGRADES = R"({"UpgradeStateDictionary":{"movementSpeed":{"id":"movementSpeed","l":0},)"
                                       R"("digSpeed":{"id":"digSpeed","l":0},"income":{"id":"income","l":0}}})";
const std::string FRESH_ANALYTICS = R"({"level":0,"brokenGlimmetsAmount":0,"collectedGemCount":0,"spawnCount":0,)"
                                    R"("movementSpeedUpgradeCount":0,"diggingSpeedUpgradeCount":0,)"
                                    R"("incomeUpgradeCount":0,"upgradeButtonPressCount":0,"coinAmount":0,)"
                                    R"("gemAmount":0,"mergeCount":0,"levelStartedAt":null})";
// The upgrade table's ids: spawner, movement speed, digging speed, income.
constexpr std::string_view TABLE_UPGRADE_IDS[] = {"0", "1", "2", "3"};

// Every key the store file holds, in key order, read straight from the file.
std::vector<std::string> KeysInFile(const std::filesystem::path& file) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key FROM preferences ORDER BY key", -1, &select, nullptr) == SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
            }
        }
        // Finalized before closing, because sqlite3_close refuses a connection that still has open
        // statements; a null statement is ignored.
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return keys;
}

// Subscribed by address together with a member function, so a listener must stay in place for as
// long as its stat may be written.
struct CountingListener {
    int Calls = 0;
    void OnChanged() { ++Calls; }
};

// Each test gets its own player data on which Init has not been called yet. Tests about start-up
// call it themselves; the others read and write without it.
class PlayerDataTest : public DataTests::StoreTest {
protected:
    PlayerData playerData;
};

} // namespace

TEST(PlayerDataFirstRun, AFreshStoreFileHoldsExactlyTheDefaultsOfTheRegisteredKeys) {
    const Engine::Testing::TempFolder folder;
    Engine::CapturingLogSink log;
    PlayerDataSystem::PrefsManager::ClearRegistry();
    {
        Engine::SqlitePreferences file(folder.Path());
        Engine::Preferences::SetCurrent(&file);
        PlayerData().Init();
        Engine::Preferences::SetCurrent(nullptr);
    } // closing the store writes it out
    PlayerDataSystem::PrefsManager::ClearRegistry();

    // Kept in key order, because the keys collected from it are compared with the file's sorted
    // list. The types count too: coins are stored as text, and the text "0" does not equal the
    // number 0. The grid, stone and buff containers are absent, since a first start writes nothing
    // for them.
    const std::vector<std::pair<std::string, Stored>> expected = {
        {"Coin", "0"},
        {"Diamond", "0"},
        {"HapticEnabled", 1},
        {"Level", 1},
        {"LevelAnalyticsData", FRESH_ANALYTICS},
        {"SoundEnabled", 1},
        {"SpawnerCount", 0},
        {"TimeSpent", "0"},
        {"TutorialStep", 0},
        {"UpgradeStateContainer", FIRST_RUN_UPGRADES},
    };
    Engine::SqlitePreferences reopened(folder.Path());
    std::vector<std::string> expectedKeys;
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(value, DataTests::StoredAt(reopened, key)) << "under " << key;
        expectedKeys.push_back(key);
    }
    // The loop above finds missing or wrong values; only this comparison finds a key too many.
    EXPECT_EQ(expectedKeys, KeysInFile(reopened.FilePath()));

    Engine::Preferences::SetCurrent(&reopened);
    const PlayerData playerData;
    EXPECT_FALSE(playerData.GridStateContainer().GridState);
    EXPECT_FALSE(playerData.BreakableStateContainer().BreakableState);
    EXPECT_FALSE(playerData.AreaBuffStateContainer().AreaBuffState);
    EXPECT_EQ(1, playerData.Level());
    EXPECT_TRUE(playerData.SoundEnabled());
    EXPECT_EQ(0, playerData.TimeSpent().count());
    Engine::Preferences::SetCurrent(nullptr);
    EXPECT_EQ(0u, log.Entries().size());
}

TEST_F(PlayerDataTest, ListenersOfAKeyHearWritesAsItsStatSays) {
    playerData.Init();
    CountingListener coin, tutorial, spawner, sound;
    playerData[PrefKeys::Coin].Changed.Subscribe({&coin, &CountingListener::OnChanged});
    playerData[PrefKeys::TutorialStep].Changed.Subscribe({&tutorial, &CountingListener::OnChanged});
    playerData[PrefKeys::SpawnerCount].Changed.Subscribe({&spawner, &CountingListener::OnChanged});
    playerData[PrefKeys::SoundEnabled].Changed.Subscribe({&sound, &CountingListener::OnChanged});

    // Both coin writes repeat the current balance and are still heard, as is the repeated true for
    // sound. The tutorial step is heard only when it changes, so the first of its writes is silent
    // and the step to 2 counts once.
    playerData.SetCoin(playerData.Coin());
    playerData.SetCoin(playerData.Coin());
    playerData.SetTutorialStep(playerData.TutorialStep());
    playerData.SetTutorialStep(2);
    // A count below 0 reaches the store, but the listener hears nothing and the stat goes on
    // reading 0.
    playerData.SetSpawnerCount(-1);
    playerData.SetSoundEnabled(true);

    EXPECT_EQ(2, coin.Calls);
    EXPECT_EQ(1, tutorial.Calls);
    EXPECT_EQ(0, spawner.Calls);
    EXPECT_EQ(1, sound.Calls);
    EXPECT_EQ(Stored(-1), At("SpawnerCount")); // the store takes what it is given; reading it back is another matter
    EXPECT_EQ(0, playerData[PrefKeys::SpawnerCount].Get<int32_t>());
    EXPECT_THROW(playerData[PrefKeys::GridStateContainer], std::out_of_range);
}

TEST_F(PlayerDataTest, AfterARestartListenersHearAWriteBackToTheFirstRunValue) {
    // Stored before Init, as an earlier session would leave them, so the stats must start from 4,
    // 3 and 2. A stat that began at its first-run value would take the writes below for no change
    // and stay silent.
    store.SetInt("Level", 4);
    store.SetInt("TutorialStep", 3);
    store.SetInt("SpawnerCount", 2);
    playerData.Init();
    CountingListener level, tutorial, spawner;
    playerData[PrefKeys::Level].Changed.Subscribe({&level, &CountingListener::OnChanged});
    playerData[PrefKeys::TutorialStep].Changed.Subscribe({&tutorial, &CountingListener::OnChanged});
    playerData[PrefKeys::SpawnerCount].Changed.Subscribe({&spawner, &CountingListener::OnChanged});
    EXPECT_EQ(4, playerData[PrefKeys::Level].Get<int32_t>());

    playerData.SetLevel(1);
    playerData.SetTutorialStep(0);
    playerData.SetSpawnerCount(0);
    playerData.SetLevel(1); // the stored value is 1 now: no change

    EXPECT_EQ(1, level.Calls);
    EXPECT_EQ(1, tutorial.Calls);
    EXPECT_EQ(1, spawner.Calls);
    EXPECT_EQ(0u, log.Entries().size());
}

TEST_F(PlayerDataTest, StoredValuesOutsideWhatTheyCanMeanAreDamageAndReadAsTheFirstRunValue) {
    struct Row {
        std::string_view Key;
        Stored Value;
        std::function<bool()> ReadsFirstRunValue;
        const char* Problem; // none: the value is sound and reads back as it is
    };
    const auto level = [this] { return playerData.Level() == 1; };
    const auto step = [this] { return playerData.TutorialStep() == 0; };
    // Many rows sit on the edge of a range: 7 is the last tutorial step accepted and 8 the first
    // refused, while 0 is a sound balance or count but not a sound level. Values stored as text
    // are reported with "its text", numbers with "its value".
    const Row rows[] = {
        {PrefKeys::Coin, "-5", [this] { return playerData.Coin() == 0; }, "a balance of 0 or more, found -5; its text"},
        {PrefKeys::Diamond, "-1", [this] { return playerData.Diamond() == 0; },
         "a balance of 0 or more, found -1; its text"},
        {PrefKeys::TimeSpent, "-30", [this] { return playerData.TimeSpent().count() == 0; },
         "a duration of 0 seconds or more, found -30; its text"},
        {PrefKeys::Level, 0, level, "a level of 1 or more, found 0; its value"},
        {PrefKeys::Level, std::numeric_limits<int32_t>::min(), level,
         "a level of 1 or more, found -2147483648; its value"},
        {PrefKeys::SpawnerCount, -1, [this] { return playerData.SpawnerCount() == 0; },
         "a count of 0 or more, found -1; its value"},
        {PrefKeys::TutorialStep, -1, step, "a tutorial step from 0 to 7, found -1; its value"},
        {PrefKeys::TutorialStep, 8, step, "a tutorial step from 0 to 7, found 8; its value"},
        {PrefKeys::TutorialStep, 7, [this] { return playerData.TutorialStep() == 7; }, nullptr},
        {PrefKeys::Coin, "0", [this] { return playerData.Coin() == 0; }, nullptr},
        {PrefKeys::SpawnerCount, 0, [this] { return playerData.SpawnerCount() == 0; }, nullptr},
    };
    for (const Row& row : rows) {
        const std::string key(row.Key);
        SCOPED_TRACE(key + " " + testing::PrintToString(row.Value));
        // A ".corrupt" copy from the row before would otherwise still be there and could satisfy
        // the check below.
        store.DeleteAll();
        log.Clear();
        if (const int32_t* number = std::get_if<int32_t>(&row.Value)) {
            store.SetInt(key, *number);
        } else {
            store.SetString(key, std::get<std::string>(row.Value));
        }

        // The read itself does the work: it finds the value out of range, moves it aside and
        // returns the fallback. For coins at -5 the log then says: Damaged save data under "Coin":
        // expected a balance of 0 or more, found -5; its text was moved to "Coin.corrupt".
        EXPECT_TRUE(row.ReadsFirstRunValue());
        if (!row.Problem) {
            EXPECT_EQ(0u, log.Entries().size());
            EXPECT_EQ(row.Value, At(key));
            continue;
        }
        EXPECT_EQ((std::vector<std::string>{"Damaged save data under \"" + key + "\": expected " + row.Problem +
                                            " was moved to \"" + key + ".corrupt\""}),
                  log.Messages(Engine::LogLevel::Error));
        EXPECT_EQ(row.Value, At(key + ".corrupt"));
        EXPECT_EQ(Stored(Missing{}), At(key));
        EXPECT_TRUE(row.ReadsFirstRunValue()); // nothing stored now: the first-run value, quietly
        EXPECT_EQ(1u, log.Entries().size());
    }
}

TEST_F(PlayerDataTest, KeysMissingAfterStartUpReadAsTheirFirstRunValues) {
    // Init has not run, so no defaults have been written and the getters supply them. The level of
    // 1 and the two switches being on differ from the zero values of their types.
    EXPECT_EQ(1, playerData.Level());
    EXPECT_TRUE(playerData.SoundEnabled());
    EXPECT_TRUE(playerData.HapticEnabled());
    EXPECT_EQ(0, playerData.TutorialStep());
    EXPECT_EQ(0, playerData.Coin());
}

TEST_F(PlayerDataTest, DamageFoundAtStartUpIsReplacedByTheFirstRunValueThatItsStatHolds) {
    store.SetInt("Level", 0);
    store.SetString("Coin", "-20");
    // Text where a number belongs counts as damage even though it would parse as 1. With the level
    // of 0 and the negative balance that makes three errors; the tutorial step is sound and stays.
    store.SetString("SoundEnabled", "1");
    store.SetInt("TutorialStep", 5);
    playerData.Init();

    EXPECT_EQ(3u, log.Count(Engine::LogLevel::Error));
    const std::vector<std::pair<std::string, Stored>> expected = {
        {"Level", 1},        {"Level.corrupt", 0},          {"Coin", "0"},       {"Coin.corrupt", "-20"},
        {"SoundEnabled", 1}, {"SoundEnabled.corrupt", "1"}, {"TutorialStep", 5},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(value, At(key)) << "under " << key;
    }
    EXPECT_EQ(1, playerData[PrefKeys::Level].Get<int32_t>());
    EXPECT_EQ(5, playerData[PrefKeys::TutorialStep].Get<int32_t>());
    EXPECT_EQ(0, playerData[PrefKeys::Coin].Get<mpz_class>());
}

TEST_F(PlayerDataTest, SavedStateContainersUseTheirFixedMemberNamesInOrder) {
    GridStateContainer grid;
    grid.GridState = GridState{{{"3", {0, 2}, false}, {"lane_0", {0, 5}, true}}};
    BreakableStateContainer stones;
    stones.BreakableState = BreakableState{{{"7", {1, 37.5f, 0.1f, 50}, true}}};
    AreaBuffStateContainer buffs;
    buffs.AreaBuffState = AreaBuffState{{{"0", {2, 25, false}}}};

    playerData.SetGridStateContainer(grid);
    playerData.SetBreakableStateContainer(stones);
    playerData.SetAreaBuffStateContainer(buffs);

    // The member names are part of the save format: texts already stored carry them, so a renamed
    // member would not be found in an existing save.
    EXPECT_EQ(Stored(R"({"GridState":{"slotStates":[{"id":"3","cInfo":{"id":0,"level":2},"isLaneGrid":false},)"
                     R"({"id":"lane_0","cInfo":{"id":0,"level":5},"isLaneGrid":true}]}})"),
              At("GridStateContainer"));
    // The float 0.1f is written as 0.1, without the extra digits it shows as a double, and 50
    // without a fraction; reading the text back below must give equal stones again.
    EXPECT_EQ(Stored(R"({"BreakableState":{"breakableStates":[{"stoneId":"7","stoneStat":{"Level":1,"Health":37.5,)"
                     R"("EconomicValue":0.1,"DefaultHealth":50},"stoneHasHardCurrency":true}]}})"),
              At("BreakableStateContainer"));
    EXPECT_EQ(Stored(R"({"AreaBuffState":{"areaBuffStates":[{"areaBuffID":"0",)"
                     R"("areaBuffStat":{"Type":2,"IncreaseAmount":25,"IsActive":false}}]}})"),
              At("AreaBuffStateContainer"));

    EXPECT_EQ(grid.GridState, playerData.GridStateContainer().GridState);
    EXPECT_EQ(stones.BreakableState, playerData.BreakableStateContainer().BreakableState);
    EXPECT_EQ(buffs.AreaBuffState, playerData.AreaBuffStateContainer().AreaBuffState);

    // A completed level leaves no stone state, and an empty grid.
    playerData.SetBreakableStateContainer({});
    // Calling emplace puts in a state whose list is empty, which is stored as an empty slotStates;
    // the default container above has no state and is stored as null.
    playerData.SetGridStateContainer([] {
        GridStateContainer empty;
        empty.GridState.emplace();
        return empty;
    }());
    EXPECT_EQ(Stored(R"({"BreakableState":null})"), At("BreakableStateContainer"));
    EXPECT_EQ(Stored(R"({"GridState":{"slotStates":[]}})"), At("GridStateContainer"));
}

TEST_F(PlayerDataTest, StartUpAddsTheTableUpgradesAtLevelOneAndKeepsStoredLevels) {
    playerData.Init();
    CountingListener upgrades;
    playerData[PrefKeys::UpgradeStateContainer].Changed.Subscribe({&upgrades, &CountingListener::OnChanged});

    UpgradeStateContainer container = playerData.UpgradeStateContainer();
    // AddMissing works on this copy and returns true because it added entries. Those already there
    // keep level 0 and their place; the table's ids follow at level 1, in table order.
    EXPECT_TRUE(container.AddMissing(TABLE_UPGRADE_IDS));
    playerData.SetUpgradeStateContainer(container);

    EXPECT_EQ(Stored(R"({"UpgradeStateDictionary":{"movementSpeed":{"id":"movementSpeed","l":0},)"
                     R"("digSpeed":{"id":"digSpeed","l":0},"income":{"id":"income","l":0},)"
                     R"("0":{"id":"0","l":1},"1":{"id":"1","l":1},"2":{"id":"2","l":1},"3":{"id":"3","l":1}}})"),
              At("UpgradeStateContainer"));
    EXPECT_EQ(1, upgrades.Calls);

    // A bought level survives the next start; a changed copy not written back changes nothing.
    container.GetUpgradeState("1")->level = 4;
    // This stores level 4 for "1". The 9 given to "2" on the next line comes after the write, so
    // it stays in the local copy and a new read gives 1.
    playerData.SetUpgradeStateContainer(container);
    container.GetUpgradeState("2")->level = 9;
    UpgradeStateContainer next = playerData.UpgradeStateContainer();
    EXPECT_FALSE(next.AddMissing(TABLE_UPGRADE_IDS));
    EXPECT_EQ(4, next.GetUpgradeState("1")->level);
    EXPECT_EQ(1, next.GetUpgradeState("2")->level);
    EXPECT_EQ(0, next.GetUpgradeState("income")->level);
    EXPECT_EQ(nullptr, next.GetUpgradeState("4"));
}

TEST_F(PlayerDataTest, DamagedSavesReadAsNothingSavedAndAreKeptAside) {
    struct Row {
        std::string_view Key;
        const char* Text;
        std::function<bool()> ReadsFallback;
        const char* Problem;
    };
    // Each row is damaged in its own way: a string where a number belongs, JSON cut off before a
    // value, and a number not in plain decimal form. The cut-off text is 24 characters long, so
    // offset 24 points just past its end.
    const Row rows[] = {
        {PrefKeys::GridStateContainer, R"({"GridState":{"slotStates":[{"id":"0","cInfo":{"level":"2"}}]}})",
         [this] { return !playerData.GridStateContainer().GridState; },
         "expected a 32-bit integer at GridState.slotStates[0].cInfo.level"},
        {PrefKeys::LevelAnalyticsData, R"({"level":3,"mergeCount":)",
         [this] { return JsonParser::ToJson(playerData.LevelAnalyticsData()) == FRESH_ANALYTICS; },
         "Invalid value. (at offset 24)"},
        {PrefKeys::Coin, "1e6", [this] { return playerData.Coin() == 0; }, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Key);
        log.Clear();
        store.SetString(row.Key, row.Text);

        EXPECT_TRUE(row.ReadsFallback());
        const std::string key(row.Key);
        const std::string expected = row.Problem ? "its JSON form: " + std::string(row.Problem) : "a decimal integer";
        EXPECT_EQ((std::vector<std::string>{"Damaged save data under \"" + key + "\": expected " + expected +
                                            "; its text was moved to \"" + key + ".corrupt\""}),
                  log.Messages(Engine::LogLevel::Error));
        EXPECT_EQ(Stored(row.Text), At(key + ".corrupt"));
        EXPECT_EQ(Stored(Missing{}), At(key));
    }
}

TEST_F(PlayerDataTest, UpgradeStatesReadWhatTheKeyHoldsAfterEveryKindOfChange) {
    playerData.Init();
    // The level read through the container and through the one-id lookup, which must agree.
    const auto levelOf = [this](std::string_view id) {
        const UpgradeStateContainer container = playerData.UpgradeStateContainer();
        const Game::Models::UpgradeState* state = container.GetUpgradeState(id);
        const std::optional<Game::Models::UpgradeState> found = playerData.FindUpgradeState(id);
        // Compared as optionals, so an entry missing from one lookup must be missing from the
        // other. The pointer leads into the local container and must not be used after this lambda
        // returns.
        EXPECT_EQ(state ? std::optional(*state) : std::nullopt, found);
        return state ? state->level : -1;
    };
    // Builds a whole container with a single entry. One-digit levels give texts of equal length,
    // so going from 3 to 4 cannot be noticed by length alone.
    const auto stateText = [](int movement) {
        return R"({"UpgradeStateDictionary":{"movementSpeed":{"id":"movementSpeed","l":)" + std::to_string(movement) +
               "}}}";
    };
    Engine::InMemoryPreferences other;
    other.SetString(PrefKeys::UpgradeStateContainer, stateText(6));
    struct Row {
        const char* Change;
        std::function<void()> Make;
        int Expected; // movementSpeed's level read after the change; -1: no entry
        size_t Errors;
    };
    // Each row starts from what the one before left, so the order matters: going back to the first
    // store reads 5 because "text again" wrote it there, not the 6 of the other store. That row
    // also makes the fixture's store current again before the other one is destroyed.
    const Row rows[] = {
        {"a level stored through the player data",
         [this] {
             UpgradeStateContainer container = playerData.UpgradeStateContainer();
             container.GetUpgradeState("movementSpeed")->level = 2;
             playerData.SetUpgradeStateContainer(container);
         },
         2, 0},
        {"another writer", [&] { store.SetString(PrefKeys::UpgradeStateContainer, stateText(3)); }, 3, 0},
        {"text of the same length", [&] { store.SetString(PrefKeys::UpgradeStateContainer, stateText(4)); }, 4, 0},
        {"the key removed", [&] { store.DeleteKey(PrefKeys::UpgradeStateContainer); }, -1, 0},
        {"text again", [&] { store.SetString(PrefKeys::UpgradeStateContainer, stateText(5)); }, 5, 0},
        {"another store", [&] { Engine::Preferences::SetCurrent(&other); }, 6, 0},
        {"back to the first", [&] { Engine::Preferences::SetCurrent(&store); }, 5, 0},
        {"damaged text", [&] { store.SetString(PrefKeys::UpgradeStateContainer, R"({"UpgradeStateDictionary":)"); }, -1,
         1},
        {"text read before", [&] { store.SetString(PrefKeys::UpgradeStateContainer, stateText(3)); }, 3, 0},
        {"a number under the key", [&] { store.SetInt(PrefKeys::UpgradeStateContainer, 7); }, -1, 1},
    };
    // The read that follows, before any row, gives the player data a state it could remember; each
    // change below must then win over it.
    store.SetString(PrefKeys::UpgradeStateContainer, stateText(1));
    ASSERT_EQ(1, levelOf("movementSpeed"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Change);
        log.Clear();
        row.Make();
        EXPECT_EQ(row.Expected, levelOf("movementSpeed"));
        // Each call looks the level up twice, through the container and by id, so four lookups
        // follow a change, yet damaged data must be logged only once.
        EXPECT_EQ(row.Expected, levelOf("movementSpeed")); // a second read agrees with the first
        EXPECT_EQ(row.Errors, log.Messages(Engine::LogLevel::Error).size());
    }
}
