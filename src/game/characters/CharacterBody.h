#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class GameObject;
}

namespace Game::Entities {

// One look of a character (or a miner) for one level. Its props (a helmet, a lamp, a pick) may hang anywhere in the
// character's hierarchy; they are shown while the body's object is active and hidden while it is not.
class CharacterBody final : public Engine::Component {
public:
    const std::vector<Engine::Handle<Engine::GameObject>>& Props() const { return _props; }
    void SetProps(const std::vector<Engine::GameObject*>& props);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowProps(bool show);

    std::vector<Engine::Handle<Engine::GameObject>> _props;
};

} // namespace Game::Entities
