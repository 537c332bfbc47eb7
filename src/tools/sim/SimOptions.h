#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/Bot.h"

namespace Game::Sim {

// What the command line asked for.
struct SimOptions {
    enum class Mode { Help, DumpPrefs, Export, Import, Script, Bot, Compare };

    Mode mode = Mode::Script;
    std::optional<std::filesystem::path> dataDir; // none: the game's own data folder
    std::optional<std::filesystem::path> assetsDir;
    uint64_t seed = 1;
    std::optional<std::filesystem::path> remoteFile;
    int screenWidth = 1080;
    int screenHeight = 1920;
    double pace = 0; // frames at this many times real time; 0: as fast as possible
    std::filesystem::path scriptFile;
    std::optional<int> levels;     // the bot stops after this many levels
    std::optional<double> minutes; // the bot stops after this many minutes of game time
    std::optional<std::filesystem::path> analyticsFile;
    bool quiet = false;
    bool tutorial = true;           // the first-time tutorial runs; --no-tutorial starts as a player who finished it
    std::filesystem::path saveFile; // what --export writes or --import reads
    Strategy strategy = Strategy::Eager;
    std::optional<std::filesystem::path> reportDir; // the bot writes report.json there
    std::optional<std::filesystem::path> tablesDir; // in place of the assets' Data/Tables
    std::optional<std::filesystem::path> levelsDir; // in place of the assets' Data/Levels
    std::filesystem::path compareA;                 // --compare: two reports, files or the folders holding them
    std::filesystem::path compareB;
    // Records of a bot run for the kill test and the soak (see SimProbes.h).
    std::optional<std::filesystem::path> traceFile;
    std::optional<std::filesystem::path> figuresFile;
    double figuresEvery = 60; // seconds of game time between two lines of figures
    // The store's write-behind counts the machine's clock, so a run ahead of real time commits at most once a real
    // second (the program sets it); off: each frame's 1/60 s, so tests see commits on exact frames.
    bool storeOnRealClock = false;
};

// A command line that is not one of the forms of Usage(): the message names the argument and what is wrong.
struct ArgumentError {
    std::string message;
};

std::string_view Usage();

// args: the arguments after the program name. Checks the form only; files are opened later.
std::optional<SimOptions> ParseArguments(const std::vector<std::string>& args, ArgumentError& error);

} // namespace Game::Sim
