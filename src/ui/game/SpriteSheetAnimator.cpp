/*
 * Steps an image back and forth through a list of sprites with a coroutine that Awake starts and
 * OnDestroy stops under one key per instance.
 */
#include "ui/game/SpriteSheetAnimator.h"

#include <utility>

#include "core/routines/RoutineController.h"
#include "core/routines/Waits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

namespace Game::UI {

SpriteSheetAnimator::SpriteSheetAnimator(Engine::UI::Image* image, std::vector<std::string> sprites)
    : _image(image), _sprites(std::move(sprites)) {}

std::string SpriteSheetAnimator::RoutineKey() const {
    return "SpriteSheetAnimator_" + std::to_string(GetInstanceID());
}

void SpriteSheetAnimator::Awake() {
    // ShowCurrent indexes the list unchecked, so the routine must not start on an empty one.
    if (_sprites.empty()) {
        Engine::Log::Error("SpriteSheetAnimator on '" + GetGameObject().GetName() + "' has no pictures to play");
        return;
    }
    RoutineSystem::RoutineController::StartRoutine(RoutineKey(), Animate(this));
}

void SpriteSheetAnimator::OnDestroy() {
    RoutineSystem::RoutineController::StopRoutine(RoutineKey());
}

RoutineSystem::Routine SpriteSheetAnimator::Animate(Engine::Handle<SpriteSheetAnimator> animator) {
    if (SpriteSheetAnimator* self = animator.Get()) {
        self->_isAnimating = true;
        self->ShowCurrent();
    }
    co_await RoutineSystem::WaitForSeconds(DELAY);
    while (true) {
        // Read again after each wait, because the component may have been destroyed meanwhile.
        SpriteSheetAnimator* self = animator.Get();
        if (!self || !self->_isAnimating) {
            co_return;
        }
        self->ShowCurrent();
        self->Advance();
        co_await RoutineSystem::WaitForSeconds(DELAY);
    }
}

void SpriteSheetAnimator::ShowCurrent() {
    if (Engine::UI::Image* image = _image.Get()) {
        image->SetSprite(_sprites[static_cast<size_t>(_currentIndex)]);
    }
}

void SpriteSheetAnimator::Advance() {
    const int count = static_cast<int>(_sprites.size());
    _currentIndex += _isForward ? 1 : -1;
    // With three pictures, going up reaches 2 and turns at once; going down shows 0, then -1 is
    // put back to 0 and turns, so 0 shows twice.
    if (_currentIndex < 0 || _currentIndex >= count - 1) {
        _currentIndex = _isForward ? count - 1 : 0;
        _isForward = !_isForward;
    }
}

} // namespace Game::UI
