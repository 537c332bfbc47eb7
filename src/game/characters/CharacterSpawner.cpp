/*
 * Puts characters on grid slots in answer to events: a click on the add button fills a free slot
 * at level 1, and OnSpawnGridItem names its own slot and level. Both go through SpawnCharacter,
 * which takes a character from the pool and sets it up. Alongside, it remembers the active area
 * buffs, so that characters spawned after a buff was activated get it too. Initialize must run
 * before any event is heard, and Dispose undoes it.
 */
#include "game/characters/CharacterSpawner.h"

#include <string>

#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "core/pool/IPoolManager.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/characters/MinerCharacter.h"
#include "game/grid/IGrid.h"
#include "game/grid/IGridSlot.h"
#include "game/tables/CharacterStatContainer.h"

namespace Game::Controllers {

namespace {

using EventSystem::Handler;
namespace Events = EventSystem::Events;
using Entities::EffectType;

// Must list every effect type: a type left out would keep the bonus a pooled character had in its
// earlier use.
constexpr EffectType EFFECT_TYPES[] = {EffectType::MovementSpeed, EffectType::DiggingSpeed, EffectType::Income};

// Guards the index into _activeAreaBuffs against values outside the enum. The bound 3 has to grow
// with EffectType.
bool IsKnown(EffectType type) {
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < 3;
}

} // namespace

CharacterSpawner::CharacterSpawner(Game::Models::CharacterStatContainer* characterStatContainer, IGrid* grid,
                                   EventSystem::EventBus* eventBus, PoolSystem::IPoolManager* poolManager)
    : ItemSpawner(eventBus, poolManager), _characterStatContainer(characterStatContainer), _grid(grid) {}

// The bus holds handlers bound to this object, so they must be gone before it is.
CharacterSpawner::~CharacterSpawner() {
    Dispose();
}

void CharacterSpawner::Initialize() {
    // A second call would subscribe every handler twice, and one click would then spawn two
    // characters.
    if (_isInitialized || !_eventBus) {
        return;
    }
    _eventBus->Subscribe<Events::OnAddButtonClicked>(Handler(this, &CharacterSpawner::OnAddButtonClicked));
    _eventBus->Subscribe<Events::OnSpawnGridItem>(Handler(this, &CharacterSpawner::OnSpawnGridItem));
    _eventBus->Subscribe<Events::ActivateAreaBuff>(Handler(this, &CharacterSpawner::OnActivateAreaBuff));
    _eventBus->Subscribe<Events::OnPrepareLevel>(
        Handler<Events::OnPrepareLevel>(this, &CharacterSpawner::OnPrepareLevel));
    _eventBus->Subscribe<Events::OnLevelCompleted>(Handler(this, &CharacterSpawner::OnLevelCompleted));
    _isInitialized = true;
}

// Harmless when repeated or when Initialize never took effect; afterwards Initialize can subscribe
// again.
void CharacterSpawner::Dispose() {
    if (!_isInitialized) {
        return;
    }
    _eventBus->Unsubscribe<Events::OnAddButtonClicked>(Handler(this, &CharacterSpawner::OnAddButtonClicked));
    _eventBus->Unsubscribe<Events::OnSpawnGridItem>(Handler(this, &CharacterSpawner::OnSpawnGridItem));
    _eventBus->Unsubscribe<Events::ActivateAreaBuff>(Handler(this, &CharacterSpawner::OnActivateAreaBuff));
    _eventBus->Unsubscribe<Events::OnPrepareLevel>(
        Handler<Events::OnPrepareLevel>(this, &CharacterSpawner::OnPrepareLevel));
    _eventBus->Unsubscribe<Events::OnLevelCompleted>(Handler(this, &CharacterSpawner::OnLevelCompleted));
    _isInitialized = false;
}

// Returns null when there is no pool manager, no pool or no character to be had; the slot is then
// left untouched.
Entities::MinerCharacter* CharacterSpawner::SpawnCharacter(Entities::IGridSlot& slot, int32_t level) {
    if (!_poolManager) {
        Engine::Log::Error("CharacterSpawner: no pool manager; no character was spawned");
        return nullptr;
    }
    PoolSystem::IPool<Entities::MinerCharacter>* pool = _poolManager->GetPool<Entities::MinerCharacter>(CHARACTER_POOL);
    const Engine::Transform& at = slot.Transform();
    Entities::MinerCharacter* character = pool ? pool->Spawn(at.Position(), at.Rotation()) : nullptr;
    if (!character) {
        return nullptr;
    }
    character->SetLevel(level);
    if (_characterStatContainer) {
        character->SetCharacterStats(_characterStatContainer->GetCharacterStats(level));
    }
    // Writes all three, zeros included, because recycling leaves a character's old bonuses in
    // place.
    for (EffectType type : EFFECT_TYPES) {
        character->SetAreaBuffBonus(type, ActiveAreaBuff(type));
    }
    slot.AddToSlot(*character);
    // Runs once the character is in its slot and loads stats and body again for the level it then
    // has.
    character->OnDataApplied();
    return character;
}

float CharacterSpawner::ActiveAreaBuff(EffectType type) const {
    return IsKnown(type) ? _activeAreaBuffs[static_cast<size_t>(type)] : 0;
}

void CharacterSpawner::OnAddButtonClicked(const Events::OnAddButtonClicked&) {
    Entities::IGridSlot* slot = nullptr;
    // With no free slot the click has no effect.
    if (_grid && _grid->TryGetAvailableSlot(slot)) {
        SpawnCharacter(*slot, 1);
    }
}

void CharacterSpawner::OnSpawnGridItem(const Events::OnSpawnGridItem& event) {
    if (event.GridSlot) {
        SpawnCharacter(*event.GridSlot, event.Level);
    }
}

void CharacterSpawner::OnActivateAreaBuff(const Events::ActivateAreaBuff& event) {
    if (IsKnown(event.EffectType)) {
        // Replaces the earlier amount and does not add to it: 20 followed by 30 leaves 30, just as
        // in the characters already out.
        _activeAreaBuffs[static_cast<size_t>(event.EffectType)] = event.IncreaseAmount;
    }
}

void CharacterSpawner::OnPrepareLevel(const Events::OnPrepareLevel&) {
    ForgetAreaBuffs();
}

void CharacterSpawner::OnLevelCompleted() {
    ForgetAreaBuffs();
}

} // namespace Game::Controllers
