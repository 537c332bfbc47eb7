// The preferences' write-behind under a heavy save load: three 4 KB strings written every frame (a level state
// saved on every hit, and then some), for 600 frames of 1/60 s real time each, so about ten commits. Reports the
// nanoseconds of a frame including its share of the commits, and the cost of one flush (commit and checkpoint).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/World.h"
#include "engine/prefs/PreferencesTicker.h"
#include "engine/prefs/SqlitePreferences.h"

namespace {

constexpr int FRAMES = 600;
constexpr float FRAME_SECONDS = 1.0f / 60;
constexpr size_t VALUE_BYTES = 4096;
const char* const KEYS[] = {"LevelState", "GridState", "AreaBuffState"};

// A data folder of its own under the temporary directory, removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "glimmet-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            _path = pattern;
        }
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Changes the first bytes of each value, so every write is a real change.
void WriteFrame(Engine::Preferences& store, std::string& value, int frame) {
    for (int k = 0; k < 3; ++k) {
        const std::string stamp = std::to_string(frame * 3 + k);
        value.replace(0, stamp.size(), stamp);
        store.SetString(KEYS[k], value);
    }
}

// One iteration is one frame, so the time column is the cost of a frame, commits included. Each repetition starts
// a fresh store and runs exactly FRAMES frames.
void BM_WriteBehindFrame(benchmark::State& state) {
    BenchFolder folder;
    Engine::SqlitePreferences store(folder.Path());
    Engine::Preferences::SetCurrent(&store);
    Engine::World world;
    world.GetSystem<Engine::PreferencesTicker>();
    std::string value(VALUE_BYTES, 'v');
    int frame = 0;
    for (auto _ : state) {
        WriteFrame(store, value, ++frame);
        world.Step(FRAME_SECONDS);
    }
    state.counters["commits"] = static_cast<double>(store.CommitCount());
    Engine::Preferences::SetCurrent(nullptr);
}
BENCHMARK(BM_WriteBehindFrame)
    ->Iterations(FRAMES)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kNanosecond);

void BM_FlushAtAQuietMoment(benchmark::State& state) {
    BenchFolder folder;
    Engine::SqlitePreferences store(folder.Path());
    std::string value(VALUE_BYTES, 'v');
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WriteFrame(store, value, ++frame);
        state.ResumeTiming();
        store.Flush(Engine::FlushReason::Pause);
    }
}
BENCHMARK(BM_FlushAtAQuietMoment)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
