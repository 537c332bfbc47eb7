#pragma once

#include <string_view>

#include "core/di/IInjectable.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Text;
}
namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
}

namespace Game::UI {

// Shows "Level {0}" with the player's level each time it is enabled; it is not updated while enabled (the game
// panel is opened afresh for every level). The player data is injected or set by its builder, or else taken from the
// dependency container at the first enable.
class LevelIndicator final : public Engine::Component, public DependencyInjection::IInjectable {
public:
    static constexpr std::string_view LEVEL_FORMAT = "Level {0}";

    LevelIndicator() = default;
    explicit LevelIndicator(Engine::UI::Text* levelText) : _levelText(levelText) {}

    void SetPlayerData(Scripts::Core::Interfaces::IPlayerData* playerData) { _playerData = playerData; }
    void DeclareInjections(DependencyInjection::InjectionList& list) override;

protected:
    void OnEnable() override;

private:
    Engine::Handle<Engine::UI::Text> _levelText;
    Scripts::Core::Interfaces::IPlayerData* _playerData = nullptr;
    bool _resolved = false; // the container was asked once
};

} // namespace Game::UI
