#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Game::Input {

class Mover;
class Selector;

// Wires the player's hand: the selector that picks and drops, and the mover that drags what it picked.
class Player final : public Engine::Component {
public:
    Player() = default;
    Player(Selector* selector, Mover* mover) : _selector(selector), _mover(mover) {}

    // Selector first, then the mover on it. Called once by the game controller.
    void Initialize();

    Selector* GetSelector() const { return _selector.Get(); }
    Mover* GetMover() const { return _mover.Get(); }

private:
    Engine::Handle<Selector> _selector;
    Engine::Handle<Mover> _mover;
};

} // namespace Game::Input
