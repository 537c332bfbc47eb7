#pragma once

#include <cstddef>

#include "engine/core/Object.h"

namespace Game::Entities {

// A link to a gameplay object known by one of its interfaces (a slot, an item, a miner), kept across frames. When the
// target is a scene object the link reads as none once that object is destroyed, as Engine::Handle does; a target
// that is no scene object (a plain service, a test double) is held as a plain pointer and must outlive the link.
template <typename I>
class CheckedRef {
public:
    CheckedRef() = default;
    CheckedRef(std::nullptr_t) {}
    CheckedRef(I* target) : _target(target), _object(dynamic_cast<Engine::Object*>(target)) {
        _isSceneObject = !_object.IsNone();
    }

    I* Get() const {
        if (_isSceneObject && _object.IsNone()) {
            return nullptr;
        }
        return _target;
    }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const I* other) const { return Get() == other; }
    void Reset() { *this = CheckedRef(); }

private:
    I* _target = nullptr;
    Engine::Handle<Engine::Object> _object; // the same target as a scene object, when it is one
    bool _isSceneObject = false;
};

} // namespace Game::Entities
