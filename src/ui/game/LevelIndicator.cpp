/*
 * Fills the level label at each enable, so the player data has to be supplied or registered before
 * then.
 */
#include "ui/game/LevelIndicator.h"

#include <string>

#include "core/di/DependencyContainer.h"
#include "data/player/IPlayerData.h"
#include "engine/ui/Text.h"
#include "ui/game/TextFormat.h"

namespace Game::UI {

void LevelIndicator::DeclareInjections(DependencyInjection::InjectionList& list) {
    list.Add(&_playerData);
}

void LevelIndicator::OnEnable() {
    if (!_playerData && !_resolved) {
        // Marked before the lookup: if it finds nothing, later enables leave the label alone until
        // the data is injected or set.
        _resolved = true;
        _playerData =
            DependencyInjection::DependencyContainer::Instance().Resolve<Scripts::Core::Interfaces::IPlayerData>();
    }
    Engine::UI::Text* label = _levelText.Get();
    if (!label || !_playerData) {
        return;
    }
    label->SetText(FormatText(LEVEL_FORMAT, std::to_string(_playerData->Level())));
}

} // namespace Game::UI
