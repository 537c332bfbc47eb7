/*
 * Chooses which reference dimension the canvas scaling follows, by comparing shapes.
 */
#include "ui/game/CanvasAspectFit.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace Game::UI {

void CanvasAspectFit::Fit() {
    Engine::UI::Canvas* canvas = GetComponent<Engine::UI::Canvas>();
    if (!canvas) {
        return;
    }
    const Engine::Vector2 screen = GetWorld().ScreenSize();
    const Engine::Vector2 reference = canvas->ReferenceResolution();
    // Written as a negation so that NaN stops here too.
    if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) {
        return;
    }
    // Ratios compared without division: 1920x1080 against 1080x1920 gives 3686400 > 1166400, so
    // match 1.
    const bool wider = screen.x * reference.y > reference.x * screen.y;
    canvas->SetMatchWidthOrHeight(wider ? 1.0f : 0.0f);
}

} // namespace Game::UI
