#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/Shell.h"

namespace Frontend {

// What glimmet's command line asked for.
struct DesktopOptions {
    enum class Mode {
        Help,
        Play,     // the game in the window, driven by the player, in real time
        Scripted, // a script's steps (and/or a number of frames) through the headless runner's code, drawn
        Bench     // the frame, start-up and memory figures on level 14
    };
    // The widest the engine's screen gets: a phone held upright. A wider (landscape) window shows the screen at its
    // full height with bars beside it, since the game's portrait UI does not fit a wide, low screen.
    static constexpr float PHONE_ASPECT = 9.0f / 16.0f;

    Mode RunMode = Mode::Play;
    ShellOptions Shell;
    std::optional<std::filesystem::path> DataDir; // none: the game's own data folder (a fresh one for --bench)
    std::optional<std::filesystem::path> AssetsDir;
    uint64_t Seed = 1;
    std::optional<std::filesystem::path> ScriptFile;
    std::optional<int64_t> Frames; // after the script, this many frames of 1/60 s
    std::optional<std::filesystem::path> ScreenshotFile;
    double Pace = 0;      // scripted frames at this many times real time; 0: as fast as they are drawn
    bool Quiet = false;   // scripted: no warnings or errors of the game on stderr
    bool Tutorial = true; // the first-time tutorial runs; --no-tutorial starts as a player who finished it
};

std::string_view DesktopUsage();

// args: the arguments after the program name. None, with error set to one line naming the argument and what is
// wrong, for a command line that is not one of the forms of DesktopUsage(). A --font file that cannot be read is
// wrong too; other files and folders are opened later.
std::optional<DesktopOptions> ParseDesktopArguments(const std::vector<std::string>& args, std::string& error);

} // namespace Frontend
