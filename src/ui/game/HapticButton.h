#pragma once

#include "ui/game/PlayerSettingToggle.h"

namespace Game::UI {

// The haptics on/off toggle, kept in the stored HapticEnabled.
class HapticButton final : public PlayerSettingToggle {
public:
    using PlayerSettingToggle::PlayerSettingToggle;

protected:
    bool Stored(const Scripts::Core::Interfaces::IPlayerData& playerData) const override;
    void Store(Scripts::Core::Interfaces::IPlayerData& playerData, bool enabled) const override;
};

} // namespace Game::UI
