// Any bytes as what glimmet-sim is given: the first line as its arguments (split at spaces, as a shell would split
// a plain command line) through the argument parser, the rest as a script through the script reader. A refused
// argument list or script comes with a message naming what was wrong; a script that reads describes each of its
// steps in the one-line form the messages use, and that form reads back as the same step. A short script of the
// cheap steps (frames, waits, key presses, pointer events, dumps, debug values) then runs headless in a game kept
// for the run.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "FuzzSupport.h"
#include "tools/sim/Script.h"
#include "tools/sim/SimGame.h"
#include "tools/sim/SimOptions.h"

namespace {

using namespace Game::Sim;

constexpr int MAX_STEPS_RUN = 8;
constexpr double MAX_GAME_SECONDS = 1.0; // frames and waits of a script run, together

std::vector<std::string> SplitArguments(std::string_view line) {
    std::vector<std::string> args;
    size_t start = 0;
    while (start <= line.size()) {
        const size_t space = line.find(' ', start);
        const size_t end = space == std::string_view::npos ? line.size() : space;
        if (end > start) {
            args.emplace_back(line.substr(start, end - start));
        }
        if (space == std::string_view::npos) {
            break;
        }
        start = space + 1;
    }
    return args;
}

// Arguments are refused with a reason, or give options a run can use.
void CheckArguments(std::string_view line) {
    ArgumentError error;
    const std::optional<SimOptions> options = ParseArguments(SplitArguments(line), error);
    if (!options) {
        if (error.message.empty()) {
            Fuzz::Fail("refused arguments gave no reason");
        }
        return;
    }
    if (!std::isfinite(options->pace) || options->pace < 0) {
        Fuzz::Fail("a pace that is not a finite number of 0 or more:", std::to_string(options->pace));
    }
    if (options->minutes && (!std::isfinite(*options->minutes) || *options->minutes <= 0)) {
        Fuzz::Fail("minutes that are not a finite number above 0:", std::to_string(*options->minutes));
    }
    if (options->levels && *options->levels < 1) {
        Fuzz::Fail("a level count below 1");
    }
    if (options->screenWidth < 1 || options->screenHeight < 1) {
        Fuzz::Fail("a screen without pixels");
    }
}

// The game time a step takes when it is one of the cheap ones; none for the others.
std::optional<double> CheapStepSeconds(const Step& step) {
    return std::visit(
        [](const auto& s) -> std::optional<double> {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, Steps::Wait>) {
                return s.seconds;
            } else if constexpr (std::is_same_v<S, Steps::Frames>) {
                return static_cast<double>(s.count) / SimGame::FRAMES_PER_SECOND;
            } else if constexpr (std::is_same_v<S, Steps::Key> || std::is_same_v<S, Steps::Pointer> ||
                                 std::is_same_v<S, Steps::Dump>) {
                return 0.0;
            } else if constexpr (std::is_same_v<S, Steps::Debug>) {
                // Setting a debug value is cheap; an action may load a level or restart the game.
                return s.value ? std::optional<double>(0.0) : std::nullopt;
            } else {
                return std::nullopt;
            }
        },
        step);
}

SimGame& TheGame() {
    static SimGame* game = [] {
        static std::ostringstream err; // the game's warnings: not what this harness checks
        SimOptions options;
        options.assetsDir = GLIMMET_SOURCE_DIR "/assets";
        options.dataDir = std::filesystem::temp_directory_path() / ("glimmet-fuzz-sim-" + std::to_string(getpid()));
        options.quiet = true;
        options.tutorial = false;
        std::filesystem::remove_all(*options.dataDir);
        auto* started = new SimGame(options, err); // never destroyed; its session is quit when the process exits
        started->Start();
        std::atexit([] {
            SimGame& game = TheGame();
            const std::filesystem::path folder = game.Session().DataFolder();
            game.Session().Quit();
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return started;
    }();
    return *game;
}

void RunCheapSteps(const std::vector<Step>& steps) {
    double seconds = 0;
    int run = 0;
    for (const Step& step : steps) {
        const std::optional<double> cost = CheapStepSeconds(step);
        if (!cost || *cost < 0 || seconds + *cost > MAX_GAME_SECONDS || run == MAX_STEPS_RUN) {
            return;
        }
        seconds += *cost;
        ++run;
        std::ostringstream out;
        try {
            TheGame().Run(step, out);
        } catch (const StepError& error) {
            if (std::string_view(error.what()).empty()) {
                Fuzz::Fail("a failed step gave no reason");
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::QuietLog();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    CheckArguments(input.substr(0, newline));
    if (newline == std::string_view::npos) {
        return 0;
    }
    const std::string_view script = input.substr(newline + 1);
    std::string error;
    const std::optional<std::vector<Step>> steps = ParseScript(script, error);
    if (!steps) {
        if (error.empty()) {
            Fuzz::Fail("a refused script gave no reason");
        }
        return 0;
    }
    for (const Step& step : *steps) {
        const std::string described = Describe(step);
        std::string again;
        const std::optional<std::vector<Step>> read = ParseScript("[" + described + "]", again);
        if (!read || read->size() != 1 || Describe(read->front()) != described) {
            Fuzz::Fail("a step's one-line form does not read back as the step:", described + " " + again);
        }
    }
    RunCheapSteps(*steps);
    return 0;
}
