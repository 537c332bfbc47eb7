/*
 * Keeps a body's props in step with its own active state, wherever they hang in the hierarchy.
 */
#include "game/characters/CharacterBody.h"

#include "engine/core/GameObject.h"

namespace Game::Entities {

// Applies the current state at once, so new props need not wait for the next switch.
void CharacterBody::SetProps(const std::vector<Engine::GameObject*>& props) {
    _props.assign(props.begin(), props.end());
    ShowProps(IsActiveAndEnabled());
}

void CharacterBody::OnEnable() {
    ShowProps(true);
}

void CharacterBody::OnDisable() {
    ShowProps(false);
}

void CharacterBody::ShowProps(bool show) {
    for (const Engine::Handle<Engine::GameObject>& prop : _props) {
        if (Engine::GameObject* object = prop.Get()) {
            object->SetActive(show);
        }
    }
}

} // namespace Game::Entities
