#pragma once

#include <functional>
#include <map>

#include "engine/core/World.h"

namespace Frontend {

// Lives inside a world (as one of its systems) and tells front-end parts attached to that world when it goes, so
// that a part outliving its world never reaches into it, and a world outliving a part is never told about it again.
class WorldLink final : public Engine::WorldSystem {
public:
    using Token = int;

    explicit WorldLink(Engine::World&) {}
    ~WorldLink() override {
        for (auto& [token, gone] : _listeners) {
            gone();
        }
    }

    Token Listen(std::function<void()> gone) {
        _listeners.emplace(++_last, std::move(gone));
        return _last;
    }
    void Forget(Token token) { _listeners.erase(token); }

private:
    std::map<Token, std::function<void()>> _listeners;
    Token _last = 0;
};

} // namespace Frontend
