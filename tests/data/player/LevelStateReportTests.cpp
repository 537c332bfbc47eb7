// Stones saved from reports of what changed (SaveBreakableChanges) store, after every save, what reading the stored
// container, replacing its state and writing it back stores: through other writers, damage and skipped reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/PrefsManager.h"
#include "data/player/PlayerData.h"
#include "data/player/PrefKeys.h"
#include "data/support/StoreInspection.h"
#include "data/utils/ListJsonCache.h"
#include "engine/core/Log.h"
#include "engine/prefs/InMemoryPreferences.h"

using namespace Game::Scripts::Core::Models;

namespace {

using Contents = std::vector<std::pair<std::string, DataTests::Stored>>;

// Keys are sorted because the results are compared with ==, which also compares order. An extra
// key that one way of saving creates, such as a ".corrupt" one, shows up as a difference.
Contents ContentsOf(const Engine::InMemoryPreferences& store) {
    std::vector<std::string> keys = store.Keys();
    std::sort(keys.begin(), keys.end());
    Contents contents;
    for (const std::string& key : keys) {
        contents.emplace_back(key, DataTests::StoredAt(store, key));
    }
    return contents;
}

// The stones of a level as their controller keeps them, with the places changed since its last report.
struct Reporter {
    std::vector<BreakableInfo> Stones;
    std::vector<size_t> Changed;
    // Source stays the same and Sequence grows by one per report, skipped ones included, so a lost
    // report leaves a gap in the numbers the saver receives.
    uint64_t Source = 41;
    uint64_t Sequence = 0;

    void Hit(size_t place, float damage) {
        // A place is listed once per hit, so it can appear twice in one report, and health has no
        // floor: stone 5 starts at 27.5 and ends its two hits at -2.75.
        Stones[place].breakableStats.Health -= damage;
        Changed.push_back(place);
    }
};

struct Step {
    const char* Name;
    // Plays between two saves: changes the stones (through the reporter) or the store behind the saver's back.
    std::function<void(Reporter&, PlayerData&, Engine::InMemoryPreferences&)> Play;
    bool SkipsReport = false; // the controller reports, but the save does not reach the player data
};

void SaveBy(bool reported, Reporter& reporter, PlayerData& data) {
    ++reporter.Sequence;
    if (reported) {
        data.SaveBreakableChanges(PlayerDataSystem::Utils::ListChanges<BreakableInfo>{
            reporter.Stones, reporter.Changed, reporter.Source, reporter.Sequence});
    } else {
        // The qualified call bypasses the override and runs the base class's version, against
        // which the reported save is measured.
        data.IPlayerData::SaveBreakableState(BreakableState{reporter.Stones});
    }
    reporter.Changed.clear();
}

// The steps share one store and one reporter, so their order matters: each starts from what the
// previous one left behind.
const Step STEPS[] = {
    {"a hit", [](Reporter& r, PlayerData&, auto&) { r.Hit(2, 1.5f); }},
    {"two hits on one stone", [](Reporter& r, PlayerData&, auto&) { r.Hit(5, 0.25f), r.Hit(5, 30); }},
    {"nothing changed", [](Reporter&, PlayerData&, auto&) {}},
    {"the level cleared by another writer", [](Reporter&, PlayerData& d, auto&) { d.SetBreakableStateContainer({}); }},
    {"a hit", [](Reporter& r, PlayerData&, auto&) { r.Hit(0, 2); }},
    {"damaged text under the key",
     [](Reporter& r, PlayerData&, Engine::InMemoryPreferences& s) {
         s.SetString(PrefKeys::BreakableStateContainer, R"({"BreakableState":)");
         r.Hit(1, 1);
     }},
    {"a number under the key",
     [](Reporter&, PlayerData&, Engine::InMemoryPreferences& s) { s.SetInt(PrefKeys::BreakableStateContainer, 3); }},
    {"the key removed",
     [](Reporter&, PlayerData&, Engine::InMemoryPreferences& s) { s.DeleteKey(PrefKeys::BreakableStateContainer); }},
    {"the same text put back by someone else",
     [](Reporter& r, PlayerData&, Engine::InMemoryPreferences& s) {
         // The two writes end in the text that was there before, so comparing texts shows no
         // change although the key has been written since the last save.
         const std::string text = s.GetString(PrefKeys::BreakableStateContainer);
         s.SetString(PrefKeys::BreakableStateContainer, "{}");
         s.SetString(PrefKeys::BreakableStateContainer, text);
         r.Hit(3, 4);
     }},
    {"a hit whose save is skipped", [](Reporter& r, PlayerData&, auto&) { r.Hit(6, 1); }, true},
    {"a hit after the skipped save", [](Reporter& r, PlayerData&, auto&) { r.Hit(7, 1); }},
    {"a hit", [](Reporter& r, PlayerData&, auto&) { r.Hit(6, 1); }},
};

struct Played {
    std::vector<Contents> AfterEachSave;
    std::vector<std::string> Errors;
};

// The player data sits in an inner block so that it is destroyed before the registry is cleared
// and the current store, a local of this function, is taken away.
Played Play(bool reported) {
    Engine::InMemoryPreferences store;
    Engine::Preferences::SetCurrent(&store);
    PlayerDataSystem::PrefsManager::ClearRegistry();
    Engine::CapturingLogSink log;
    Played run;
    {
        PlayerData data;
        data.Init();
        Reporter reporter;
        for (int i = 0; i < 8; ++i) {
            const float health = 20.0f + 1.5f * static_cast<float>(i);
            reporter.Stones.push_back({std::to_string(i), {i % 3, health, 1.25f, health}, i == 3});
        }
        // Changed is empty here although all eight stones are new, so the saver cannot rely on the
        // list of changes for its first report.
        SaveBy(reported, reporter, data);
        for (const Step& step : STEPS) {
            step.Play(reporter, data, store);
            if (step.SkipsReport) {
                // The number moves on and the list is dropped without a save. Report 11 is lost
                // this way: the next one is 12 and lists only place 7, yet stone 6 has changed too
                // and must be stored.
                ++reporter.Sequence;
                reporter.Changed.clear();
                continue;
            }
            SaveBy(reported, reporter, data);
            run.AfterEachSave.push_back(ContentsOf(store));
        }
        run.Errors = log.Messages(Engine::LogLevel::Error);
    }
    PlayerDataSystem::PrefsManager::ClearRegistry();
    Engine::Preferences::SetCurrent(nullptr);
    return run;
}

TEST(LevelStateReports, StoreWhatWritingTheWholeContainerStoresAfterEverySave) {
    const Played whole = Play(false);
    const Played reported = Play(true);
    // The sizes are asserted first because the loop indexes both lists; save advances only for
    // steps whose contents were recorded.
    ASSERT_EQ(whole.AfterEachSave.size(), reported.AfterEachSave.size());
    size_t save = 0;
    for (const Step& step : STEPS) {
        if (step.SkipsReport) {
            continue;
        }
        SCOPED_TRACE(step.Name);
        EXPECT_EQ(whole.AfterEachSave[save], reported.AfterEachSave[save]);
        ++save;
    }
    EXPECT_EQ(whole.Errors, reported.Errors);
    // Without this check, two empty error lists would also count as equal.
    EXPECT_FALSE(whole.Errors.empty()) << "the damage steps are reported";
}

// The level-state save passes over comparing the stored text while the key's write version reads as it left it; a
// store replaced between saves numbers its writes apart, so the text it holds is read as another writer's.
TEST(LevelStateReports, AStoreInstalledBetweenSavesIsReadAsAnotherWriters) {
    PlayerDataSystem::PrefsManager::ClearRegistry();
    Engine::InMemoryPreferences first;
    Engine::Preferences::SetCurrent(&first);
    Engine::CapturingLogSink log;
    {
        PlayerData data;
        data.Init();
        Reporter reporter;
        reporter.Stones = {{"0", {0, 5, 1, 5}, false}};
        SaveBy(true, reporter, data);

        Engine::InMemoryPreferences second;
        second.SetString(PrefKeys::BreakableStateContainer, "[");
        Engine::Preferences::SetCurrent(&second);
        // The report itself is in order, number 2 listing place 0; only the store beneath it has
        // changed, and the text there is not valid JSON.
        reporter.Hit(0, 1);
        SaveBy(true, reporter, data);
        EXPECT_EQ("[", second.GetString(std::string(PrefKeys::BreakableStateContainer) + ".corrupt"))
            << "the damage in the new store is kept aside";
        EXPECT_EQ(1u, log.Messages(Engine::LogLevel::Error).size());
        // The second store is destroyed at the end of this block, before the player data, so it
        // must stop being the current one first.
        Engine::Preferences::SetCurrent(nullptr);
    }
    PlayerDataSystem::PrefsManager::ClearRegistry();
}

} // namespace
