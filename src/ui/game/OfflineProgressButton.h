#pragma once

#include "engine/core/Object.h"
#include "ui/game/ToggleButton.h"

namespace Engine {
class GameObject;
}

namespace Game::UI {

// The on/off toggle of offline progress (whether a start plays the time the game was closed), kept in the current
// store under "OfflineProgressEnabled": starts from the stored value (on when none is stored), stores every flip, and
// shows its "off" picture exactly while the setting is off.
class OfflineProgressButton final : public ToggleButton {
public:
    OfflineProgressButton() = default;
    explicit OfflineProgressButton(Engine::GameObject* disabledImage) : _disabledImage(disabledImage) {}

protected:
    void Awake() override;
    void OnClick() override;
    void UpdateUi() override;

private:
    Engine::Handle<Engine::GameObject> _disabledImage;
};

} // namespace Game::UI
