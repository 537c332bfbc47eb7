#pragma once

#include "engine/core/Component.h"

namespace Engine::UI {

// Settings for a whole subtree of the UI: its object and everything below it. Groups nest: alphas multiply, and
// one group that is not interactable (or lets pointers through) is enough. A disabled group has no effect.
// Panels fade through Alpha; a panel shown but not yet to be used turns off Interactable or BlocksRaycasts.
class CanvasGroup final : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha); // clamped to [0, 1]
    // When false, the buttons below do not click (they still take pointers, so nothing reaches what lies behind).
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // When false, the graphics below take no pointers: events go to whatever lies behind them.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

} // namespace Engine::UI
