/*
 * Turns shape weight into sack size, running backwards: a weight of 25 gives a fill of 0.75, three
 * quarters of the way to fullSize.
 */
#include "game/lanes/MinerBag.h"

#include <algorithm>

#include "engine/render/Visual.h"

namespace Game::Entities {

void MinerBag::SetBlendShapeWeight(int index, float weight) {
    if (index != 0) {
        return;
    }
    // NaN is unequal to itself and counts as empty; std::clamp would not catch it.
    _weight = weight == weight ? std::clamp(weight, FULL, EMPTY) : EMPTY;
    if (Engine::Visual* visual = look.Get()) {
        const float fill = (EMPTY - _weight) / EMPTY;
        visual->Size = Engine::Vector3::Lerp(emptySize, fullSize, fill);
    }
}

} // namespace Game::Entities
