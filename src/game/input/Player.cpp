/*
 * Starts the selector and then hooks the mover onto it; with no selector wired it does nothing at
 * all.
 */
#include "game/input/Player.h"

#include "game/input/Mover.h"
#include "game/input/Selector.h"

namespace Game::Input {

void Player::Initialize() {
    Selector* selector = _selector.Get();
    if (!selector) {
        return;
    }
    selector->Initialize();
    if (Mover* mover = _mover.Get()) {
        mover->Initialize(*selector);
    }
}

} // namespace Game::Input
