/*
 * Checks that the level-state saves of PlayerData leave the store as writing each container out in
 * full would. A script is played once with each kind of save, each time on a new store and an
 * equal level, and the stored contents and logged errors of both runs are compared. Two further
 * tests compare the stored text with the container's JSON, in memory and in the SQLite file after
 * a flush. The current store and the registry outlive a test, so each one sets them up before
 * creating the player data and clears them after it is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

#include "data/PrefsManager.h"
#include "data/player/PlayerData.h"
#include "data/player/PrefKeys.h"
#include "data/support/StoreInspection.h"
#include "data/utils/JsonParser.h"
#include "engine/core/Log.h"
#include "engine/prefs/InMemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/prefs/TempFolder.h"

using namespace Game::Scripts::Core::Models;
using PlayerDataSystem::Utils::JsonParser;

namespace {

// A level in play as its controllers hand it to the save: occupied slots, stones and area buffs.
struct Level {
    std::vector<SlotState> Slots;
    std::vector<BreakableInfo> Stones;
    std::vector<AreaBuffInfo> Buffs;
};

Level MakeLevel() {
    Level level;
    for (int i = 0; i < 5; ++i) {
        level.Slots.push_back({"slot" + std::to_string(i), {0, 1 + i}, i < 2});
    }
    for (int i = 0; i < 8; ++i) {
        // Health runs from 30 to 45.75 in steps of 2.25. A float holds these values exactly, as it
        // does the hits of 0.75, 0.5 and 1, so the worked numbers carry no rounding.
        const float health = 30.0f + 2.25f * static_cast<float>(i);
        level.Stones.push_back({std::to_string(i), {i % 3, health, 1.5f, health}, i == 4});
    }
    for (int i = 0; i < 3; ++i) {
        level.Buffs.push_back({"buff" + std::to_string(i), {i, 10.0f * static_cast<float>(i + 1), false}});
    }
    return level;
}

void Hit(Level& level, size_t stone, float damage) {
    level.Stones[stone].breakableStats.Health -= damage;
}

// What a store holds: every key with its value, in key order.
std::vector<std::pair<std::string, DataTests::Stored>> Contents(const Engine::InMemoryPreferences& store) {
    std::vector<std::string> keys = store.Keys();
    std::sort(keys.begin(), keys.end());
    std::vector<std::pair<std::string, DataTests::Stored>> contents;
    for (const std::string& key : keys) {
        contents.emplace_back(key, DataTests::StoredAt(store, key));
    }
    return contents;
}

// One run of play: the player data, its store, the level and the save as the level controller makes it.
struct Play {
    // Held by reference: a script edits the same level that Save reads, so a change made through
    // State is in the next save.
    PlayerData& Data;
    Engine::InMemoryPreferences& Store;
    Level& State;
    std::function<void()> Save;
};

struct Script {
    const char* Name;
    std::function<void(Play&)> Run;
};

// The same play saved with the player data's level-state saves and with the container written out in full (read,
// state replaced, assigned back), each on a store of its own; what each store ends up holding and what each logs.
struct Outcome {
    std::vector<std::pair<std::string, DataTests::Stored>> Stored;
    std::vector<std::string> Errors;
};

Outcome RunScript(const Script& script, bool quickSave) {
    Engine::InMemoryPreferences store;
    Engine::Preferences::SetCurrent(&store);
    PlayerDataSystem::PrefsManager::ClearRegistry();
    Engine::CapturingLogSink log;
    Outcome outcome;
    {
        PlayerData data;
        data.Init();
        Level level = MakeLevel();
        Play play{data, store, level, [&data, &level, quickSave] {
                      const GridState grid{level.Slots};
                      const BreakableState stones{level.Stones};
                      const AreaBuffState buffs{level.Buffs};
                      if (quickSave) {
                          data.SaveGridState(grid);
                          data.SaveBreakableState(stones);
                          data.SaveAreaBuffState(buffs);
                      } else {
                          // Naming the base class turns off virtual dispatch, so these run the
                          // interface's own versions instead of those of PlayerData.
                          data.IPlayerData::SaveGridState(grid);
                          data.IPlayerData::SaveBreakableState(stones);
                          data.IPlayerData::SaveAreaBuffState(buffs);
                      }
                  }};
        script.Run(play);
        outcome.Stored = Contents(store);
        outcome.Errors = log.Messages(Engine::LogLevel::Error);
    }
    PlayerDataSystem::PrefsManager::ClearRegistry();
    Engine::Preferences::SetCurrent(nullptr);
    return outcome;
}

// Saves after every hit and starts from stone 0 on each call. With eight stones, 60 hits give
// stones 0 to 3 eight hits each and the rest seven, taking stone 0 from 30 to 24. The list must
// not be empty, since the index is taken modulo its size.
void Hits(Play& play, int count) {
    for (int i = 0; i < count; ++i) {
        Hit(play.State, static_cast<size_t>(i) % play.State.Stones.size(), 0.75f);
        play.Save();
    }
}

TEST(LevelStateSave, StoresWhatWritingTheWholeContainerStores) {
    const Script scripts[] = {
        {"many hits", [](Play& play) { Hits(play, 60); }},
        {"a stone worn down to zero and below",
         [](Play& play) {
             Hits(play, 3);
             // This zero and the negative one below compare equal as floats, so a save that looked
             // for changes with == would keep the text of the first.
             play.State.Stones[2].breakableStats.Health = 0.0f;
             play.Save();
             play.State.Stones[2].breakableStats.Health = -0.0f; // written "-0.0", not "0"
             play.Save();
         }},
        {"characters bought, merged and moved between hits",
         [](Play& play) {
             Hits(play, 2);
             play.State.Slots.push_back({"slot9", {0, 1}, false});
             play.Save();
             // With slot0 gone, index 1 is slot2, whose level goes from 3 to 4; the later swap
             // changes only the order, exchanging slot1 and slot3.
             play.State.Slots.erase(play.State.Slots.begin());
             play.State.Slots[1].gridInfo.level = 4;
             play.Save();
             std::swap(play.State.Slots[0], play.State.Slots[2]);
             Hits(play, 2);
             play.State.Slots.clear(); // the controller skips an empty list; the save here does not
             play.Save();
         }},
        {"a buff switching on and a stone breaking off the list",
         [](Play& play) {
             play.State.Buffs[1].areaBuffStats.IsActive = true;
             Hits(play, 1);
             play.State.Stones.pop_back();
             Hits(play, 4);
         }},
        {"the level cleared by another writer between saves",
         [](Play& play) {
             Hits(play, 3);
             GridStateContainer cleared;
             // The grid is cleared to a state with no slots, the other two to containers without a
             // state; the two forms are stored as different JSON.
             cleared.GridState = GridState{};
             play.Data.SetGridStateContainer(cleared);
             play.Data.SetBreakableStateContainer({});
             play.Data.SetAreaBuffStateContainer({});
             Hits(play, 3);
         }},
        {"the stored text damaged between saves",
         [](Play& play) {
             Hits(play, 2);
             // Three kinds of outside change follow, each under another key and each followed by a
             // save: text cut off inside the list, a number where text belongs, and a missing key.
             play.Store.SetString(PrefKeys::BreakableStateContainer, R"({"BreakableState":{"breakableStates":[{)");
             Hits(play, 1);
             play.Store.SetInt(PrefKeys::GridStateContainer, 7);
             Hits(play, 1);
             play.Store.DeleteKey(PrefKeys::AreaBuffStateContainer);
             Hits(play, 2);
         }},
        {"the same text written under the key by someone else",
         [](Play& play) {
             Hits(play, 2);
             const std::string text = play.Store.GetString(PrefKeys::BreakableStateContainer);
             // The cleared container goes in between, so the text put back equals the one last
             // saved although the key has held something else since.
             play.Data.SetBreakableStateContainer({});
             play.Store.SetString(PrefKeys::BreakableStateContainer, text);
             Hits(play, 2);
         }},
        {"a stone's health that is not a number",
         [](Play& play) {
             // A NaN is unequal even to itself, so comparing this stone with an earlier copy
             // reports a difference whether or not there was a change.
             play.State.Stones[3].breakableStats.Health = std::numeric_limits<float>::quiet_NaN();
             play.Save(); // stored as null, which the next save's read finds damaged
             play.State.Stones[3].breakableStats.Health = 5.0f;
             Hits(play, 2);
         }},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.Name);
        const Outcome full = RunScript(script, false);
        const Outcome quick = RunScript(script, true);
        EXPECT_EQ(full.Stored, quick.Stored);
        EXPECT_EQ(full.Errors, quick.Errors);
    }
}

TEST(LevelStateSave, TheTextIsTheWholeContainersJson) {
    Engine::InMemoryPreferences store;
    Engine::Preferences::SetCurrent(&store);
    PlayerDataSystem::PrefsManager::ClearRegistry();
    {
        PlayerData data;
        data.Init();
        Level level = MakeLevel();
        for (int hit = 0; hit < 5; ++hit) {
            // Five hits of 0.5 take stone 1 from 32.25 to 29.75. The text is compared only
            // afterwards, so it must carry the result of all five saves.
            Hit(level, 1, 0.5f);
            data.SaveBreakableState(BreakableState{level.Stones});
        }
        BreakableStateContainer container;
        container.BreakableState = BreakableState{level.Stones};
        EXPECT_EQ(JsonParser::ToJson(container), store.GetString(PrefKeys::BreakableStateContainer));
        EXPECT_EQ(level.Stones, data.BreakableStateContainer().BreakableState->breakableStates);
    }
    PlayerDataSystem::PrefsManager::ClearRegistry();
    Engine::Preferences::SetCurrent(nullptr);
}

// The value the store file holds under the key, read as another program would.
std::string TextInFile(const std::filesystem::path& file, std::string_view key) {
    // The text stays empty on any failure: a file that does not open, a query that does not
    // prepare, no row under the key, or a NULL value.
    std::string text;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?", -1, &select, nullptr) == SQLITE_OK) {
            // The key is bound with its length because a string_view need not end in a zero byte.
            // Bound parameters count from 1, result columns from 0.
            sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(select) == SQLITE_ROW && sqlite3_column_text(select, 0)) {
                text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            }
        }
        sqlite3_finalize(select);
    }
    // Runs even when opening failed, since SQLite usually hands out a handle then too; closing a
    // null one does nothing.
    sqlite3_close(db);
    return text;
}

TEST(LevelStateSave, AFlushRightAfterAHitPutsItOnDisk) {
    // Declared before the store so that it outlives it: the store is destroyed before the folder
    // object.
    Engine::Testing::TempFolder folder;
    Engine::SqlitePreferences store(folder.Path());
    Engine::Preferences::SetCurrent(&store);
    PlayerDataSystem::PrefsManager::ClearRegistry();
    const std::filesystem::path file = folder.Path() / Engine::SqlitePreferences::FILE_NAME;
    {
        PlayerData data;
        data.Init();
        Level level = MakeLevel();
        for (int hit = 0; hit < 4; ++hit) {
            Hit(level, 0, 1.0f);
            data.SaveBreakableState(BreakableState{level.Stones});
            // The file is read through a second connection right after this call, so the text must
            // be committed by the time Flush returns. Later rounds also cover replacing a value
            // that is already in the file.
            store.Flush(Engine::FlushReason::Save);
            BreakableStateContainer container;
            container.BreakableState = BreakableState{level.Stones};
            EXPECT_EQ(JsonParser::ToJson(container), TextInFile(file, PrefKeys::BreakableStateContainer))
                << "after hit " << hit;
        }
    }
    PlayerDataSystem::PrefsManager::ClearRegistry();
    Engine::Preferences::SetCurrent(nullptr);
}

} // namespace
