#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace Engine {
class Visual;
}

namespace Game::Entities {

// The miner's sack. Its blend shape 0 says how full it looks: 100 empty, 0 full. The look (a Visual) grows from
// emptySize to fullSize as the weight falls.
class MinerBag final : public Engine::Component {
public:
    static constexpr float EMPTY = 100;
    static constexpr float FULL = 0;

    Engine::Handle<Engine::Visual> look;
    Engine::Vector3 emptySize{0.25f, 0.2f, 0.25f};
    Engine::Vector3 fullSize{0.5f, 0.45f, 0.5f};

    // Only shape 0 exists; other indices are ignored (and read as 0). The weight is clamped to [0, 100].
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const { return index == 0 ? _weight : 0; }

private:
    float _weight = EMPTY;
};

} // namespace Game::Entities
