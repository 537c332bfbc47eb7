/*
 * Gives the level's breakables fresh stats or their saved states, then reports how their infos
 * change. Initialize takes over the list and calls WatchStones before stats are created or
 * restored, so the change log is already attached by then. From there TakeStoneChanges keeps a
 * cached copy of the infos up to date, while GetStoneStates reads the breakables anew at each
 * call.
 */
#include "game/stones/BreakableController.h"

#include <algorithm>
#include <string>

#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "data/player/PrefKeys.h"
#include "engine/core/Log.h"
#include "game/grid/DamagedStateReport.h"
#include "game/stones/IBreakable.h"
#include "game/stones/StoneChangeLog.h"

namespace Game::Controllers {

using Game::Scripts::Core::Models::BreakableInfo;
using Game::Scripts::Core::Models::BreakableState;
using Game::Scripts::Core::Models::BreakableStateContainer;
using Game::Scripts::Core::Models::PrefKeys;

void BreakableController::Initialize(EventSystem::EventBus& eventBus,
                                     const std::optional<Game::Scripts::Core::Models::BreakableState>& breakableState,
                                     std::vector<Entities::IBreakable*> stones) {
    _eventBus = &eventBus;
    _breakableState = breakableState;
    _breakables = std::move(stones);
    WatchStones();
    if (!_breakableState) {
        for (Entities::IBreakable* breakable : _breakables) {
            breakable->CreateStoneStats();
        }
        return;
    }
    Engine::Log::Info(std::string(BREAKABLES_COUNT) + std::to_string(_breakables.size()));
    const std::vector<BreakableInfo>& saved = _breakableState->breakableStates;
    DamagedStateReport damage(PrefKeys::BreakableStateContainer);
    for (Entities::IBreakable* breakable : _breakables) {
        // Matched by stone id, not by position; if two saved entries share an id, the first one
        // wins.
        const auto found = std::find_if(saved.begin(), saved.end(), [breakable](const BreakableInfo& info) {
            return info.stoneId == breakable->StoneId();
        });
        if (found == saved.end()) {
            breakable->CreateStoneStats();
            continue;
        }
        if (const std::optional<std::string> fault = breakable->FindStateFault(*found)) {
            damage.Report(*fault);
            breakable->CreateStoneStats();
            continue;
        }
        // The pointer leads into _breakableState, this controller's own copy, so it holds only
        // until the next Initialize replaces that copy.
        _eventBus->Fire(EventSystem::Events::OnSpawnStone(breakable, &*found));
    }
    if (damage.Any()) {
        // Built after the loop, so that the snapshot also covers breakables given fresh stats.
        BreakableStateContainer repaired;
        repaired.BreakableState = BreakableState{GetStoneStates()};
        damage.StoreRepaired(repaired);
    }
}

void BreakableController::WatchStones() {
    // Shared by all controllers, so no two watches get the same source number; the first is 1.
    static uint64_t sources = 0;
    _source = ++sources;
    _sequence = 0;
    _statesRead = false;
    _changeLog = std::make_shared<Entities::StoneChangeLog>(_breakables.size());
    _unreported.clear();
    for (size_t place = 0; place < _breakables.size(); ++place) {
        if (!_breakables[place]->ReportChangesTo(_changeLog, place)) {
            _unreported.push_back(place);
        }
    }
}

PlayerDataSystem::Utils::ListChanges<BreakableInfo> BreakableController::TakeStoneChanges() {
    if (!_changeLog) {
        WatchStones(); // before the first Initialize: no breakables
    }
    // Taken before a first report too: the full read below covers those marks.
    _changeLog->Take(_changed);
    if (!_statesRead) {
        _states = GetStoneStates();
        _statesRead = true;
        _changed.clear(); // a first report names no places: it follows no other
    } else {
        // Places index _breakables and _states alike. If the log gives place 2 and _unreported
        // holds 4, only infos 2 and 4 are read again.
        _changed.insert(_changed.end(), _unreported.begin(), _unreported.end());
        for (const size_t place : _changed) {
            _states[place] = _breakables[place]->BreakableInfo();
        }
    }
    return {_states, _changed, _source, ++_sequence};
}

std::vector<BreakableInfo> BreakableController::GetStoneStates() const {
    std::vector<BreakableInfo> states;
    states.reserve(_breakables.size());
    for (const Entities::IBreakable* breakable : _breakables) {
        states.push_back(breakable->BreakableInfo());
    }
    return states;
}

} // namespace Game::Controllers
