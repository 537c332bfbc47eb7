#pragma once

#include <optional>

#include "engine/core/ListenerList.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "engine/ui/PointerTarget.h"

namespace Engine::UI {

// Tints a button applies to the image on its own object (multiplied into the image's colour when drawn).
struct ButtonColors {
    Color Normal = Color::White();
    Color Pressed{0.78f, 0.78f, 0.78f, 1};
    Color Disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// A clickable control. It needs a raycast target at or below its object (usually an image on the same object).
// A click is a primary-button press that starts on the button while it is interactable and ends on the same button
// while it still is; a release anywhere else, another pointer button, or a button that stopped being interactable
// in between makes no click. A button that is not interactable still takes the pointer, so nothing behind it does.
class Button final : public PointerTarget {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Its own flag, and it is active and enabled, and no canvas group above it turns interaction off.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressPointer.has_value(); }

    ListenerList<>& OnClick() { return _click; }
    // Press visuals: a primary-button press that starts on the interactable button, and that press's release.
    ListenerList<const PointerEvent&>& OnPointerDown() { return _down; }
    ListenerList<const PointerEvent&>& OnPointerUp() { return _up; }

    const ButtonColors& Colors() const { return _colors; }
    void SetColors(const ButtonColors& colors) { _colors = colors; }
    bool TintsImage() const { return _tintsImage; }
    void SetTintsImage(bool tints) { _tintsImage = tints; }
    // The tint for its state now: disabled, pressed or normal (white when it does not tint).
    Color CurrentTint() const;

protected:
    void OnDisable() override;
    void HandlePointerDown(const PointerEvent& event) override;
    void HandlePointerUp(const PointerEvent& event, bool releasedOverTarget) override;

private:
    bool _interactable = true;
    bool _tintsImage = true;
    ButtonColors _colors;
    std::optional<int> _pressPointer; // the pointer holding the button down
    ListenerList<> _click;
    ListenerList<const PointerEvent&> _down;
    ListenerList<const PointerEvent&> _up;
};

} // namespace Engine::UI
