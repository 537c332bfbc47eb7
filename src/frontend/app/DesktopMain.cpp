#include "frontend/app/DesktopMain.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PreferencesTicker.h"
#include "frontend/Shell.h"
#include "frontend/app/DesktopBench.h"
#include "frontend/app/DesktopOptions.h"
#include "frontend/app/InteractiveGame.h"
#include "frontend/app/WindowedGame.h"
#include "tools/sim/SimMain.h"

namespace Frontend {

namespace {

bool playing = false; // the player's loop runs (and owns the game's objects)

// A library may end the process with exit() from under the frame loop: the X client library does when the display
// goes away. The game's objects are still alive then, but the process-wide services the session made are about to be
// destroyed under them, so the player's values are written at once and the process leaves without those
// destructors. Registered once the first session is up, so it runs before their destructors would.
void SaveAndLeaveOnForeignExit() {
    if (!playing) {
        return;
    }
    Engine::Log::Error("glimmet: the process is being ended from outside the game (the display went away?); the "
                       "player's values are saved");
    Engine::Preferences::Current().Flush(Engine::FlushReason::Quit);
    std::_Exit(1);
}

constexpr const char* PROGRAM = "glimmet: ";
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_BAD_INPUT = 2;

// While the player plays, the game's warnings and errors go to standard error; its information lines go to the log
// file in the data folder only.
class ProblemsToStandardError final : public Engine::ILogSink {
public:
    explicit ProblemsToStandardError(std::ostream& err) : _err(err) {
        Engine::Log::AddSink(this);
        Engine::Log::SetStandardErrorEnabled(false);
    }
    ~ProblemsToStandardError() override {
        Engine::Log::SetStandardErrorEnabled(true);
        Engine::Log::RemoveSink(this);
    }
    ProblemsToStandardError(const ProblemsToStandardError&) = delete;
    ProblemsToStandardError& operator=(const ProblemsToStandardError&) = delete;

    void Write(Engine::LogLevel level, std::string_view message) override {
        if (level == Engine::LogLevel::Warning || level == Engine::LogLevel::Error) {
            _err << "[" << Engine::LogLevelName(level) << "] " << message << '\n';
        }
    }

private:
    std::ostream& _err;
};

std::unique_ptr<Shell> OpenWindow(const ShellOptions& options, std::ostream& err) {
    std::unique_ptr<Shell> shell = Shell::Create(options);
    if (!shell) {
        err << PROGRAM << "no window could open (see the line above); glimmet-sim plays the game without one\n";
    }
    return shell;
}

int Play(const DesktopOptions& options, std::ostream& err) {
    std::unique_ptr<Shell> shell = OpenWindow(options.Shell, err);
    if (!shell) {
        return EXIT_FAILED;
    }
    Game::App::GameOptions game;
    game.dataDir = options.DataDir.value_or(std::filesystem::path());
    game.assetsDir = options.AssetsDir.value_or(std::filesystem::path());
    game.seed = options.Seed;
    game.tutorial = options.Tutorial;
    game.storeClock = Engine::PreferencesTicker::MonotonicSeconds;

    ProblemsToStandardError problems(err);
    std::optional<InteractiveGame> played;
    try {
        played.emplace(*shell, game);
    } catch (const Game::App::SessionError& failure) {
        err << PROGRAM << failure.what() << '\n';
        return EXIT_BAD_INPUT;
    }
    static const bool registered = std::atexit(SaveAndLeaveOnForeignExit) == 0;
    (void)registered;
    playing = true;
    while (played->Frame()) {
    }
    const int status = played->ExitCode();
    played.reset();
    playing = false;
    return status;
}

// A script (and/or frames, a screenshot) through the headless runner's code, every frame drawn in the window. The
// player's clicks and keys are left out so the run is the script's.
int RunScripted(const DesktopOptions& options, std::ostream& out, std::ostream& err) {
    std::vector<Game::Sim::Step> steps;
    if (options.ScriptFile) {
        std::optional<std::vector<Game::Sim::Step>> loaded = Game::Sim::LoadScript(*options.ScriptFile, err, PROGRAM);
        if (!loaded) {
            return EXIT_BAD_INPUT;
        }
        steps = std::move(*loaded);
    }
    ShellOptions shellOptions = options.Shell;
    shellOptions.LimitFrameRate = false; // the runner keeps the pace when asked
    shellOptions.Window.VSync = false;
    std::unique_ptr<Shell> shell = OpenWindow(shellOptions, err);
    if (!shell) {
        return EXIT_FAILED;
    }
    shell->SetInputEnabled(false);

    Game::Sim::SimOptions sim;
    sim.dataDir = options.DataDir;
    sim.assetsDir = options.AssetsDir;
    sim.seed = options.Seed;
    sim.tutorial = options.Tutorial;
    sim.pace = options.Pace;
    sim.quiet = options.Quiet;
    sim.storeOnRealClock = true;
    WindowedGame windowed(*shell, sim, err);
    int status = Game::Sim::PlayScript(windowed.Game(), steps, out, err, PROGRAM);
    if (status == 0 && options.Frames) {
        try {
            windowed.Game().Frames(*options.Frames);
        } catch (const std::exception& failure) {
            err << PROGRAM << "frames: " << failure.what() << '\n';
            status = EXIT_FAILED;
        }
    }
    if (status == 0 && options.ScreenshotFile) {
        shell->Draw(); // the last frame again: what was presented cannot be read back
        if (!shell->SaveScreenshot(options.ScreenshotFile->string())) {
            err << PROGRAM << "the screenshot " << options.ScreenshotFile->string() << " was not written\n";
            status = EXIT_FAILED;
        }
    }
    out.flush();
    return status;
}

} // namespace

int RunDesktop(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    const std::optional<DesktopOptions> options = ParseDesktopArguments(args, error);
    if (!options) {
        err << PROGRAM << error << '\n';
        return EXIT_BAD_INPUT;
    }
    switch (options->RunMode) {
    case DesktopOptions::Mode::Help:
        out << DesktopUsage();
        return 0;
    case DesktopOptions::Mode::Play:
        return Play(*options, err);
    case DesktopOptions::Mode::Scripted:
        return RunScripted(*options, out, err);
    case DesktopOptions::Mode::Bench:
        return DesktopBench::Run(*options, out, err);
    }
    return EXIT_BAD_INPUT;
}

} // namespace Frontend
