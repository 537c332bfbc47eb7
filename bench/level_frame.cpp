// One simulated frame (1/60 s) of level 14, the largest level (five lanes, 70 stones, three area buffs), with a
// level-5 character on every lane slot and their miners walking and hitting: lane checks, miner walks, hit
// animations, stone hits with their saves, area-buff trigger contacts, routines and the rest of the game scene as the
// integration tests build it. The time column is microseconds per frame; "sim_s_per_s" is simulated seconds per
// second of wall time, "frames_per_s" the same in frames. When the end stone falls the level is built again, outside
// the timing.
//
// BM_StressFrame/N is the same frame on a level made here, not content: N sixteenths of 50 lanes and 1,000 stones
// (about 20 stones a lane, an area buff on every lane), a level-5 character on every lane. Its time should grow at
// most in step with N; "s_per_stone" is the frame's time over the stones built.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/integration/GameplayFixture.h"
#include "QuietLog.h"
#include "levels/data/LevelData.h"
#include "tools/levelgen/LevelGenerator.h"

namespace {

constexpr int32_t LEVEL = 14;
constexpr int32_t CHARACTER_LEVEL = 5;
constexpr float WARM_UP_SECONDS = 4; // every lane has its miner out and at work

// A character on every lane of the loaded level, then time for each lane's miner to get to work.
void PutACharacterOnEveryLane(Game::Integration::GameplayFixture& game) {
    for (size_t lane = 0; lane < game.LaneList().size(); ++lane) {
        game.CharacterSpawner().SpawnCharacter(game.LaneSlot(lane), CHARACTER_LEVEL);
    }
    game.Step(WARM_UP_SECONDS);
}

std::unique_ptr<Game::Integration::GameplayFixture> StartLevel14() {
    auto game = std::make_unique<Game::Integration::GameplayFixture>();
    game->LoadLevel(LEVEL);
    PutACharacterOnEveryLane(*game);
    return game;
}

// The timed loop: one frame an iteration; a game whose level ended is started again outside the timing (one game
// scene at a time). Sets the sim_s_per_s and restarts counters and returns the frames played.
template <typename Start>
int64_t PlayFrames(benchmark::State& state, std::unique_ptr<Game::Integration::GameplayFixture>& game,
                   const Start& start) {
    int64_t frames = 0;
    int restarts = 0;
    for (auto _ : state) {
        game->World().Step(Game::Integration::GameplayFixture::FRAME);
        ++frames;
        if (game->LevelCompletedCount() > 0) {
            state.PauseTiming();
            game.reset();
            game = start();
            ++restarts;
            state.ResumeTiming();
        }
    }
    const double simulated = static_cast<double>(frames) * Game::Integration::GameplayFixture::FRAME;
    state.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["restarts"] = restarts;
    return frames;
}

void BM_Level14Frame(benchmark::State& state) {
    Game::Bench::QuietLog quiet;
    std::unique_ptr<Game::Integration::GameplayFixture> game = StartLevel14();
    if (game->LaneList().size() != 5) {
        state.SkipWithError("level 14 should have five lanes");
        return;
    }
    const int64_t frames = PlayFrames(state, game, StartLevel14);
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Level14Frame)->Unit(benchmark::kMicrosecond)->UseRealTime();

constexpr int STRESS_FULL_LANES = 50;
constexpr int STRESS_FULL_STONES = 1000;
constexpr int STRESS_FULL_SCALE = 16;

// The stress level at scale sixteenths of its full size, through the level generator like any level.
LevelSystem::LevelData StressLevel(int scale) {
    using namespace Tools::LevelGen;
    const int lanes = std::max(1, static_cast<int>(std::lround(double(STRESS_FULL_LANES) * scale / STRESS_FULL_SCALE)));
    const int stones = STRESS_FULL_STONES * scale / STRESS_FULL_SCALE;
    const int rows = (stones + lanes - 1) / lanes;
    const StoneKind kinds[] = {StoneKind::Level3, StoneKind::Level4, StoneKind::Level5, StoneKind::Level6};
    LevelDescription level;
    level.Id = "stress" + std::to_string(scale);
    level.Lanes = lanes;
    level.Grid = {4, 4, {}};
    int placed = 0;
    for (int row = 0; row < rows; ++row) {
        StoneRow stoneRow;
        stoneRow.Z = 4.0f + 3.0f * static_cast<float>(row);
        for (int lane = 0; lane < lanes; ++lane) {
            if (placed < stones) {
                stoneRow.Kinds.emplace_back(kinds[(row + lane) % 4]);
                stoneRow.Gems.push_back((row * lanes + lane) % 7 == 0);
                ++placed;
            } else {
                stoneRow.Kinds.emplace_back(std::nullopt);
                stoneRow.Gems.push_back(false);
            }
        }
        level.Rows.push_back(std::move(stoneRow));
    }
    const BuffEffect effects[] = {BuffEffect::DiggingSpeed, BuffEffect::Income, BuffEffect::MovementSpeed};
    for (int lane = 0; lane < lanes; ++lane) {
        level.Buffs.push_back({lane, effects[lane % 3], 40, 2, 3});
    }
    level.EndStoneZ = level.Rows.back().Z + 4;
    level.EndStoneHealth = 100000;
    const LevelAsset asset = LevelGenerator::Generate(level);
    std::string error;
    std::optional<LevelSystem::LevelData> data = LevelSystem::LevelData::FromJson(asset.Json, error);
    if (!data) {
        throw std::runtime_error("the stress level does not load: " + error);
    }
    return std::move(*data);
}

std::unique_ptr<Game::Integration::GameplayFixture> StartStressLevel(const LevelSystem::LevelData& level) {
    auto game = std::make_unique<Game::Integration::GameplayFixture>();
    game->Bus().Fire(EventSystem::Events::OnSetLevelDataList({&level}));
    game->LoadLevel(1);
    PutACharacterOnEveryLane(*game);
    return game;
}

void BM_StressFrame(benchmark::State& state) {
    Game::Bench::QuietLog quiet;
    const LevelSystem::LevelData level = StressLevel(static_cast<int>(state.range(0)));
    std::unique_ptr<Game::Integration::GameplayFixture> game = StartStressLevel(level);
    const size_t stones = game->BreakableList().size();
    const int64_t frames = PlayFrames(state, game, [&level] { return StartStressLevel(level); });
    state.counters["lanes"] = static_cast<double>(game->LaneList().size());
    state.counters["stones"] = static_cast<double>(stones);
    state.counters["s_per_stone"] = benchmark::Counter(static_cast<double>(frames) * static_cast<double>(stones),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StressFrame)->Arg(1)->Arg(4)->Arg(STRESS_FULL_SCALE)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
