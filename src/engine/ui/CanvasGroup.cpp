/*
 * Limits a group's alpha, storing NaN as 0 because clamp would keep it.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

} // namespace Engine::UI
