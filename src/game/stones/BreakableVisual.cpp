/*
 * Switches a look's props on or off together, passing over props whose handle no longer yields an
 * object.
 */
#include "game/stones/BreakableVisual.h"

#include "engine/core/GameObject.h"

namespace Game::Entities {

void BreakableVisual::SetPropsActive(bool active) {
    for (const Engine::Handle<Engine::GameObject>& prop : _props) {
        if (Engine::GameObject* object = prop.Get()) {
            object->SetActive(active);
        }
    }
}

} // namespace Game::Entities
