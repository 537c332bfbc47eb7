// One simulated frame (1/60 s) of level 14, the largest level (five lanes, 70 stones, three area buffs), with a
// level-5 character on every lane slot and their miners walking and hitting: lane checks, miner walks, hit
// animations, stone hits with their saves, area-buff trigger contacts, routines and the rest of the game scene as the
// integration tests build it. The time column is microseconds per frame; "sim_s_per_s" is simulated seconds per
// second of wall time, "frames_per_s" the same in frames. When the end stone falls the level is built again, outside
// the timing.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>

#include "../tests/integration/GameplayFixture.h"
#include "QuietLog.h"

namespace {

constexpr int32_t LEVEL = 14;
constexpr int32_t CHARACTER_LEVEL = 5;
constexpr float WARM_UP_SECONDS = 4; // every lane has its miner out and at work

std::unique_ptr<Game::Integration::GameplayFixture> StartLevel14() {
    auto game = std::make_unique<Game::Integration::GameplayFixture>();
    game->LoadLevel(LEVEL);
    for (size_t lane = 0; lane < game->LaneList().size(); ++lane) {
        game->CharacterSpawner().SpawnCharacter(game->LaneSlot(lane), CHARACTER_LEVEL);
    }
    game->Step(WARM_UP_SECONDS);
    return game;
}

void BM_Level14Frame(benchmark::State& state) {
    Game::Bench::QuietLog quiet;
    std::unique_ptr<Game::Integration::GameplayFixture> game = StartLevel14();
    if (game->LaneList().size() != 5) {
        state.SkipWithError("level 14 should have five lanes");
        return;
    }
    int64_t frames = 0;
    int restarts = 0;
    for (auto _ : state) {
        game->World().Step(Game::Integration::GameplayFixture::FRAME);
        ++frames;
        if (game->LevelCompletedCount() > 0) {
            state.PauseTiming();
            game.reset(); // one game scene at a time
            game = StartLevel14();
            ++restarts;
            state.ResumeTiming();
        }
    }
    const double simulated = static_cast<double>(frames) * Game::Integration::GameplayFixture::FRAME;
    state.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["restarts"] = restarts;
}
BENCHMARK(BM_Level14Frame)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
