// The level state saved after a stone hit: the grid (12 occupied slots), the stones (40) and the area buffs (4)
// written through the player data to the in-memory working copy of the preferences, as one save. The time column is
// microseconds per save.
//
// BM_SaveAfterHit is what a hit costs the game: the hit, the three lists copied out of the level (as the grid, stone
// and area buff controllers hand them over) and the player data's level-state saves, which write again only the
// records that changed. BM_SaveAfterHitOnDisk is the same over the SQLite store's working copy (the write-behind to
// the file is the store's, once a second, and not part of a hit). BM_SaveAfterHitReadModifyWrite is the save written
// out in full: each stored container read, its state replaced and the whole JSON written again, which the quick
// save stores byte for byte. BM_WriteLevelStateText is the text alone, one stone changed, without the store.
// BM_SaveStonesAfterHit/N and BM_SaveStoneChangesAfterHit/N are the stones' save alone on a level of N stones, one
// hit each: the whole list handed over, and the list handed over with the place the hit changed, as the stones'
// controller reports it (the cost that should not grow with N).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "QuietLog.h"
#include "data/PrefsManager.h"
#include "data/player/PlayerData.h"
#include "data/player/PrefKeys.h"
#include "data/utils/ListJsonCache.h"
#include "engine/prefs/InMemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"

namespace {

using namespace Game::Scripts::Core::Models;

constexpr int SLOTS = 12;
constexpr int STONES = 40;
constexpr int BUFFS = 4;

struct LevelState {
    std::vector<SlotState> Slots;
    std::vector<BreakableInfo> Stones;
    std::vector<AreaBuffInfo> Buffs;
};

LevelState MakeLevel() {
    LevelState level;
    for (int i = 0; i < SLOTS; ++i) {
        level.Slots.push_back({std::to_string(i), {0, 1 + i % 7}, i < 3});
    }
    for (int i = 0; i < STONES; ++i) {
        const float health = 40.0f + 7.5f * static_cast<float>(i);
        level.Stones.push_back(
            {std::to_string(i), {i % 4, health, 1.35f + 0.1f * static_cast<float>(i), health}, i % 9 == 0});
    }
    for (int i = 0; i < BUFFS; ++i) {
        level.Buffs.push_back({std::to_string(i), {i % 3, 12.5f * static_cast<float>(i + 1), false}});
    }
    return level;
}

// A miner's hit: the stone loses the character's damage.
void Hit(LevelState& level, int hit) {
    Game::Models::BreakableStats& stats = level.Stones[static_cast<size_t>(hit % STONES)].breakableStats;
    stats.Health = stats.Health > 3.7f ? stats.Health - 3.7f : stats.DefaultHealth;
}

class BenchStore {
public:
    explicit BenchStore(Engine::Preferences& store) {
        Engine::Preferences::SetCurrent(&store);
        PlayerDataSystem::PrefsManager::ClearRegistry();
        PlayerData.Init();
    }
    ~BenchStore() {
        PlayerDataSystem::PrefsManager::ClearRegistry();
        Engine::Preferences::SetCurrent(nullptr);
    }

    Game::Scripts::Core::Models::PlayerData PlayerData;
};

size_t StoredBytes() {
    return PlayerDataSystem::PrefsManager::GetString(PrefKeys::GridStateContainer, "").size() +
           PlayerDataSystem::PrefsManager::GetString(PrefKeys::BreakableStateContainer, "").size() +
           PlayerDataSystem::PrefsManager::GetString(PrefKeys::AreaBuffStateContainer, "").size();
}

void SaveHits(benchmark::State& state, Engine::Preferences& store) {
    BenchStore bench(store);
    LevelState level = MakeLevel();
    int hit = 0;
    for (auto _ : state) {
        Hit(level, hit++);
        bench.PlayerData.SaveGridState(GridState{level.Slots});
        bench.PlayerData.SaveBreakableState(BreakableState{level.Stones});
        bench.PlayerData.SaveAreaBuffState(AreaBuffState{level.Buffs});
    }
    state.counters["stored_bytes"] = static_cast<double>(StoredBytes());
}

void BM_SaveAfterHit(benchmark::State& state) {
    Engine::InMemoryPreferences store;
    SaveHits(state, store);
}
BENCHMARK(BM_SaveAfterHit)->Unit(benchmark::kMicrosecond);

void BM_SaveAfterHitOnDisk(benchmark::State& state) {
    Game::Bench::QuietLog quiet;
    std::string pattern = (std::filesystem::temp_directory_path() / "glimmet-save-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const std::filesystem::path root = pattern;
    {
        Engine::SqlitePreferences store(root);
        SaveHits(state, store);
        store.Flush(Engine::FlushReason::Quit);
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_SaveAfterHitOnDisk)->Unit(benchmark::kMicrosecond);

void BM_WriteLevelStateText(benchmark::State& state) {
    LevelState level = MakeLevel();
    BreakableStateContainer holder;
    holder.BreakableState.emplace();
    PlayerDataSystem::Utils::ListJsonCache<BreakableInfo> text(PlayerDataSystem::Utils::JsonParser::ToJson(holder));
    int hit = 0;
    for (auto _ : state) {
        Hit(level, hit++);
        benchmark::DoNotOptimize(text.Write(level.Stones).data());
    }
}
BENCHMARK(BM_WriteLevelStateText)->Unit(benchmark::kMicrosecond);

std::vector<BreakableInfo> MakeStones(int64_t count) {
    std::vector<BreakableInfo> stones;
    for (int64_t i = 0; i < count; ++i) {
        const float health = 40.0f + 7.5f * static_cast<float>(i % 50);
        stones.push_back({std::to_string(i), {static_cast<int32_t>(i % 4), health, 1.35f, health}, i % 9 == 0});
    }
    return stones;
}

void HitStone(std::vector<BreakableInfo>& stones, size_t place) {
    Game::Models::BreakableStats& stats = stones[place].breakableStats;
    stats.Health = stats.Health > 3.7f ? stats.Health - 3.7f : stats.DefaultHealth;
}

void BM_SaveStonesAfterHit(benchmark::State& state) {
    Engine::InMemoryPreferences store;
    BenchStore bench(store);
    std::vector<BreakableInfo> stones = MakeStones(state.range(0));
    size_t hit = 0;
    for (auto _ : state) {
        HitStone(stones, hit++ * 7 % stones.size());
        bench.PlayerData.SaveBreakableState(BreakableState{stones});
    }
    state.counters["stored_bytes"] = static_cast<double>(StoredBytes());
}
BENCHMARK(BM_SaveStonesAfterHit)->Arg(40)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SaveStoneChangesAfterHit(benchmark::State& state) {
    Engine::InMemoryPreferences store;
    BenchStore bench(store);
    std::vector<BreakableInfo> stones = MakeStones(state.range(0));
    std::vector<size_t> changed;
    uint64_t sequence = 0;
    size_t hit = 0;
    for (auto _ : state) {
        changed.assign(1, hit++ * 7 % stones.size());
        HitStone(stones, changed[0]);
        bench.PlayerData.SaveBreakableChanges(
            PlayerDataSystem::Utils::ListChanges<BreakableInfo>{stones, changed, 1, ++sequence});
    }
    state.counters["stored_bytes"] = static_cast<double>(StoredBytes());
}
BENCHMARK(BM_SaveStoneChangesAfterHit)->Arg(40)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SaveAfterHitReadModifyWrite(benchmark::State& state) {
    Engine::InMemoryPreferences store;
    BenchStore bench(store);
    LevelState level = MakeLevel();
    int hit = 0;
    for (auto _ : state) {
        Hit(level, hit++);
        GridStateContainer grid = bench.PlayerData.GridStateContainer();
        grid.GridState = GridState{level.Slots};
        bench.PlayerData.SetGridStateContainer(grid);
        BreakableStateContainer stones = bench.PlayerData.BreakableStateContainer();
        stones.BreakableState = BreakableState{level.Stones};
        bench.PlayerData.SetBreakableStateContainer(stones);
        AreaBuffStateContainer buffs = bench.PlayerData.AreaBuffStateContainer();
        buffs.AreaBuffState = AreaBuffState{level.Buffs};
        bench.PlayerData.SetAreaBuffStateContainer(buffs);
    }
    state.counters["stored_bytes"] = static_cast<double>(StoredBytes());
}
BENCHMARK(BM_SaveAfterHitReadModifyWrite)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
