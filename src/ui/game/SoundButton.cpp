/*
 * Supplies the sound setting to the base toggle, which decides when to read it and when to write
 * it.
 */
#include "ui/game/SoundButton.h"

#include "data/player/IPlayerData.h"

namespace Game::UI {

bool SoundButton::Stored(const Scripts::Core::Interfaces::IPlayerData& playerData) const {
    return playerData.SoundEnabled();
}

void SoundButton::Store(Scripts::Core::Interfaces::IPlayerData& playerData, bool enabled) const {
    playerData.SetSoundEnabled(enabled);
}

} // namespace Game::UI
