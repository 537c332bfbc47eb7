#pragma once

namespace Game::UI {

// What the game asks of the debug options panel's host: to show its on-screen trigger, which opens the panel. The
// host registers itself in the dependency container under this type; until it does, unlocking shows nothing.
class IDebugPanelHost {
public:
    virtual ~IDebugPanelHost() = default;

    virtual void EnableTrigger() = 0;
};

} // namespace Game::UI
