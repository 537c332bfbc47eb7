// Eight hours of level 14 played as the time away at start-up: the level with a level-1 character on every lane slot
// (stronger ones reach its end stone within the hour, which ends a catch-up early), saved, its quit time put eight
// hours back, and the game started again on that SQLite store through the one start-up path. The time is one start: the
// game scene coming up, then the whole catch-up of 1,728,000 frames with the store's write-behind on the machine's
// clock, as in the game. "frames_per_s" is catch-up frames per second of wall time; "stones" the stones broken in the
// eight hours. The store's files are copied afresh before each start, outside the timing.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../tests/integration/GameplayFixture.h"
#include "QuietLog.h"
#include "app/GameSession.h"
#include "app/OfflineProgress.h"
#include "engine/prefs/PreferencesTicker.h"
#include "engine/prefs/SqlitePreferences.h"

namespace {

constexpr int32_t LEVEL = 14;
constexpr int32_t CHARACTER_LEVEL = 1;
constexpr float WARM_UP_SECONDS = 4;
constexpr int64_t AWAY_MS = Game::App::OfflineProgress::MAX_AWAY_MS;

// A folder of its own under the system's temporary folder, removed with everything in it.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "glimmet-offline-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            _path = pattern;
        }
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Level 14 manned and saved in folder's store; false when the level did not come up as it should.
bool SaveLevel14(const std::filesystem::path& folder) {
    Engine::SqlitePreferences store(folder);
    {
        Game::Integration::GameplayFixture game(&store);
        game.LoadLevel(LEVEL);
        if (game.LaneList().size() != 5) {
            return false;
        }
        for (size_t lane = 0; lane < game.LaneList().size(); ++lane) {
            game.CharacterSpawner().SpawnCharacter(game.LaneSlot(lane), CHARACTER_LEVEL);
        }
        game.Step(WARM_UP_SECONDS);
    }
    store.Flush(Engine::FlushReason::Quit);
    return true;
}

void CopyStore(const std::filesystem::path& from, const std::filesystem::path& to) {
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        std::filesystem::copy_file(entry.path(), to / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

void BM_OfflineCatchUp8HoursLevel14(benchmark::State& state) {
    Game::Bench::QuietLog quiet;
    BenchFolder saved;
    if (saved.Path().empty() || !SaveLevel14(saved.Path())) {
        state.SkipWithError("level 14 could not be set up");
        return;
    }
    int64_t frames = 0;
    int64_t stones = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchFolder folder;
        CopyStore(saved.Path(), folder.Path());
        int64_t quit = 0;
        {
            Engine::SqlitePreferences store(folder.Path());
            quit = Game::App::OfflineProgress::StoredQuitTime(store).value_or(0);
        }
        Game::App::GameOptions options;
        options.assetsDir = GLIMMET_SOURCE_DIR "/assets";
        options.dataDir = folder.Path();
        options.logToFile = false;
        options.tutorial = false;
        options.skipIntro = true;
        options.wallClock = [quit] { return quit + AWAY_MS; };
        options.storeClock = Engine::PreferencesTicker::MonotonicSeconds;
        auto session = std::make_unique<Game::App::GameSession>();
        state.ResumeTiming();

        session->Start(options);
        for (int i = 0; i < 600 && !(session->Offline() && session->Offline()->IsFinished()); ++i) {
            session->Frame(Game::Integration::GameplayFixture::FRAME);
        }

        state.PauseTiming();
        const Game::App::OfflineProgress* offline = session->Offline();
        if (!offline || !offline->IsFinished()) {
            state.SkipWithError("the catch-up did not run to its end");
            return;
        }
        frames += offline->PlayedFrames();
        stones += offline->Report().stonesBroken;
        session.reset();
        state.ResumeTiming();
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["stones"] = benchmark::Counter(static_cast<double>(stones), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OfflineCatchUp8HoursLevel14)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
