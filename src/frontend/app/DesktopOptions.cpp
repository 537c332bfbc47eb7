/*
 * Turns the command line into a DesktopOptions, or into one line of error text. Each argument is
 * offered first to ReadShellArgument, which fills the window's part of the options, and what it
 * does not claim is matched against the names known here. The loop only gathers values and stops
 * at the first bad one. What depends on the whole line, such as the run mode and which options go
 * together, is decided after it, so options may come in either order.
 */
#include "frontend/app/DesktopOptions.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include "frontend/ShellArguments.h"

namespace Frontend {

namespace {

// The whole text has to be the number: for "12x" from_chars stops at the x, last differs from end
// and the result is false, though value already holds 12. Leading spaces and a plus sign are
// refused too, and so is a number too large for T.
template <typename T>
bool ParseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [last, failure] = std::from_chars(text.data(), end, value);
    return failure == std::errc() && last == end && !text.empty();
}

} // namespace

// The view is of a string literal, so it stays valid for the life of the program. The defaults in
// the text are typed by hand: a change to Seed or PHONE_ASPECT has to be repeated here.
std::string_view DesktopUsage() {
    return "usage: glimmet [--data-dir DIR] [--assets DIR] [--seed N] [--screen WxH] [--fullscreen] [--font FILE]\n"
           "               [--software] [--fixed-screen WxH] [--mute] [--no-tutorial]\n"
           "               [--script FILE] [--frames N] [--screenshot FILE] [--pace X] [--quiet]\n"
           "       glimmet [--screen WxH] [--software] --bench\n"
           "       glimmet --help\n"
           "\n"
           "Glimmet Miners in a window. The left mouse button (or a finger) picks up, drags and drops; A, D, R and C\n"
           "are the debug keys (fail, complete, prepare and clear the level); F11 toggles fullscreen.\n"
           "  --data-dir DIR       the player's store and log (default: the game's own data folder)\n"
           "  --assets DIR         the content folder (default: the assets folder found beside the program)\n"
           "  --seed N             the game's random source (default 1)\n"
           "  --screen WxH         the window's size (default 540x960); the game's screen follows it up to a\n"
           "                       phone's 9:16, a wider window shows it full height with bars beside it\n"
           "  --fullscreen         start fullscreen\n"
           "  --font FILE          the TrueType font for text (default: DejaVu Sans)\n"
           "  --software           draw with SDL's software renderer\n"
           "  --fixed-screen WxH   keep the game's screen at this size, scaled into the window\n"
           "  --mute               no sound\n"
           "  --no-tutorial        start as a player who finished the first-time tutorial (a fresh data folder\n"
           "                       gets its last step; a step stored by an earlier run stays)\n"
           "  --script FILE        play glimmet-sim's script steps in the window, 60 frames to a second of game\n"
           "                       time, each frame drawn; dumps print as JSON lines; then exit\n"
           "  --frames N           then run N more frames, and exit\n"
           "  --screenshot FILE    then write the window as PNG, and exit\n"
           "  --pace X             scripted frames at X times real time (default: as fast as they draw)\n"
           "  --quiet              scripted: no warnings or errors of the game on stderr\n"
           "  --bench              level 14 with a character on every lane, a fresh data folder: prints the\n"
           "                       frame times, the start to the first frame and the memory in use as JSON\n"
           "Exit status: 0 done, 1 a step failed or no window opened, 2 a bad argument or file.\n";
}

std::optional<DesktopOptions> ParseDesktopArguments(const std::vector<std::string>& args, std::string& error) {
    DesktopOptions options;
    options.Shell.MaxScreenAspect = DesktopOptions::PHONE_ASPECT;
    bool help = false;
    bool bench = false;
    // Returns nullopt, which converts to the empty result, so each error below is a single return
    // statement. On success error is left as the caller passed it.
    const auto fail = [&error](std::string message) {
        error = std::move(message);
        return std::nullopt;
    };

    // ReadShellArgument takes main's argc and argv with writable strings, while args is const. The
    // pointers lead into copies, which therefore must not grow or change once argv is filled.
    // There is no program name in front, so the loop starts at 0.
    std::vector<std::string> copies(args);
    std::vector<char*> argv;
    for (std::string& arg : copies) {
        argv.push_back(arg.data());
    }
    const int argc = static_cast<int>(argv.size());
    for (int i = 0; i < argc; ++i) {
        std::string shellError;
        // A continue in here moves on to the next argument of the for loop; only NotMine leaves
        // the switch and reaches the matching below.
        switch (ReadShellArgument(argc, argv.data(), i, options.Shell, shellError)) {
        case ArgumentResult::Taken:
            continue;
        case ArgumentResult::Bad:
            return fail(shellError);
        case ArgumentResult::NotMine:
            break;
        }
        const std::string arg = argv[static_cast<size_t>(i)];
        if (arg == "--help" || arg == "-h") {
            help = true;
            continue;
        }
        if (arg == "--bench") {
            bench = true;
            continue;
        }
        if (arg == "--quiet") {
            options.Quiet = true;
            continue;
        }
        if (arg == "--no-tutorial") {
            options.Tutorial = false;
            continue;
        }
        // Unknown names are turned away before a value is looked for, so a mistyped last argument
        // is reported as unknown and not as lacking a value. A new option with a value has to be
        // added here as well as to the chain below.
        if (arg != "--data-dir" && arg != "--assets" && arg != "--seed" && arg != "--script" && arg != "--frames" &&
            arg != "--screenshot" && arg != "--pace") {
            return fail("unknown argument '" + arg + "' (see --help)");
        }
        if (i + 1 >= argc) {
            return fail(arg + " needs a value");
        }
        // Stepping i here keeps the loop from reading the value as an argument. The value is taken
        // as it stands, even when it starts with dashes.
        const std::string value = argv[static_cast<size_t>(++i)];
        // Play passes a folder that was not given as an empty path, so an empty value could not be
        // told from a missing option.
        if (value.empty()) {
            return fail(arg + ": the value is empty");
        }
        if (arg == "--data-dir") {
            options.DataDir = value;
        } else if (arg == "--assets") {
            options.AssetsDir = value;
        } else if (arg == "--script") {
            options.ScriptFile = value;
        } else if (arg == "--screenshot") {
            options.ScreenshotFile = value;
        } else if (arg == "--seed") {
            // Seed is unsigned, and from_chars accepts no minus sign for such a type, so "-1"
            // fails without a range check.
            if (!ParseNumber(value, options.Seed)) {
                return fail("--seed: '" + value + "' is not a whole number from 0 up");
            }
        } else if (arg == "--frames") {
            // The type is signed, so "-5" does parse and needs the check for below 0.
            int64_t frames = 0;
            if (!ParseNumber(value, frames) || frames < 0) {
                return fail("--frames: '" + value + "' is not a whole number from 0 up");
            }
            options.Frames = frames;
        } else {
            // This branch can only be --pace, since the name check above let no other through.
            // from_chars also reads "inf" and "nan", which isfinite refuses. 0 is refused because
            // in Pace it stands for no pace given.
            if (!ParseNumber(value, options.Pace) || !std::isfinite(options.Pace) || options.Pace <= 0) {
                return fail("--pace: '" + value + "' is not a number above 0");
            }
        }
    }
    // Help wins over the font check and the rules on combinations, but the loop has already run:
    // --help beside an unknown argument still fails.
    if (help) {
        options.RunMode = DesktopOptions::Mode::Help;
        return options;
    }
    if (!options.Shell.FontPath.empty() && !std::ifstream(options.Shell.FontPath, std::ios::binary)) {
        return fail("--font: cannot read the font file " + options.Shell.FontPath);
    }
    // Tests whether Frames was given, not its value, so --frames 0 also makes a scripted run.
    const bool scripted = options.ScriptFile || options.Frames || options.ScreenshotFile;
    if (bench) {
        if (scripted || options.DataDir) {
            return fail("--bench plays its own level on a fresh data folder: no --script, --frames, --screenshot or "
                        "--data-dir with it");
        }
        options.RunMode = DesktopOptions::Mode::Bench;
        return options;
    }
    // Pace starts at 0 and only values above 0 are accepted, so Pace > 0 means that --pace was
    // given.
    if (!scripted && (options.Pace > 0 || options.Quiet)) {
        return fail("--pace and --quiet go with --script, --frames or --screenshot");
    }
    options.RunMode = scripted ? DesktopOptions::Mode::Scripted : DesktopOptions::Mode::Play;
    return options;
}

} // namespace Frontend
