#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/buffs/EffectType.h"
#include "game/characters/ItemSpawner.h"

namespace EventSystem::Events {
struct ActivateAreaBuff;
struct OnPrepareLevel;
struct OnAddButtonClicked;
struct OnSpawnGridItem;
} // namespace EventSystem::Events

namespace Game::Models {
class CharacterStatContainer;
}

namespace Game::Entities {
class IGridSlot;
class MinerCharacter;
} // namespace Game::Entities

namespace Game::Controllers {

class IGrid;

// Creates characters from the pool "character_miner": a level-1 character on the first free ordinary slot when one is
// bought (OnAddButtonClicked), and a character of the saved level on each slot the grid restores (OnSpawnGridItem).
//
// It also remembers the area buffs announced in the current level (the last ActivateAreaBuff of each kind), and gives
// every character it spawns all three bonuses at once, 0 where none was announced: a character bought after a buff
// opened gets its bonus, and a pooled character never carries a bonus from an earlier level. The memory is cleared
// when a level completes and when a level is prepared (before the level controller builds it: the spawner's handler
// is typed, the level controller's is parameterless, and typed handlers run first).
class CharacterSpawner final : public ItemSpawner {
public:
    static constexpr std::string_view CHARACTER_POOL = "character_miner";

    CharacterSpawner(Game::Models::CharacterStatContainer* characterStatContainer, IGrid* grid,
                     EventSystem::EventBus* eventBus, PoolSystem::IPoolManager* poolManager);
    ~CharacterSpawner() override;

    // Subscribes to OnAddButtonClicked and OnSpawnGridItem, and to what the area-buff memory needs. Once.
    void Initialize() override;
    void Dispose() override;

    // A character of level on slot: from the pool at the slot's position and rotation, level set, stats set from the
    // table, area-buff bonuses given, added to the slot, data applied. None when the pool cannot hand one out (the
    // pool said why).
    Entities::MinerCharacter* SpawnCharacter(Entities::IGridSlot& slot, int32_t level);

    // The bonus in percent that characters spawned now get, per kind.
    float ActiveAreaBuff(Entities::EffectType type) const;

private:
    void OnAddButtonClicked(const EventSystem::Events::OnAddButtonClicked& event);
    void OnSpawnGridItem(const EventSystem::Events::OnSpawnGridItem& event);
    void OnActivateAreaBuff(const EventSystem::Events::ActivateAreaBuff& event);
    void OnPrepareLevel(const EventSystem::Events::OnPrepareLevel& event);
    void OnLevelCompleted();
    void ForgetAreaBuffs() { _activeAreaBuffs = {}; }

    Game::Models::CharacterStatContainer* _characterStatContainer;
    IGrid* _grid;
    std::array<float, 3> _activeAreaBuffs{}; // percent, indexed by EffectType
    bool _isInitialized = false;
};

} // namespace Game::Controllers
