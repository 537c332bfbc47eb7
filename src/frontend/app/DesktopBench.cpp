/*
 * Plays the game in a real window to a fixed, busy state, times single frames there and writes the
 * figures as one JSON object. Run opens the shell, makes a throwaway data folder and builds the
 * game on both; SetUpLevel brings it to the measured state before any timing starts. Failures
 * while playing arrive as exceptions, which Run turns into a message and status 1. The process's
 * age and memory come from Linux's /proc, so those figures depend on that system.
 */
#include "frontend/app/DesktopBench.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameController.h"
#include "app/GameScenes.h"
#include "app/GameSession.h"
#include "data/player/IPlayerData.h"
#include "engine/core/World.h"
#include "frontend/Shell.h"
#include "frontend/Window.h"
#include "frontend/app/DesktopOptions.h"
#include "frontend/app/WindowedGame.h"
#include "game/characters/CharacterSpawner.h"
#include "game/grid/IGridSlot.h"
#include "levels/LevelController.h"

namespace Frontend {

namespace {

constexpr const char* PROGRAM = "glimmet: ";

// A fresh folder under the system's temporary folder, removed with everything in it when it goes.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ignored;
        // mkdtemp replaces the X's in this very string and creates the folder. If it fails, the
        // path stays empty, which is how Run learns of it.
        std::string pattern = (std::filesystem::temp_directory_path(ignored) / "glimmet-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            _path = pattern;
        }
    }
    ~ScratchFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        if (!_path.empty()) {
            std::filesystem::remove_all(_path, ignored);
        }
    }
    // A copy would remove the same folder a second time, and while the other object still used it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

long StatusField(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Searching backwards from position 0 can match only at the start of the line, and the
        // colon rules out longer field names that begin alike.
        if (line.rfind(name + ":", 0) == 0) {
            return std::atol(line.c_str() + name.size() + 1) * 1024; // "VmRSS:   12345 kB"
        }
    }
    return 0;
}

// The step must not be zero: 16.66672 with step 0.001 gives 16.667.
double Rounded(double value, double step) {
    return std::round(value / step) * step;
}

// The frame at share of the sorted times (nearest rank).
double Percentile(const std::vector<double>& sorted, double share) {
    if (sorted.empty()) {
        return 0;
    }
    // The input must be sorted ascending. For 3600 frames and a share of 0.99 the rank is 3564, so
    // index 3563 is read and 36 frames lie after it. The lower limit of 1 keeps a share of 0 from
    // indexing before the start.
    const size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size(), std::max<size_t>(rank, 1)) - 1];
}

// Level 14 with a character on every lane: 13 levels completed with the debug key and continued from the level-end
// panel, then the characters spawned straight onto the lane slots.
void SetUpLevel(Game::Sim::SimGame& game) {
    for (int level = 1; level < DesktopBench::LEVEL; ++level) {
        game.Key('D');
        game.Continue();
    }
    if (game.PlayerData().Level() != DesktopBench::LEVEL) {
        throw Game::Sim::StepError("the game did not reach level " + std::to_string(DesktopBench::LEVEL));
    }
    const Game::App::GameSceneObjects* scene = game.Session().GameScene();
    Game::Controllers::CharacterSpawner* spawner =
        scene && scene->gameController ? scene->gameController->GetCharacterSpawner() : nullptr;
    if (!spawner) {
        throw Game::Sim::StepError("the game scene has no character spawner");
    }
    int placed = 0;
    for (Game::Entities::IGridSlot* slot : game.Level().GridSlots()) {
        // Taken slots are passed over, and a spawn that fails is merely not counted; only a level
        // without a single new character stops the run.
        if (slot->IsLaneGrid() && slot->IsAvailable() && !slot->GridItem()) {
            placed += spawner->SpawnCharacter(*slot, DesktopBench::CHARACTER_LEVEL) ? 1 : 0;
        }
    }
    if (placed == 0) {
        throw Game::Sim::StepError("no character could be put on a lane");
    }
    // Runs before the timing loop, so the warm-up frames are not among the measured ones.
    game.Wait(DesktopBench::WARM_UP_SECONDS);
}

} // namespace

double DesktopBench::MillisecondsSinceProcessStart() {
    std::ifstream file("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t end = stat.rfind(')'); // the program's name may hold spaces and brackets
    if (end == std::string::npos) {
        return -1;
    }
    // Skipping the bracket and the space makes the first field read number 3, the process state.
    // Field 22 is the start time in clock ticks since boot.
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 22) {
            const double ticks = std::atof(field.c_str());
            timespec now{};
            // This clock also counts from boot and includes time spent suspended, as the start
            // time does, so the two can be subtracted. At 100 ticks a second, 12345 ticks are
            // 123450 ms.
            clock_gettime(CLOCK_BOOTTIME, &now);
            const double startMs = ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
            return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6 - startMs;
        }
    }
    return -1;
}

long DesktopBench::ResidentBytes() {
    return StatusField("VmRSS");
}

long DesktopBench::PeakResidentBytes() {
    return StatusField("VmHWM");
}

int DesktopBench::Run(const DesktopOptions& options, std::ostream& out, std::ostream& err) {
    // Works on a copy, so the caller's options keep their own settings. A frame limit or vertical
    // sync would make the timings show the waiting instead of the work.
    ShellOptions shellOptions = options.Shell;
    shellOptions.LimitFrameRate = false;
    shellOptions.Window.VSync = false;
    shellOptions.Audio = false; // the figures are the drawing's and the game's
    shellOptions.Haptics = false;
    std::unique_ptr<Shell> shell = Shell::Create(shellOptions);
    if (!shell) {
        err << PROGRAM << "no window could open (see the line above)\n";
        return 1;
    }
    // Declared before the game so that it is destroyed after it: the data folder is removed only
    // once the game using it is gone.
    ScratchFolder folder;
    if (folder.Path().empty()) {
        err << PROGRAM << "bench: cannot make a temporary data folder\n";
        return 1;
    }
    Game::Sim::SimOptions sim;
    sim.dataDir = folder.Path();
    sim.assetsDir = options.AssetsDir;
    sim.seed = options.Seed;
    sim.quiet = true;
    sim.tutorial = false; // the measured level is played as by a player who finished the tutorial
    WindowedGame windowed(*shell, sim, err);
    double firstFrameMs = -1;
    windowed.SetFrameDrawn([&firstFrameMs] {
        // Only the first drawn frame sets the time; the negative start value marks that none has
        // come yet.
        if (firstFrameMs < 0) {
            firstFrameMs = MillisecondsSinceProcessStart();
        }
    });

    Game::Sim::SimGame& game = windowed.Game();
    double gameSceneMs = -1;
    std::vector<double> frameMs;
    // Room is made beforehand so that the vector never has to grow during the measurement.
    frameMs.reserve(MEASURED_FRAMES);
    try {
        game.Start();
        gameSceneMs = MillisecondsSinceProcessStart();
        SetUpLevel(game);
        for (int i = 0; i < MEASURED_FRAMES; ++i) {
            // A steady clock is unaffected by changes to the system time. Each sample covers
            // exactly one frame, and storing it falls outside the timed span.
            const auto start = std::chrono::steady_clock::now();
            game.Frames(1);
            frameMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    } catch (const std::exception& failure) {
        err << PROGRAM << "bench: " << failure.what() << '\n';
        return 1;
    }
    // Memory is read before the report is built, so the writer's buffers don't count.
    const long resident = ResidentBytes();
    const long peak = PeakResidentBytes();
    std::sort(frameMs.begin(), frameMs.end());

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // The writer cuts digits off after the third place without rounding, so the values are rounded
    // before they reach it.
    writer.SetMaxDecimalPlaces(3);
    writer.StartObject();
    writer.Key("renderer");
    writer.String(shell->GetWindow().RendererName().c_str());
    writer.Key("window");
    writer.String((std::to_string(static_cast<int>(shell->Mapping().Output.x)) + "x" +
                   std::to_string(static_cast<int>(shell->Mapping().Output.y)))
                      .c_str());
    writer.Key("screen");
    writer.String((std::to_string(static_cast<int>(shell->Mapping().Screen.x)) + "x" +
                   std::to_string(static_cast<int>(shell->Mapping().Screen.y)))
                      .c_str());
    writer.Key("level");
    writer.Int(game.PlayerData().Level());
    writer.Key("frames");
    writer.Int(static_cast<int>(frameMs.size()));
    writer.Key("frameMsP50");
    writer.Double(Rounded(Percentile(frameMs, 0.5), 0.001));
    writer.Key("frameMsP99");
    writer.Double(Rounded(Percentile(frameMs, 0.99), 0.001));
    writer.Key("frameMsMax");
    writer.Double(Rounded(frameMs.empty() ? 0 : frameMs.back(), 0.001));
    writer.Key("startToFirstFrameMs");
    // If no time could be read, -1 is written as it stands.
    writer.Double(Rounded(firstFrameMs, 1));
    writer.Key("startToGameSceneMs");
    writer.Double(Rounded(gameSceneMs, 1));
    writer.Key("residentMb");
    writer.Double(Rounded(static_cast<double>(resident) / (1024.0 * 1024.0), 0.1));
    writer.Key("peakResidentMb");
    writer.Double(Rounded(static_cast<double>(peak) / (1024.0 * 1024.0), 0.1));
    writer.EndObject();
    out << buffer.GetString() << '\n';
    return 0;
}

} // namespace Frontend
