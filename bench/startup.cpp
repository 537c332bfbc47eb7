// From a session's start to its first level's OnLevelStarted, headless, as glimmet-sim and the desktop front end
// start the game: the intro scene (level assets, remote data, ad manager), the background load of the game scene
// (pools, tables, UI, installer, first level built inside the game controller's Init), then the 0.1 s of real
// time before the level starts, stepped as six frames of 1/60 s (their simulated time is not waited for). The time
// column is milliseconds per start; each iteration is a first run on a fresh store, then a quit.
//
// BM_StartToFirstLevel uses an in-memory store; BM_StartToFirstLevelOnDisk the SQLite store in a fresh folder.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "QuietLog.h"
#include "app/GameSession.h"
#include "engine/prefs/InMemoryPreferences.h"
#include "services/analytics/AnalyticsEvent.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int FRAME_LIMIT = 600;

// Starts a session and steps frames until the first level has started; the frames it took, or -1.
int StartToFirstLevel(Game::App::GameSession& session, Game::App::GameOptions options) {
    AnalyticSystem::CapturingAnalyticsSink analytics;
    options.analyticsSink = &analytics;
    session.Start(options);
    for (int frame = 0; frame < FRAME_LIMIT; ++frame) {
        for (const AnalyticSystem::AnalyticsEvent& event : analytics.Events()) {
            if (event.Name == "level_started") {
                session.Quit();
                return frame;
            }
        }
        session.Frame(FRAME);
    }
    session.Quit();
    return -1;
}

Game::App::GameOptions BaseOptions() {
    Game::App::GameOptions options;
    options.assetsDir = GLIMMET_SOURCE_DIR "/assets";
    return options;
}

void BM_StartToFirstLevel(benchmark::State& state) {
    Game::Bench::QuietLog quiet;
    Game::App::GameSession session;
    int frames = 0;
    for (auto _ : state) {
        Engine::InMemoryPreferences store;
        Game::App::GameOptions options = BaseOptions();
        options.store = &store;
        frames = StartToFirstLevel(session, options);
        if (frames < 0) {
            state.SkipWithError("the first level did not start");
            return;
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartToFirstLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartToFirstLevelOnDisk(benchmark::State& state) {
    Game::Bench::QuietLog quiet;
    std::string pattern = (std::filesystem::temp_directory_path() / "glimmet-startup-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const std::filesystem::path root = pattern;
    Game::App::GameSession session;
    int run = 0;
    int frames = 0;
    for (auto _ : state) {
        Game::App::GameOptions options = BaseOptions();
        options.dataDir = root / std::to_string(run++);
        frames = StartToFirstLevel(session, options);
        if (frames < 0) {
            state.SkipWithError("the first level did not start");
            break;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartToFirstLevelOnDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
