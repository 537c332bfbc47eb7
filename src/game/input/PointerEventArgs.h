#pragma once

#include "engine/math/Vector.h"

namespace Game::Input {

class IInputSystem;

// One pointer event of the game view, as the input system hands it on.
struct PointerEventArgs {
    IInputSystem* Sender = nullptr; // the input system that saw it
    int Button = 0;                 // 0 primary, 1 secondary, 2 middle, as the platform reports it
    int PointerId = -1;             // -1 the mouse, 0, 1, ... touches
    Engine::Vector2 ScreenPosition; // pixels, origin bottom-left
    Engine::Ray Ray;                // from the game camera through ScreenPosition
};

} // namespace Game::Input
