#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class GameObject;
}

namespace Game::Entities {

// One look of a stone level. Its props (loose decorations placed beside the look rather than under it) come and go
// with the look's own object.
class BreakableVisual final : public Engine::Component {
public:
    std::vector<Engine::Handle<Engine::GameObject>> _props;

protected:
    void OnEnable() override { SetPropsActive(true); }
    void OnDisable() override { SetPropsActive(false); }

private:
    void SetPropsActive(bool active);
};

} // namespace Game::Entities
