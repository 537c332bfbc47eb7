#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Game::Entities {

// A link kept across frames to a scene component known by one of its interfaces (a character as ICharacter, a slot as
// IGridSlot): reads as none once the component is destroyed, like Engine::Handle. A target that is not a component
// cannot be watched and is never linked.
template <typename I>
class ComponentLink {
public:
    ComponentLink() = default;
    ComponentLink(I* target)
        : _component(dynamic_cast<Engine::Component*>(target)), _target(_component ? target : nullptr) {}

    I* Get() const { return _component.Get() ? _target : nullptr; }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = ComponentLink(); }

private:
    Engine::Handle<Engine::Component> _component;
    I* _target = nullptr; // only handed out while _component lives
};

} // namespace Game::Entities
