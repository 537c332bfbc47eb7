#pragma once

#include <string>

#include "frontend/Shell.h"

namespace Frontend {

enum class ArgumentResult {
    NotMine, // not one of the front end's options: the caller reads it
    Taken,   // read into the options (with its value, if it has one)
    Bad      // one of ours, with a missing or wrong value: error says what was wrong
};

// The front end's own command-line options, for a main that reads its arguments in one pass:
//   --software           draw with the software renderer
//   --fullscreen         start fullscreen
//   --screen WxH         the window's size in points (what a player means by the game's screen size)
//   --fixed-screen WxH   keep the engine's screen at this size whatever the window, scaled into it with bars
//   --font PATH          the TrueType font for text
//   --mute               no sound
// Reads argv[i] (and its value at argv[i + 1], moving i on to it).
ArgumentResult ReadShellArgument(int argc, char** argv, int& i, ShellOptions& options, std::string& error);

} // namespace Frontend
