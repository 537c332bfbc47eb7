#pragma once

#include <string>
#include <vector>

#include "core/routines/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Image;
}

namespace Game::UI {

// Plays a list of pictures back and forth on an image, one every DELAY seconds of game time, from the moment the
// component is created until it is destroyed or stopped. The first picture is shown twice at each turn (three times
// at the very start, as the direction starts backwards), the last once: with three pictures 0, 0, 0, 1, 2, 1, 0, 0,
// 1, 2, ...
//
// The pictures are sprite names; the list must hold at least one (an empty list shows nothing, after an error line).
class SpriteSheetAnimator final : public Engine::Component {
public:
    static constexpr float DELAY = 0.1f;

    SpriteSheetAnimator() = default;
    SpriteSheetAnimator(Engine::UI::Image* image, std::vector<std::string> sprites);

    int CurrentIndex() const { return _currentIndex; }
    bool IsAnimating() const { return _isAnimating; }
    // Ends the animation at its next step; the picture shown stays.
    void Stop() { _isAnimating = false; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static RoutineSystem::Routine Animate(Engine::Handle<SpriteSheetAnimator> animator);
    void ShowCurrent();
    void Advance();
    std::string RoutineKey() const;

    Engine::Handle<Engine::UI::Image> _image;
    std::vector<std::string> _sprites;
    int _currentIndex = 0;
    bool _isAnimating = false;
    bool _isForward = false;
};

} // namespace Game::UI
