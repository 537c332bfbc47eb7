/*
 * Reads one front-end option per call, so the caller's loop decides what happens to arguments that
 * are not recognised here. Flags are handled first, then unknown names are turned away, and only
 * the options that need a value go on to look at the next argument. A size is parsed into local
 * variables before anything is stored, so a bad one leaves the options as they were.
 */
#include "frontend/ShellArguments.h"

#include <charconv>
#include <string_view>

namespace Frontend {

namespace {

// "540x960": two positive whole numbers.
bool ReadSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return false;
    }
    const auto read = [](std::string_view part, int& value) {
        const auto [end, failure] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The whole part must be used up: "540x960x2" splits at the first x, and "960x2" then
        // stops early and fails. A number too large for int fails as well.
        return failure == std::errc() && end == part.data() + part.size() && value > 0;
    };
    return read(text.substr(0, x), width) && read(text.substr(x + 1), height);
}

} // namespace

ArgumentResult ReadShellArgument(int argc, char** argv, int& i, ShellOptions& options, std::string& error) {
    const std::string_view arg = argv[i];
    if (arg == "--software") {
        options.Window.Renderer = RendererKind::Software;
        return ArgumentResult::Taken;
    }
    if (arg == "--fullscreen") {
        options.Window.Fullscreen = true;
        return ArgumentResult::Taken;
    }
    if (arg == "--mute") {
        options.Audio = false;
        return ArgumentResult::Taken;
    }
    if (arg != "--screen" && arg != "--fixed-screen" && arg != "--font") {
        return ArgumentResult::NotMine;
    }
    if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return ArgumentResult::Bad;
    }
    // From here i stands on the value, even when the size turns out to be bad.
    const std::string_view value = argv[++i];
    if (arg == "--font") {
        options.FontPath = value;
        return ArgumentResult::Taken;
    }
    int width = 0;
    int height = 0;
    if (!ReadSize(value, width, height)) {
        error = std::string(arg) + " wants WIDTHxHEIGHT in whole numbers above 0, not '" + std::string(value) + "'";
        return ArgumentResult::Bad;
    }
    if (arg == "--screen") {
        options.Window.Width = width;
        options.Window.Height = height;
    } else {
        options.FixedScreenSize = Engine::Vector2{static_cast<float>(width), static_cast<float>(height)};
    }
    return ArgumentResult::Taken;
}

} // namespace Frontend
