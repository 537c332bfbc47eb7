#pragma once

#include "ui/game/PlayerSettingToggle.h"

namespace Game::UI {

// The sound on/off toggle, kept in the stored SoundEnabled.
class SoundButton final : public PlayerSettingToggle {
public:
    using PlayerSettingToggle::PlayerSettingToggle;

protected:
    bool Stored(const Scripts::Core::Interfaces::IPlayerData& playerData) const override;
    void Store(Scripts::Core::Interfaces::IPlayerData& playerData, bool enabled) const override;
};

} // namespace Game::UI
