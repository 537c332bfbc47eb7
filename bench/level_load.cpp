// Building level 14 (five lanes, 102 objects) from its asset through the pools into a scene, as the level
// controller does between levels: LoadLevel, then RecycleAll. The time column is microseconds per load and recycle;
// destroying the emptied root and the frame that removes it are left out of the timing. BM_ParseLevelAsset is the
// reading of the asset text alone, done once at start-up for every level.
//
// The gameplay templates are the level tests' stand-ins (slots, lanes with their slot, stones, end stone, buffs),
// which declare the same data members as the game's; roads, rocks and ground patterns are the real prefabs.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "../tests/levels/LevelTestObjects.h"
#include "core/di/DependencyContainer.h"
#include "core/pool/PoolContainer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextFile.h"
#include "levels/LevelLoader.h"
#include "levels/data/LevelData.h"
#include "levels/objects/LevelObjectPrefabs.h"

namespace {

constexpr const char* LEVEL_PATH = "Data/Levels/14.json";

std::optional<LevelSystem::LevelData> LoadLevel14() {
    Engine::Resources::SetRoot(GLIMMET_SOURCE_DIR "/assets");
    LevelSystem::LevelData::RegisterLoader();
    return Engine::Resources::Load<LevelSystem::LevelData>(LEVEL_PATH);
}

void BM_LoadAndRecycleLevel(benchmark::State& state) {
    DependencyInjection::DependencyContainer::Instance().Clear();
    const std::optional<LevelSystem::LevelData> level = LoadLevel14();
    if (!level) {
        state.SkipWithError("level 14 did not load");
        return;
    }
    Engine::World world;
    LevelSystem::LevelObjectPrefabs::Register();
    PoolSystem::PoolContainer::RegisterLoader();
    const std::optional<PoolSystem::PoolContainer> plainKinds =
        Engine::Resources::Load<PoolSystem::PoolContainer>("Data/Pools/Level.json");
    if (!plainKinds) {
        state.SkipWithError("Data/Pools/Level.json did not load");
        return;
    }
    PoolSystem::PoolManager& pools =
        LevelSystem::Testing::MakePoolManager(world, {LevelSystem::Testing::RegisterGameplayStandIns(), *plainKinds});
    auto& loader = world.CreateGameObject("LevelLoader").AddComponent<LevelSystem::LevelLoader>();

    std::vector<Game::Entities::IGridSlot*> gridSlots;
    std::vector<Game::Entities::ILane*> lanes;
    std::vector<Game::Entities::IBreakable*> breakables;
    std::vector<Game::Entities::IAreaBuff*> areaBuffs;
    Game::Entities::EndStone* endStone = nullptr;
    for (auto _ : state) {
        Engine::GameObject& root = loader.LoadLevel(pools, *level, gridSlots, lanes, breakables, areaBuffs, endStone);
        pools.RecycleAll();
        state.PauseTiming();
        world.Destroy(root);
        world.Step(0);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(level->ObjectInstanceDataList.size());
    state.counters["stones"] = static_cast<double>(breakables.size());
    DependencyInjection::DependencyContainer::Instance().Clear();
}
BENCHMARK(BM_LoadAndRecycleLevel)->Unit(benchmark::kMicrosecond);

void BM_ParseLevelAsset(benchmark::State& state) {
    Engine::Resources::SetRoot(GLIMMET_SOURCE_DIR "/assets");
    std::string readError;
    const std::optional<std::string> text = Engine::ReadTextFile(Engine::Resources::Root() / LEVEL_PATH, readError);
    if (!text) {
        state.SkipWithError(readError.c_str());
        return;
    }
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(LevelSystem::LevelData::FromJson(*text, error));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text->size()));
}
BENCHMARK(BM_ParseLevelAsset)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
