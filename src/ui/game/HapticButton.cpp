/*
 * Ties the on/off toggle logic of PlayerSettingToggle to the haptics flag in the player data,
 * keeping no copy here.
 */
#include "ui/game/HapticButton.h"

#include "data/player/IPlayerData.h"

namespace Game::UI {

bool HapticButton::Stored(const Scripts::Core::Interfaces::IPlayerData& playerData) const {
    return playerData.HapticEnabled();
}

void HapticButton::Store(Scripts::Core::Interfaces::IPlayerData& playerData, bool enabled) const {
    playerData.SetHapticEnabled(enabled);
}

} // namespace Game::UI
