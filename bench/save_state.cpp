// The level state saved after a stone hit: the grid (12 occupied slots), the stones (40) and the area buffs (4)
// written through the player data to the in-memory working copy of the preferences, as one save. The time column is
// microseconds per save. BM_SaveAfterHit writes the three containers; BM_SaveAfterHitReadModifyWrite also reads each
// stored container first and replaces its inner state, as the level controller's save does.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/PrefsManager.h"
#include "data/player/PlayerData.h"
#include "data/player/PrefKeys.h"
#include "engine/prefs/InMemoryPreferences.h"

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
    BenchStore() {
        Engine::Preferences::SetCurrent(&_store);
        PlayerDataSystem::PrefsManager::ClearRegistry();
        PlayerData.Init();
    }
    ~BenchStore() {
        PlayerDataSystem::PrefsManager::ClearRegistry();
        Engine::Preferences::SetCurrent(nullptr);
    }

    Game::Scripts::Core::Models::PlayerData PlayerData;

private:
    Engine::InMemoryPreferences _store;
};

void BM_SaveAfterHit(benchmark::State& state) {
    BenchStore bench;
    LevelState level = MakeLevel();
    GridStateContainer grid;
    BreakableStateContainer stones;
    AreaBuffStateContainer buffs;
    grid.GridState.emplace();
    stones.BreakableState.emplace();
    buffs.AreaBuffState.emplace();
    grid.GridState->slotStates = level.Slots;
    buffs.AreaBuffState->areaBuffStates = level.Buffs;
    int hit = 0;
    for (auto _ : state) {
        Hit(level, hit++);
        stones.BreakableState->breakableStates = level.Stones;
        bench.PlayerData.SetGridStateContainer(grid);
        bench.PlayerData.SetBreakableStateContainer(stones);
        bench.PlayerData.SetAreaBuffStateContainer(buffs);
    }
    state.counters["stored_bytes"] =
        static_cast<double>(PlayerDataSystem::PrefsManager::GetString(PrefKeys::GridStateContainer, "").size() +
                            PlayerDataSystem::PrefsManager::GetString(PrefKeys::BreakableStateContainer, "").size() +
                            PlayerDataSystem::PrefsManager::GetString(PrefKeys::AreaBuffStateContainer, "").size());
}
BENCHMARK(BM_SaveAfterHit)->Unit(benchmark::kMicrosecond);

void BM_SaveAfterHitReadModifyWrite(benchmark::State& state) {
    BenchStore bench;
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
}
BENCHMARK(BM_SaveAfterHitReadModifyWrite)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
