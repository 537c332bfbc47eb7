#pragma once

#include <optional>

#include "engine/math/Vector.h"

namespace Frontend {

// How the engine's screen (what its camera and canvases lay out in: pixels, origin bottom-left, y up) lands in the
// window's drawing (pixels, origin top-left, y down), and how window points (what mouse and touch positions count
// in, origin top-left) map back onto the engine's screen.
//
// Without a fixed screen size the engine's screen is the drawing itself, pixel for pixel; with a widest shape
// (maxAspect, width over height) a drawing wider than that gives a screen of that shape at the drawing's full height,
// pixel for pixel, centred with bars left and right. With a fixed size the screen keeps its size and is scaled
// uniformly into the largest centred rectangle of its shape (bars fill the rest).
struct ScreenMapping {
    Engine::Vector2 Screen;         // the engine's screen size, pixels
    Engine::Vector2 Window;         // the window's size, points
    Engine::Vector2 Output;         // the drawing's size, pixels
    Engine::Vector2 ViewportOrigin; // top-left corner of the screen's rectangle in the drawing, pixels
    float Scale = 1;                // drawing pixels per screen pixel

    static ScreenMapping Make(Engine::Vector2 window, Engine::Vector2 output,
                              std::optional<Engine::Vector2> fixedScreen = std::nullopt, float maxAspect = 0);

    Engine::Vector2 ViewportSize() const { return Screen * Scale; }
    Engine::Vector2 ScreenToOutput(Engine::Vector2 screen) const;
    Engine::Vector2 OutputToScreen(Engine::Vector2 output) const;
    Engine::Vector2 WindowToOutput(Engine::Vector2 point) const;
    // Where a window point lies on the engine's screen; points over the bars map outside [0, Screen].
    Engine::Vector2 WindowToScreen(Engine::Vector2 point) const { return OutputToScreen(WindowToOutput(point)); }
    bool IsOnScreen(Engine::Vector2 screen) const {
        return screen.x >= 0 && screen.y >= 0 && screen.x <= Screen.x && screen.y <= Screen.y;
    }
};

} // namespace Frontend
