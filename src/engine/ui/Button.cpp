/*
 * Turns one pointer's press and release into down, up and click events. The id in _pressPointer
 * marks a press in progress: other pointers can neither start a second press nor end this one, and
 * the release clears it before deciding on the click. The tint is worked out from the same state
 * whenever it is asked for.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine::UI {

namespace {
constexpr int PRIMARY_BUTTON = 0;
} // namespace

// A press held while the button stops being interactable still releases (press visuals end), but clicks nothing.
void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
}

bool Button::IsInteractable() const {
    if (!_interactable || !IsActiveAndEnabled()) {
        return false;
    }
    // Starts at the button's own object and runs to the root, past any canvas on the way.
    for (const Transform* t = &GetTransform(); t; t = t->GetParent()) {
        for (const CanvasGroup* group : t->GetGameObject().GetComponents<CanvasGroup>()) {
            if (group->IsActiveAndEnabled() && !group->Interactable()) {
                return false;
            }
        }
    }
    return true;
}

Color Button::CurrentTint() const {
    if (!_tintsImage) {
        return Color::White();
    }
    if (!IsInteractable()) {
        return _colors.Disabled;
    }
    return IsPressed() ? _colors.Pressed : _colors.Normal;
}

void Button::OnDisable() {
    // Drops the press without an up event; its later release finds no press and is ignored.
    _pressPointer.reset();
}

void Button::HandlePointerDown(const PointerEvent& event) {
    if (event.Button != PRIMARY_BUTTON || _pressPointer || !IsInteractable()) {
        return;
    }
    _pressPointer = event.PointerId;
    _down.Invoke(event);
}

void Button::HandlePointerUp(const PointerEvent& event, bool releasedOverTarget) {
    if (!_pressPointer || *_pressPointer != event.PointerId || event.Button != PRIMARY_BUTTON) {
        return;
    }
    _pressPointer.reset();
    _up.Invoke(event);
    // Asked after the up listeners ran, so one that turns the button off also stops the click.
    if (releasedOverTarget && IsInteractable()) {
        _click.Invoke();
    }
}

} // namespace Engine::UI
