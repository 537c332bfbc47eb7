/*
 * Gives a level's area buffs their starting state and collects their current states for saving.
 * Initialize pairs saved entries with buffs by id, checks each match with StateFault and passes
 * good ones on as events, while the other buffs build their state from level data. The event's
 * subscriber must be in place before Initialize runs, because a repaired save is read back from
 * the buffs themselves.
 */
#include "game/buffs/AreaBuffController.h"

#include <algorithm>
#include <cmath>

#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "data/player/PrefKeys.h"
#include "game/buffs/EffectType.h"
#include "game/buffs/IAreaBuff.h"
#include "game/grid/DamagedStateReport.h"

namespace Game::Controllers {

using Game::Scripts::Core::Models::AreaBuffInfo;
using Game::Scripts::Core::Models::AreaBuffState;
using Game::Scripts::Core::Models::AreaBuffStateContainer;
using Game::Scripts::Core::Models::PrefKeys;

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
    DamagedStateReport damage(PrefKeys::AreaBuffStateContainer);
    for (Entities::IAreaBuff* buff : _areaBuffs) {
        // The first entry with the id wins, so a duplicate later in the save is ignored, as is an
        // entry whose id no buff has.
        const auto found = std::find_if(saved.begin(), saved.end(),
                                        [buff](const AreaBuffInfo& info) { return info.areaBuffID == buff->ID(); });
        if (found == saved.end()) {
            buff->CreateAreaBuffStats();
            continue;
        }
        if (const std::optional<std::string> fault = StateFault(*found)) {
            damage.Report(*fault);
            buff->CreateAreaBuffStats();
            continue;
        }
        // The pointer refers to the member copy of the saved state, not to the caller's argument,
        // so it stays valid until the next Initialize.
        _eventBus->Fire(EventSystem::Events::OnSpawnAreaBuff(buff, &*found));
    }
    // Done after the loop, when every buff holds its final state; storing earlier would write
    // states not yet restored.
    if (damage.Any()) {
        AreaBuffStateContainer repaired;
        repaired.AreaBuffState = AreaBuffState{GetAreaBuffStates()};
        damage.StoreRepaired(repaired);
    }
}

std::optional<std::string> AreaBuffController::StateFault(const AreaBuffInfo& info) {
    // Shared tail of both messages: type 5 on buff "2" gives: an effect type from 0 to 2 for area
    // buff "2", got 5.
    const std::string found = " for area buff \"" + info.areaBuffID + "\", got ";
    const int32_t type = info.areaBuffStats.Type;
    if (type < static_cast<int32_t>(Entities::EffectType::MovementSpeed) ||
        type > static_cast<int32_t>(Entities::EffectType::Income)) {
        return "an effect type from 0 to 2" + found + std::to_string(type);
    }
    const float amount = info.areaBuffStats.IncreaseAmount;
    // NaN compares false with 0, so the finite check is what rejects it; 0 itself passes.
    if (!std::isfinite(amount) || amount < 0) {
        return "a bonus of 0 percent or more" + found + DamagedStateReport::Number(amount);
    }
    return std::nullopt;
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
