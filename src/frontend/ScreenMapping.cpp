/*
 * Works out where the engine's screen sits inside the drawing and converts points between window,
 * drawing and screen. Make chooses among a capped aspect, a plain pixel-for-pixel screen and a
 * fixed size with bars. The conversions then depend on the Screen, ViewportOrigin and Scale it
 * set.
 */
#include "frontend/ScreenMapping.h"

#include <algorithm>
#include <cmath>

namespace Frontend {

namespace {
bool Positive(Engine::Vector2 size) {
    return size.x > 0 && size.y > 0;
}
} // namespace

ScreenMapping ScreenMapping::Make(Engine::Vector2 window, Engine::Vector2 output,
                                  std::optional<Engine::Vector2> fixedScreen, float maxAspect) {
    ScreenMapping mapping;
    mapping.Window = window;
    mapping.Output = output;
    // A valid fixed size takes precedence over maxAspect. With a cap of 1.5, a 2000 x 1000 drawing
    // gives a 1500 x 1000 screen starting at x = 250.
    if ((!fixedScreen || !Positive(*fixedScreen)) && maxAspect > 0 && Positive(output) &&
        output.x > std::floor(output.y * maxAspect) + 0.5f) {
        // Whole pixels, so the screen's pixels stay the drawing's and the bars split evenly.
        mapping.Screen = {std::max(std::floor(output.y * maxAspect), 1.0f), output.y};
        mapping.ViewportOrigin = {std::floor((output.x - mapping.Screen.x) * 0.5f), 0};
        return mapping;
    }
    if (!fixedScreen || !Positive(*fixedScreen)) {
        // A minimised window can report nothing; the screen keeps at least one pixel so the camera stays sane.
        mapping.Screen = {std::max(output.x, 1.0f), std::max(output.y, 1.0f)};
        return mapping;
    }
    mapping.Screen = *fixedScreen;
    if (!Positive(output)) {
        // Scale 0 marks a drawing without area; OutputToScreen checks for it before dividing.
        mapping.Scale = 0;
        return mapping;
    }
    // The smaller ratio makes both sides fit: a 1000 x 1000 screen in 1920 x 1080 gets scale 1.08
    // and starts at x = 420.
    mapping.Scale = std::min(output.x / fixedScreen->x, output.y / fixedScreen->y);
    mapping.ViewportOrigin = (output - mapping.ViewportSize()) * 0.5f;
    return mapping;
}

Engine::Vector2 ScreenMapping::ScreenToOutput(Engine::Vector2 screen) const {
    // Subtracting from Screen.y turns y up into y down.
    return {ViewportOrigin.x + screen.x * Scale, ViewportOrigin.y + (Screen.y - screen.y) * Scale};
}

Engine::Vector2 ScreenMapping::OutputToScreen(Engine::Vector2 output) const {
    if (Scale <= 0) {
        return {};
    }
    return {(output.x - ViewportOrigin.x) / Scale, Screen.y - (output.y - ViewportOrigin.y) / Scale};
}

Engine::Vector2 ScreenMapping::WindowToOutput(Engine::Vector2 point) const {
    // On high-density displays a window point spans several pixels: 800 points over 1600 pixels
    // gives a factor of 2. An empty window falls back to 1 to avoid dividing by zero.
    const float sx = Window.x > 0 ? Output.x / Window.x : 1;
    const float sy = Window.y > 0 ? Output.y / Window.y : 1;
    return {point.x * sx, point.y * sy};
}

} // namespace Frontend
