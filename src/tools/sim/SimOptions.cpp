/*
 * Turns the argument list into a SimOptions with exactly one mode, or into a single message saying
 * what is wrong. ParseArguments walks the list once from left to right, storing values and noting
 * which modes were asked for, and decides between the modes after the loop, so the order of the
 * options does not matter to that choice. The small parsers above it accept a text only when all
 * of it is a valid value. Conflicts between options are checked last, in an order where each check
 * can rely on the ones before it.
 */
#include "tools/sim/SimOptions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Game::Sim {

namespace {

// Succeeds when the whole text is one number: "12a" stops before the end and is refused, as are
// "-1", "+1", a leading space and a number too large for 64 bits. After a refusal value may
// already have changed ("12a" leaves 12), so callers must go by the result.
bool ParseUnsigned(std::string_view text, uint64_t& value) {
    const char* end = text.data() + text.size();
    const auto [last, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && last == end && !text.empty();
}

// The same whole-text rule for a signed number: "-3" is accepted here, so a caller with a lower
// bound has to check it itself. 2147483648 does not fit a 32-bit int and is refused.
bool ParseInt(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [last, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && last == end && !text.empty();
}

// from_chars also reads "inf" and "nan", hence the finite test; zero and negative numbers fail the
// last one. Fractions and exponents are fine: "0.5" and "1e3" both pass.
bool ParsePositive(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    const auto [last, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && last == end && !text.empty() && std::isfinite(value) && value > 0;
}

// Splits at the first 'x': "1080x1920" gives 1080 and 1920, while "10x20x30" leaves "20x30" for
// the height and is refused. A missing side is an empty text, which ParseInt refuses. Each side
// may be from 1 to 16384.
bool ParseScreen(std::string_view text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return false;
    }
    return ParseInt(text.substr(0, x), width) && ParseInt(text.substr(x + 1), height) && width > 0 && height > 0 &&
           width <= 16384 && height <= 16384;
}

// The options of the bot's records: true when arg is one of them (taken, with its value, or an error in message).
bool ParseRecordOption(const std::vector<std::string>& args, size_t& i, SimOptions& options, std::string& message) {
    // Refers to the element itself, so it still names the option after i has moved on to the
    // value.
    const std::string& arg = args[i];
    if (arg != "--trace" && arg != "--figures" && arg != "--figures-every") {
        return false;
    }
    if (i + 1 >= args.size()) {
        // Still true, because the option was recognised; the caller tells success from failure by
        // whether message is empty. False would send the option on to the other branches, which do
        // not know it.
        message = arg + " needs a value";
        return true;
    }
    // Leaves i on the value, and the caller's loop then steps past it.
    const std::string& text = args[++i];
    if (arg == "--figures-every") {
        if (!ParsePositive(text, options.figuresEvery)) {
            message = "--figures-every: '" + text + "' is not a number above 0";
        }
    } else if (text.empty()) {
        message = arg + ": the file name is empty";
    } else {
        (arg == "--trace" ? options.traceFile : options.figuresFile) = text;
    }
    return true;
}

} // namespace

// The pieces are joined into one string literal, so the returned view stays valid for the whole
// run. The defaults and limits in the text are typed by hand and not taken from the constants that
// set them, so a changed default has to be changed here as well.
std::string_view Usage() {
    return "usage: glimmet-sim [--data-dir DIR] [--assets DIR] [--seed N] [--remote FILE] [--screen WxH] [--pace X]\n"
           "                   [--tables DIR] [--levels DIR]\n"
           "                   (--script FILE | --bot [STRATEGY] [--levels N] [--minutes M] [--report DIR])\n"
           "                   [--analytics FILE] [--quiet] [--no-tutorial] [--trace FILE]\n"
           "                   [--figures FILE [--figures-every S]]\n"
           "       glimmet-sim [--data-dir DIR] --dump-prefs\n"
           "       glimmet-sim [--data-dir DIR] (--export FILE | --import FILE)\n"
           "       glimmet-sim --compare A B\n"
           "       glimmet-sim --help\n"
           "\n"
           "Runs the game headless, 60 frames to a second of game time, from the intro scene on.\n"
           "  --data-dir DIR    the player's store and log (default: the game's own data folder)\n"
           "  --assets DIR      the content folder (default: the assets folder found beside the program)\n"
           "  --seed N          the game's random source (default 1)\n"
           "  --remote FILE     remote configuration values, one JSON object (default: the built-in values)\n"
           "  --screen WxH      screen size in pixels (default 1080x1920)\n"
           "  --pace X          frames at X times real time (default: as fast as possible)\n"
           "  --script FILE     a JSON array of steps; each dump step prints one JSON line\n"
           "  --bot             a player that follows the tutorial's hints, buys, merges, places, upgrades and\n"
           "                    continues; one progress line per level on stderr, then a JSON summary and a\n"
           "                    timing line on stdout. STRATEGY: eager (the default: acts the moment it can),\n"
           "                    thrifty (gems on the cheapest upgrade first, coin kept for two characters before\n"
           "                    one is bought), casual (plays 30 s of every 10 minutes of game time, idle between)\n"
           "  --levels N        the bot stops after N finished levels\n"
           "  --minutes M       the bot stops after M minutes of game time (default 60)\n"
           "  --report DIR      the bot also writes DIR/report.json: per level game seconds, purchases, merges,\n"
           "                    upgrades, highest character level, coin and gems, and their curves over time\n"
           "                    (tools/balance_charts.py draws the charts from one or more reports)\n"
           "  --tables DIR      table files (CharacterStats.json, ...) in place of the assets' Data/Tables\n"
           "  --levels DIR      level assets in place of the assets' Data/Levels; a value of digits only is the\n"
           "                    --levels N above (write a folder named so as ./12)\n"
           "  --compare A B     prints the per-level figures of two reports (report.json or its folder) side by side\n"
           "  --analytics FILE  analytics events as JSON lines\n"
           "  --quiet           no warnings or errors of the game on stderr\n"
           "  --no-tutorial     start as a player who finished the first-time tutorial (a fresh data folder gets its\n"
           "                    last step; a step stored by an earlier run stays)\n"
           "  --trace FILE      with --bot: each frame's time, and the stored level, balances and grid whenever\n"
           "                    they change, as lines written at once (what a killed run had)\n"
           "  --figures FILE    with --bot: memory, pool and store sizes as JSON lines, every S seconds of game\n"
           "                    time (--figures-every, default 60)\n"
           "  --dump-prefs      print every stored key and value as one JSON object\n"
           "  --export FILE     write the whole save (every stored key with its type, and the save format version)\n"
           "                    to FILE as JSON\n"
           "  --import FILE     replace the whole save with the one in FILE, checked whole first: a bad file changes\n"
           "                    nothing; an older format version is migrated\n"
           "Exit status: 0 done, 1 a step failed, 2 a bad argument or file.\n";
}

// A value option given twice keeps its last value, except that a second --export or --import is an
// error. Whatever was stored before a failure is dropped, since nothing but the message goes back.
std::optional<SimOptions> ParseArguments(const std::vector<std::string>& args, ArgumentError& error) {
    SimOptions options;
    bool script = false;
    bool bot = false;
    bool dumpPrefs = false;
    std::optional<SimOptions::Mode> transfer; // --export or --import
    bool help = false;
    bool compare = false;
    // Stores the message and yields the empty result, so each error can be a single return
    // statement.
    const auto fail = [&error](std::string message) {
        error.message = std::move(message);
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as it stands, even when it begins with a dash, so "--seed -1"
        // reaches the number check and gets its message. False means the list ended, with i not
        // moved.
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        // Record options are tried first. The message lives for the whole if chain, and an empty
        // one after a true result means the option was stored.
        if (std::string message; ParseRecordOption(args, i, options, message)) {
            if (!message.empty()) {
                return fail(message);
            }
        } else if (arg == "--help" || arg == "-h") {
            // Noted and not acted on at once, so the rest of the list is still checked: an unknown
            // argument after --help remains an error.
            help = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--no-tutorial") {
            options.tutorial = false;
        } else if (arg == "--bot") {
            bot = true;
            // An optional strategy name: the next argument unless it is another option.
            if (i + 1 < args.size() && !args[i + 1].starts_with("-")) {
                // "--bot thrifty" uses up two arguments, while "--bot --levels 3" keeps the
                // default strategy. A word that is no strategy is an error here instead of being
                // left for the loop to call unknown.
                const std::optional<Strategy> strategy = ParseStrategy(args[i + 1]);
                if (!strategy) {
                    return fail("--bot: '" + args[i + 1] + "' is not a strategy (" + StrategyNames() + ")");
                }
                options.strategy = *strategy;
                ++i;
            }
        } else if (arg == "--compare") {
            // Both names must follow: with "--compare a.json" alone, i is 0 and the size 2, so 0 +
            // 2 >= 2 fails.
            if (i + 2 >= args.size()) {
                return fail("--compare needs two reports");
            }
            compare = true;
            options.compareA = args[++i];
            options.compareB = args[++i];
        } else if (arg == "--dump-prefs") {
            dumpPrefs = true;
        } else if (arg == "--export" || arg == "--import") {
            // The order matters: value fills text, and the empty test then looks at what it
            // fetched.
            if (!value(text) || text.empty()) {
                return fail(arg + " needs a file name");
            }
            // Catches the two together and also either one repeated, so saveFile always belongs to
            // the mode stored with it.
            if (transfer) {
                return fail("give one of --export and --import");
            }
            transfer = arg == "--export" ? SimOptions::Mode::Export : SimOptions::Mode::Import;
            options.saveFile = text;
        } else if (arg == "--data-dir" || arg == "--assets" || arg == "--remote" || arg == "--script" ||
                   arg == "--analytics" || arg == "--seed" || arg == "--screen" || arg == "--pace" ||
                   arg == "--levels" || arg == "--minutes" || arg == "--report" || arg == "--tables") {
            // The value is fetched once for the whole group, and the branches below just interpret
            // it. The last branch takes whatever name is left as --minutes, so a name added to the
            // list above needs a branch of its own before that one.
            if (!value(text)) {
                return fail(arg + " needs a value");
            }
            if (arg == "--data-dir") {
                if (text.empty()) {
                    return fail("--data-dir: the folder name is empty");
                }
                options.dataDir = text;
            } else if (arg == "--assets") {
                options.assetsDir = text;
            } else if (arg == "--remote") {
                options.remoteFile = text;
            } else if (arg == "--script") {
                script = true;
                options.scriptFile = text;
            } else if (arg == "--analytics") {
                options.analyticsFile = text;
            } else if (arg == "--report" || arg == "--tables") {
                if (text.empty()) {
                    return fail(arg + ": the folder name is empty");
                }
                (arg == "--report" ? options.reportDir : options.tablesDir) = text;
            } else if (arg == "--seed") {
                if (!ParseUnsigned(text, options.seed)) {
                    return fail("--seed: '" + text + "' is not a whole number from 0 up");
                }
            } else if (arg == "--screen") {
                if (!ParseScreen(text, options.screenWidth, options.screenHeight)) {
                    return fail("--screen: '" + text + "' is not WIDTHxHEIGHT in pixels (for example 1080x1920)");
                }
            } else if (arg == "--pace") {
                if (!ParsePositive(text, options.pace)) {
                    return fail("--pace: '" + text + "' is not a number above 0");
                }
            } else if (arg == "--levels" && !text.empty() &&
                       text.find_first_not_of("+-0123456789") != std::string::npos) {
                // Any character other than a digit or sign makes the value a folder: "./12" and
                // "set2" come here, "12" goes on to the count. Signs are in the set so that "-3"
                // is reported as a bad count and not taken for a folder. The two meanings fill
                // different fields, so one command line can give both.
                options.levelsDir = text;
            } else if (arg == "--levels") {
                // An empty value also lands here and is refused as a number. The result goes
                // through a local, so options.levels is set just for a valid count; whether it is
                // set is what later checks go by.
                int levels = 0;
                if (!ParseInt(text, levels) || levels < 1) {
                    return fail("--levels: '" + text + "' is not a whole number from 1 up");
                }
                options.levels = levels;
            } else {
                // Fractions are allowed, so "0.5" plays half a minute of game time.
                double minutes = 0;
                if (!ParsePositive(text, minutes)) {
                    return fail("--minutes: '" + text + "' is not a number above 0");
                }
                options.minutes = minutes;
            }
        } else {
            return fail("unknown argument '" + arg + "' (see --help)");
        }
    }
    // Help comes before the conflict checks, so a contradictory but otherwise valid command line
    // with --help still gets the usage text.
    if (help) {
        options.mode = SimOptions::Mode::Help;
        return options;
    }
    // From here on each block returns, so a later one need not test for the modes handled earlier:
    // the compare check does not mention --export because that case has already left.
    if (transfer) {
        if (script || bot || dumpPrefs || compare) {
            return fail("--export and --import run alone: no --script, --bot, --dump-prefs or --compare with them");
        }
        options.mode = *transfer;
        return options;
    }
    if (compare) {
        if (script || bot || dumpPrefs) {
            return fail("--compare runs alone: no --script, --bot or --dump-prefs with it");
        }
        options.mode = SimOptions::Mode::Compare;
        return options;
    }
    if (dumpPrefs) {
        if (script || bot) {
            return fail("--dump-prefs runs alone: no --script or --bot with it");
        }
        options.mode = SimOptions::Mode::DumpPrefs;
        return options;
    }
    // Equal flags cover both mistakes at once: both true means the two exclude each other, both
    // false means no mode was given. Past this point exactly one is set, which the mode choice at
    // the end relies on.
    if (script == bot) {
        return fail(script ? "--script and --bot exclude each other" : "give --script FILE or --bot (see --help)");
    }
    // This looks at the level count and not at levelsDir, so "--levels DIR" remains usable with a
    // script.
    if (script && (options.levels || options.minutes)) {
        return fail("--levels and --minutes go with --bot only");
    }
    if (script && options.reportDir) {
        return fail("--report goes with --bot only");
    }
    if (script && (options.traceFile || options.figuresFile)) {
        return fail("--trace and --figures go with --bot only");
    }
    options.mode = bot ? SimOptions::Mode::Bot : SimOptions::Mode::Script;
    return options;
}

} // namespace Game::Sim
