#include "game/buffs/AreaBuffController.h"

#include <algorithm>

#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "game/buffs/IAreaBuff.h"

namespace Game::Controllers {

using Game::Scripts::Core::Models::AreaBuffInfo;

void AreaBuffController::Initialize(EventSystem::EventBus& eventBus,
                                    const std::optional<Game::Scripts::Core::Models::AreaBuffState>& areaBuffState,
                                    std::vector<Entities::IAreaBuff*> areaBuffs) {
    _eventBus = &eventBus;
    _areaBuffState = areaBuffState;
    _areaBuffs = std::move(areaBuffs);
    if (!_areaBuffState) {
        for (Entities::IAreaBuff* buff : _areaBuffs) {
            buff->CreateAreaBuffStats();
        }
        return;
    }
    const std::vector<AreaBuffInfo>& saved = _areaBuffState->areaBuffStates;
    for (Entities::IAreaBuff* buff : _areaBuffs) {
        const auto found = std::find_if(saved.begin(), saved.end(),
                                        [buff](const AreaBuffInfo& info) { return info.areaBuffID == buff->ID(); });
        if (found == saved.end()) {
            buff->CreateAreaBuffStats();
            continue;
        }
        _eventBus->Fire(EventSystem::Events::OnSpawnAreaBuff(buff, &*found));
    }
}

std::vector<AreaBuffInfo> AreaBuffController::GetAreaBuffStates() const {
    std::vector<AreaBuffInfo> states;
    states.reserve(_areaBuffs.size());
    for (const Entities::IAreaBuff* buff : _areaBuffs) {
        states.push_back(buff->AreaBuffInfo());
    }
    return states;
}

} // namespace Game::Controllers
