#pragma once

#include "engine/core/Component.h"

namespace Game::UI {

// Keeps the whole reference canvas on any screen: where the screen is at least as tall for its width as the
// reference (a portrait phone), the canvas keeps the reference width (match 0); on a wider screen (a landscape
// window) it keeps the reference height (match 1), and the extra width goes to the sides. Elements anchored to edges
// and corners then stay on screen and keep their size relative to the reference. Sits on the canvas's object and
// looks at the screen every frame.
class CanvasAspectFit final : public Engine::Component {
public:
    // Sets the canvas's match for the world's screen size now.
    void Fit();

protected:
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }
};

} // namespace Game::UI
