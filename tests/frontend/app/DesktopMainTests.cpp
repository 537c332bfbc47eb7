// glimmet's command line and its runs: what it refuses and how, a script in the window reaching the state the
// headless runner reaches, screenshots, and what a pause or a closed window keeps.

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GameWindowSupport.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "frontend/app/DesktopMain.h"
#include "frontend/app/DesktopOptions.h"
#include "frontend/app/InteractiveGame.h"
#include "tools/sim/SimMain.h"

namespace Frontend::Testing {

namespace {

// Status starts at -1, which none of the tests expects, so a result that was never filled in
// cannot pass for a real one.
struct ProgramRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs the program inside the test process, with string streams in place of the console, so what
// it prints and what it reports as errors can be checked apart.
ProgramRun RunGlimmet(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    ProgramRun run;
    run.Status = RunDesktop(args, out, err);
    run.Out = out.str();
    run.Err = err.str();
    return run;
}

// The same wrapping for the headless runner, so that the results of the two programs can be
// compared field by field.
ProgramRun RunSimulator(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    ProgramRun run;
    run.Status = Game::Sim::RunSim(args, out, err);
    run.Out = out.str();
    run.Err = err.str();
    return run;
}

std::filesystem::path WriteFile(const std::filesystem::path& folder, const std::string& name, const std::string& text) {
    const std::filesystem::path file = folder / name;
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // program opens the file.
    std::ofstream(file) << text;
    return file;
}

// The stored values of a data folder, as glimmet-sim --dump-prefs prints them.
std::string StoredValues(const std::filesystem::path& folder) {
    std::ostringstream out;
    std::ostringstream err;
    // Works from the folder and not from the live Preferences, so a test sees only what has been
    // written out. A failed dump fails the test but still returns what was printed.
    EXPECT_EQ(Game::Sim::DumpPreferences(folder, out, err), 0) << err.str();
    return out.str();
}

// The window's options for a test: software drawing, no sound, the portrait default size.
std::vector<std::string> Windowed(std::vector<std::string> args) {
    // The common options go in front, and the test's own follow in the order given.
    args.insert(args.begin(), {"--software", "--mute", "--assets", Assets()});
    return args;
}

TEST(DesktopCommandLine, ReadsEveryOptionIntoItsPlace) {
    std::string error;
    const std::optional<DesktopOptions> options = ParseDesktopArguments(
        {"--data-dir",   "d",          "--assets", "a",        "--seed",       "7",        "--screen", "800x600",
         "--fullscreen", "--software", "--mute",   "--script", "s.json",       "--frames", "12",       "--screenshot",
         "shot.png",     "--pace",     "2",        "--quiet",  "--no-tutorial"},
        error);
    // Has to stop the test on failure, since the lines below read through the optional.
    ASSERT_TRUE(options.has_value()) << error;
    // No option names the mode: it follows from the others, here from --script.
    EXPECT_EQ(options->RunMode, DesktopOptions::Mode::Scripted);
    EXPECT_EQ(options->DataDir, std::filesystem::path("d"));
    EXPECT_EQ(options->AssetsDir, std::filesystem::path("a"));
    EXPECT_EQ(options->Seed, 7u);
    EXPECT_EQ(options->Shell.Window.Width, 800) << "--screen is the window's size";
    EXPECT_EQ(options->Shell.Window.Height, 600);
    // --screen alone sets the size of the window; the screen the game sees stays unfixed, with its
    // aspect limited by the default checked below.
    EXPECT_FALSE(options->Shell.FixedScreenSize.has_value());
    EXPECT_FLOAT_EQ(options->Shell.MaxScreenAspect, DesktopOptions::PHONE_ASPECT);
    EXPECT_TRUE(options->Shell.Window.Fullscreen);
    EXPECT_EQ(options->Shell.Window.Renderer, RendererKind::Software);
    EXPECT_FALSE(options->Shell.Audio);
    EXPECT_EQ(options->ScriptFile, std::filesystem::path("s.json"));
    EXPECT_EQ(options->Frames, 12);
    EXPECT_EQ(options->ScreenshotFile, std::filesystem::path("shot.png"));
    EXPECT_DOUBLE_EQ(options->Pace, 2);
    EXPECT_TRUE(options->Quiet);
    EXPECT_FALSE(options->Tutorial);
    EXPECT_TRUE(ParseDesktopArguments({}, error)->Tutorial) << "a new player gets the tutorial";

    struct ModeCase {
        std::vector<std::string> Args;
        DesktopOptions::Mode Mode;
    };
    // Options that only describe the window leave the mode at Play. --frames makes the run
    // scripted by being there, even with a value of 0.
    const ModeCase modes[] = {
        {{}, DesktopOptions::Mode::Play},
        {{"--screen", "1280x720", "--fixed-screen", "1080x1920"}, DesktopOptions::Mode::Play},
        {{"--frames", "0"}, DesktopOptions::Mode::Scripted},
        {{"--screenshot", "x.png"}, DesktopOptions::Mode::Scripted},
        {{"--bench", "--screen", "1280x720"}, DesktopOptions::Mode::Bench},
        {{"--bogus", "--help"}, DesktopOptions::Mode::Help},
    };
    for (const ModeCase& row : modes) {
        SCOPED_TRACE(row.Args.empty() ? "(none)" : row.Args.front());
        const std::optional<DesktopOptions> read = ParseDesktopArguments(row.Args, error);
        // In this table Help marks the row that must be refused, not a mode to compare. Arguments
        // are read in order, so '--bogus' ends the reading before '--help' is reached.
        if (row.Mode == DesktopOptions::Mode::Help) {
            EXPECT_FALSE(read.has_value()) << "an unknown argument is refused before --help is read";
            continue;
        }
        ASSERT_TRUE(read.has_value()) << error;
        EXPECT_EQ(read->RunMode, row.Mode);
    }
}

TEST(DesktopCommandLine, BadArgumentsAreOneLineNamingThemAndStatus2) {
    struct Case {
        std::vector<std::string> Args;
        std::string Named;
    };
    // Each row pairs arguments with the part of the message that names the culprit. They cover
    // unknown options, missing, empty or malformed values, an unreadable file and options that do
    // not go together.
    const Case cases[] = {
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"--screen", "big"}, "--screen wants WIDTHxHEIGHT"},
        {{"--screen"}, "--screen needs a value"},
        {{"--seed", "-3"}, "--seed: '-3'"},
        {{"--frames", "many"}, "--frames: 'many'"},
        {{"--pace", "0", "--frames", "1"}, "--pace: '0'"},
        {{"--pace", "2"}, "--pace and --quiet go with --script"},
        {{"--data-dir", ""}, "--data-dir: the value is empty"},
        {{"--font", "/nonexistent/font.ttf"}, "--font: cannot read the font file /nonexistent/font.ttf"},
        {{"--bench", "--script", "s.json"}, "--bench plays its own level"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Named);
        const ProgramRun run = RunGlimmet(row.Args);
        EXPECT_EQ(run.Status, 2);
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the line begins with the program's name.
        EXPECT_EQ(run.Err.rfind("glimmet: ", 0), 0u) << run.Err;
        EXPECT_NE(run.Err.find(row.Named), std::string::npos) << run.Err;
        // Exactly one line break means a single finished line: no usage text after it and no
        // second error.
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        EXPECT_TRUE(run.Out.empty());
    }
}

TEST(DesktopCommandLine, HelpPrintsTheUsage) {
    const ProgramRun run = RunGlimmet({"--help"});
    // Asked for, the usage is a success and goes to the normal output; refused arguments give
    // status 2 and print nothing there.
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out.rfind("usage: glimmet", 0), 0u);
    for (const char* option : {"--data-dir", "--screen", "--fullscreen", "--font", "--seed", "--screenshot", "--frames",
                               "--script", "--bench"}) {
        EXPECT_NE(run.Out.find(option), std::string::npos) << option;
    }
}

TEST(DesktopRun, FilesAndFoldersThatCannotBeUsedAreStatus2NamingThem) {
    Engine::Testing::TempFolder folder;
    const std::string data = folder.Path().string();
    // Well-formed JSON, but its step is not one the script knows. The error must therefore come
    // from reading the steps, and it counts them from 1.
    const std::string broken = WriteFile(folder.Path(), "broken.json", R"([{"jump": 1}])").string();
    struct Case {
        std::vector<std::string> Args;
        std::string Named;
    };
    const Case cases[] = {
        {{"--data-dir", data, "--script", data + "/none.json"}, "cannot read the script " + data + "/none.json"},
        {{"--data-dir", data, "--script", broken}, "script " + broken + ": step 1"},
        {{"--data-dir", data, "--assets", data + "/no-assets", "--frames", "1"}, data + "/no-assets"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Named);
        // Windowed is not used here because it passes the real assets folder, and one of the rows
        // brings its own.
        std::vector<std::string> args = {"--software", "--mute"};
        args.insert(args.end(), row.Args.begin(), row.Args.end());
        const ProgramRun run = RunGlimmet(args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_NE(run.Err.find(row.Named), std::string::npos) << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    }
}

TEST(DesktopRun, TheWindowAndTheSimulatorReachTheSameStateAfterTheSameScript) {
    // Each program gets its own folder, so neither starts from the values the other has saved.
    Engine::Testing::TempFolder windowFolder;
    Engine::Testing::TempFolder simFolder;
    // Goes through what could set the two apart: a purchase, a move, waiting, a key, going on to
    // what follows, and a restart. Each dump step prints the state reached by then.
    const std::string script = R"([
        {"buy": 1}, {"move": {"from": "0", "to": "12"}}, {"wait": 12}, {"dump": "mining"},
        {"key": "D"}, {"continue": true}, {"dump": "next"},
        {"buy": 1}, {"restart": true}, {"frames": 30}, {"dump": "reopened"}
    ])";
    const std::string file = WriteFile(windowFolder.Path(), "script.json", script).string();
    const ProgramRun window = RunGlimmet(Windowed({"--data-dir", windowFolder.Path().string(), "--screen", "540x960",
                                                   "--quiet", "--no-tutorial", "--script", file}));
    ASSERT_EQ(window.Status, 0) << window.Err;
    const ProgramRun sim = RunSimulator({"--data-dir", simFolder.Path().string(), "--assets", Assets(), "--screen",
                                         "540x960", "--quiet", "--no-tutorial", "--script", file});
    ASSERT_EQ(sim.Status, 0) << sim.Err;
    // One line for each of the three dump steps. It also keeps the comparison below from passing
    // on two empty outputs.
    EXPECT_EQ(std::count(window.Out.begin(), window.Out.end(), '\n'), 3);
    EXPECT_EQ(window.Out, sim.Out);
    // The printed states cover the moments of the dumps; this compares what each run left behind
    // in its folder when it ended.
    EXPECT_EQ(StoredValues(windowFolder.Path()), StoredValues(simFolder.Path()));
}

TEST(DesktopRun, AScreenshotIsThePngOfTheLastFrame) {
    Engine::Testing::TempFolder folder;
    const std::string shot = (folder.Path() / "shot.png").string();
    const ProgramRun run = RunGlimmet(
        Windowed({"--data-dir", folder.Path().string(), "--screen", "300x400", "--frames", "3", "--screenshot", shot}));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(run.Out.empty());
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for three channels whatever the file holds, so pixel i starts at byte
    // i * 3.
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "not a PNG: " << shot;
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 400);
    int background = 0;
    for (int i = 0; i < width * height; ++i) {
        // Takes the top left pixel as the background and counts the pixels equal to it; each
        // comparison adds 0 or 1.
        background += pixels[i * 3] == pixels[0] && pixels[i * 3 + 1] == pixels[1] && pixels[i * 3 + 2] == pixels[2];
    }
    stbi_image_free(pixels);
    // Of 300 * 400 = 120000 pixels fewer than 108000 may be background, so the level has to fill
    // more than a tenth of the picture.
    EXPECT_LT(background, width * height * 9 / 10) << "the level shows, not only the background";

    // Needs no --frames: --screenshot alone makes the run scripted, so it ends by itself.
    const ProgramRun unwritable = RunGlimmet(Windowed(
        {"--data-dir", folder.Path().string(), "--screenshot", (folder.Path() / "no-folder" / "shot.png").string()}));
    // Status 1 and not 2: the arguments were fine and the game ran, but its result could not be
    // saved.
    EXPECT_EQ(unwritable.Status, 1);
    EXPECT_NE(unwritable.Err.find("the screenshot " + (folder.Path() / "no-folder" / "shot.png").string() +
                                  " was not written"),
              std::string::npos)
        << unwritable.Err;
}

TEST_F(GameWindow, ClosingTheWindowMidScriptFailsTheStepAndKeepsEverything) {
    Open();
    Engine::Preferences::Current().SetInt("probe", 7); // in memory only, until the next commit
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The event goes into SDL's queue, where the next frame finds it. SDL_PushEvent returns 1 when
    // the event was added and 0 when a filter dropped it.
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    try {
        // The script's frame cannot go on without a window, so it has to throw; coming back
        // normally is the failure recorded on the next line.
        Game().Frames(1);
        ADD_FAILURE() << "the frame after the window closed went on";
    } catch (const Game::Sim::StepError& error) {
        EXPECT_STREQ(error.what(), "the window was closed");
    }
    _windowed.reset(); // the program's end: the session quits
    EXPECT_NE(StoredValues(_folder.Path()).find(R"("probe":7)"), std::string::npos);
}

// Runs the game as a player has it: no script, one turn of the loop for each call of Frame. SetUp
// returns only once the game scene exists, so the tests start in a running game.
class PlayerWindow : public testing::Test {
protected:
    void SetUp() override {
        _shell = Shell::Create(GameShellOptions());
        ASSERT_NE(_shell, nullptr);
        Game::App::GameOptions game;
        game.dataDir = _folder.Path();
        game.assetsDir = Assets();
        _game = std::make_unique<InteractiveGame>(*_shell, game);
        // The number of frames until the scene is there is not fixed, so the loop waits for the
        // scene itself. The limit turns a start that never finishes into a failed check instead of
        // a hang.
        for (int i = 0; i < 20000 && !_game->Session().GameScene(); ++i) {
            ASSERT_TRUE(_game->Frame());
        }
        ASSERT_NE(_game->Session().GameScene(), nullptr);
    }

    // Hands the event straight to the shell instead of queueing it, so its effect is there when
    // the call returns, before any further Frame.
    void Send(Uint8 windowEvent) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = windowEvent;
        _shell->HandleEvent(event);
    }

    // Members are destroyed in reverse order: first the game, then the shell it was built on, and
    // last the folder that holds its data.
    Engine::Testing::TempFolder _folder;
    std::unique_ptr<Shell> _shell;
    std::unique_ptr<InteractiveGame> _game;
};

TEST_F(PlayerWindow, LosingTheFocusStopsTheGameAndWritesThePlayersValues) {
    EXPECT_EQ(_game->Session().World().ScreenSize(), (Engine::Vector2{540, 960}));
    Engine::Preferences::Current().SetInt("probe", 7);
    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    // No Frame has run since the event, so losing the focus must write the values by itself. A
    // player may never come back to a window left in the background.
    EXPECT_NE(StoredValues(_folder.Path()).find(R"("probe":7)"), std::string::npos) << "flushed at the pause";

    // Taken after the pause began, so the three turns below are measured from a game that already
    // stands still.
    const int64_t frames = _game->Session().World().GetTime().FrameCount();
    for (int i = 0; i < 3; ++i) {
        // The loop keeps turning while paused and Frame still returns true: a pause must not look
        // like the end of the game.
        ASSERT_TRUE(_game->Frame());
    }
    EXPECT_EQ(_game->Session().World().GetTime().FrameCount(), frames) << "no game time passes while paused";
    Send(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(_game->Frame());
    // Exactly one frame more: the turns spent in the pause are not made up for afterwards.
    EXPECT_EQ(_game->Session().World().GetTime().FrameCount(), frames + 1);
}

TEST_F(PlayerWindow, ClosingTheWindowEndsTheLoopAndTheGameQuitsAsItAlwaysDoes) {
    Engine::Preferences::Current().SetInt("probe", 8);
    // The window's own close event, where the scripted test above uses SDL_QUIT.
    Send(SDL_WINDOWEVENT_CLOSE);
    // False tells the caller to leave its loop; the exit code of 0 shows that closing the window
    // counts as a normal end.
    EXPECT_FALSE(_game->Frame());
    EXPECT_EQ(_game->ExitCode(), 0);
    // Ending the loop and ending the session are separate steps: whoever runs the loop calls Quit
    // after it, and the stored values are checked only then.
    _game->Quit();
    EXPECT_FALSE(_game->Session().IsRunning());
    EXPECT_NE(StoredValues(_folder.Path()).find(R"("probe":8)"), std::string::npos);
}

} // namespace

} // namespace Frontend::Testing
