#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Game::Sim {

// The steps of a script, in the JSON forms of their names.
namespace Steps {
struct Wait {
    double seconds = 0; // game time, in whole frames of 1/60 s (rounded to the nearest)
};
struct Frames {
    int count = 0;
};
struct Pointer {
    enum class Phase { Press, Drag, Release } phase = Phase::Press;
    float x = 0, y = 0; // screen pixels, origin bottom-left
};
struct Tap {
    std::string name; // a scene object: a UI element or a world object
};
struct Move {
    std::string from, to; // slot ids
};
struct Buy {
    int count = 1;
};
struct Upgrade {
    std::string id;
};
struct Continue {};
struct Key {
    char key = 0; // 'A' to 'Z'
};
struct Restart {};
// Closes the game as a quit does, lets this much wall-clock time pass (negative: the clock is set back) and starts it
// again: the start plays the time away.
struct Away {
    double seconds = 0;
};
struct Dump {
    std::string label;
};
// {"debug": option} runs a debug panel action; {"debug": option, "value": v} sets a debug panel value.
struct Debug {
    using Value = std::variant<bool, double, std::string>;
    std::string option;
    std::optional<Value> value;
};
} // namespace Steps

using Step =
    std::variant<Steps::Wait, Steps::Frames, Steps::Pointer, Steps::Tap, Steps::Move, Steps::Buy, Steps::Upgrade,
                 Steps::Continue, Steps::Key, Steps::Restart, Steps::Dump, Steps::Debug, Steps::Away>;

// The one-line form of a step, for messages: {"buy": 2}.
std::string Describe(const Step& step);

// A script: a JSON array of one-member objects (a debug step may have "value" beside "debug"). None, with error naming
// the step (by its 1-based number) and what is wrong, when the text is not one.
std::optional<std::vector<Step>> ParseScript(std::string_view text, std::string& error);

} // namespace Game::Sim
