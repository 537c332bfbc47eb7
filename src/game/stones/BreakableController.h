#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/stones/IBreakableController.h"

namespace Game::Entities {
class StoneChangeLog;
}

namespace Game::Controllers {

// The level's stones and end stone, in creation order. Gives them fresh stats on a fresh level, or their saved
// states (through OnSpawnStone, which the stone spawner answers) on a resumed one.
class BreakableController final : public IBreakableController {
public:
    static constexpr std::string_view BREAKABLES_COUNT = "Breakables Count"; // followed by the number, no space

    const std::vector<Entities::IBreakable*>& Breakables() const override { return _breakables; }
    // With a saved state, a breakable that has no saved entry starts from fresh stats rather than from an empty
    // (already broken) state. So does one whose entry holds a value it cannot have (IBreakable::FindStateFault):
    // that entry is reported under "BreakableStateContainer" (DamagedStateReport), the others are applied, and the
    // stones as restored are stored at once.
    void Initialize(EventSystem::EventBus& eventBus,
                    const std::optional<Game::Scripts::Core::Models::BreakableState>& breakableState,
                    std::vector<Entities::IBreakable*> stones) override;
    // Every breakable's info in Breakables order, broken ones (health 0 or less) included.
    std::vector<Game::Scripts::Core::Models::BreakableInfo> GetStoneStates() const override;
    // The first report after Initialize reads every breakable; later ones read only those that marked a change in
    // the level's change log, and those that do not report their changes (read at every report).
    PlayerDataSystem::Utils::ListChanges<Game::Scripts::Core::Models::BreakableInfo> TakeStoneChanges() override;

private:
    void WatchStones(); // a new change log for the breakables, and a new source for the reports

    EventSystem::EventBus* _eventBus = nullptr;
    std::optional<Game::Scripts::Core::Models::BreakableState> _breakableState;
    std::vector<Entities::IBreakable*> _breakables; // the level's; valid until the next Initialize

    // The reports: the breakables' infos as of the last one (read whole while _statesRead is false), the log the
    // reporting breakables mark, the places of those that do not report, and the report's source and number.
    // Initialize starts them over with a new source, so a report never follows one of another level.
    std::vector<Game::Scripts::Core::Models::BreakableInfo> _states;
    bool _statesRead = false;
    std::shared_ptr<Entities::StoneChangeLog> _changeLog;
    std::vector<size_t> _unreported;
    std::vector<size_t> _changed;
    uint64_t _source = 0;
    uint64_t _sequence = 0;
};

} // namespace Game::Controllers
