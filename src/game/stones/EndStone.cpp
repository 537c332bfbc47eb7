/*
 * Adapts the common Breakable behaviour to a stone whose health is set by the level, while its
 * level and economic value still come from the stat table. CreateStoneStats and OnSpawned clear
 * _isDes and DestroyBreakable sets it, so a stone set up anew can announce completion again.
 */
#include "game/stones/EndStone.h"

#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/tables/BreakableStatContainer.h"

namespace Game::Entities {

void EndStone::CreateStoneStats() {
    SetDestroyed(false);
    _isDes = false;
    // The default is written back to the field: -5 becomes 100 here and stays so.
    if (EndStoneHealth <= 0) {
        EndStoneHealth = DEFAULT_HEALTH;
    }
    // Without a table, Level and EconomicValue keep the defaults of BreakableStats.
    Game::Models::BreakableStats stats;
    if (const Game::Models::BreakableStatContainer* table = StatContainer()) {
        const Game::Models::BreakableStats row = table->GetBreakableStats(breakableType);
        stats.Level = row.Level;
        stats.EconomicValue = row.EconomicValue;
    }
    stats.Health = static_cast<float>(EndStoneHealth);
    stats.DefaultHealth = static_cast<float>(EndStoneHealth);
    SetInfo(Info{StoneId(), stats, HasHardCurrency()});
    OnDataApplied();
}

// Must follow the same rule as CreateStoneStats, but leaves the field unchanged.
float EndStone::FreshDefaultHealth() const {
    return static_cast<float>(EndStoneHealth > 0 ? EndStoneHealth : DEFAULT_HEALTH);
}

void EndStone::DeclareLevelData(LevelSystem::LevelDataMemberList& members) {
    Breakable::DeclareLevelData(members);
    members.Add("EndStoneHealth", &EndStoneHealth);
}

void EndStone::OnSpawned() {
    Breakable::OnSpawned();
    _isDes = false;
}

void EndStone::SetUI() {
    Breakable::SetUI();
    if (Engine::UI::Canvas* display = canvas.Get()) {
        display->SetEnabled(true);
    }
    if (Engine::UI::Text* label = levelText.Get()) {
        label->GetGameObject().SetActive(false);
    }
}

void EndStone::EnableStoneByType(int32_t) {
    // One look whatever the level; the health display stays off until the first hit.
    Breakable::EnableStoneByType(0);
    if (Engine::UI::Canvas* display = canvas.Get()) {
        display->SetEnabled(false);
    }
}

bool EndStone::DestroyBreakable(BreakCause cause) {
    if (_isDes) {
        return false;
    }
    const bool broke = Breakable::DestroyBreakable(cause);
    // Set before the event fires, so a listener that leads back here gets false and no second
    // event.
    _isDes = true;
    if (EventSystem::EventBus* bus = Bus()) {
        bus->Fire(EventSystem::Events::OnLevelCompleted());
    }
    return broke;
}

} // namespace Game::Entities
