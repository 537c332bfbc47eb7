/*
 * Runs a character from pool to slot and back: when handed out it subscribes to events and caches
 * upgrade levels, and once given a level it derives stats, body and label from it. Speed queries
 * combine those stats with the cached levels and the buff percents that events replace. The miner
 * is tracked by a reference and a flag; OnClear and Deselect call it home, and OnMinerReturned
 * drops both. EarnMoney turns its yield into coin until the level is completed. The base class
 * must hold the level before LoadStats or ShowLevelText run, because both read it through Level().
 */
#include "game/characters/Character.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "data/player/IPlayerData.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/render/Visual.h"
#include "engine/ui/Text.h"
#include "game/characters/CharacterBody.h"
#include "game/characters/MinerCharacter.h"
#include "game/tables/CharacterStatContainer.h"

namespace Game::Entities {

namespace {

using EventSystem::Handler;
namespace Events = EventSystem::Events;

// A coin amount as the 32-bit integer the balance is raised by: the fraction dropped toward zero, amounts beyond the
// 32-bit range at its nearest end, not a number as nothing.
int32_t TruncateToInt32(float amount) {
    // Not a number compares false with everything, so it would slip past both range checks below
    // and reach the cast.
    if (std::isnan(amount)) {
        return 0;
    }
    // The constant is exactly 2^31. The largest int32_t, 2147483647, has no float of its own and
    // rounds up to it, hence the test against 2^31 with >=. Casting a float outside the integer's
    // range is undefined behaviour.
    if (amount >= 2147483648.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    if (amount <= -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(amount);
}

// A speed with its upgrade and area buff: s = base + level × step; s + buff × s × 0.01.
float BoostedSpeed(float base, int32_t upgradeLevel, float step, float buffPercent, float percent) {
    // A base of 2 at upgrade level 1 already gives 2.2, and a buff of 50 makes that 3.3, since the
    // buff's percent applies to the upgrade's share too.
    const float s = base + static_cast<float>(upgradeLevel) * step;
    return s + buffPercent * s * percent;
}

} // namespace

template <typename T>
Character<T>::Character(std::string templateId) : GridItem<T>(std::move(templateId)) {}

template <typename T>
float Character<T>::MovementSpeed() const {
    return BoostedSpeed(_characterStats.MovementSpeed, _movementUpgradeLevel, UPGRADE_SPEED_STEP,
                        _areaBuffMovementSpeed, PERCENT);
}

template <typename T>
float Character<T>::DiggingSpeed() const {
    return BoostedSpeed(_characterStats.DiggingSpeed, _diggingUpgradeLevel, UPGRADE_SPEED_STEP, _areaBuffDiggingSpeed,
                        PERCENT);
}

template <typename T>
void Character<T>::OnMinerReturned() {
    _spawnedMiner.Reset();
    _isSpawnedMiner = false;
}

template <typename T>
void Character<T>::EarnMoney(float value) {
    if (_isLevelCompleted || !_playerData) {
        return;
    }
    // Level 1 is the starting level and adds nothing. With a buff of 50 and level 3 this is 50 +
    // 10 × 2 = 70 percent, so a value of 25 becomes 17.5 + 25 = 42.5 and pays 42 coin.
    const float incomePercent =
        _areaBuffEarningIncome + UPGRADE_INCOME_STEP_PERCENT * (static_cast<float>(_incomeUpgradeLevel) - 1);
    const float amount = incomePercent * value * PERCENT + value;
    _playerData->SetCoin(_playerData->Coin() + TruncateToInt32(amount));
}

template <typename T>
void Character<T>::ReturnSpawnedMinerImmediate() {
    if (_isSpawnedMiner) {
        OnClear();
    }
}

// Both sides are compared as IGridItem addresses, so a character never merges with itself. The
// cast turns away grid items that are not characters, even at an equal level.
template <typename T>
bool Character<T>::IsMergeableWith(const IGridItem& other) const {
    const IGridItem& self = *this;
    return &other != &self && dynamic_cast<const ICharacter*>(&other) != nullptr && other.Level() == Level();
}

template <typename T>
void Character<T>::SetLevel(int32_t level) {
    GridItem<T>::SetLevel(level);
    ShowLevelText();
    LoadStats();
    ShowBody(level);
    if (Engine::ParticleEffect* particle = spawnParticle.Get()) {
        particle->Play();
    }
}

// Level() must already return the raised level, as nothing here changes it. The event is fired
// last so that its listeners find the new stats, body and label in place.
template <typename T>
void Character<T>::OnLevelUp() {
    LoadStats();
    if (Engine::ParticleEffect* particle = mergeParticle.Get()) {
        particle->Play();
    }
    ShowBody(Level());
    OnClear();
    ShowLevelText();
    if (_eventBus) {
        _eventBus->Fire(Events::OnCharacterLevelUp());
    }
}

// Leaves the reference and the flag as they are; clearing them is the job of OnMinerReturned.
// Without a miner out it does nothing.
template <typename T>
void Character<T>::OnClear() {
    if (IMiner* miner = _spawnedMiner.Get(); miner && _isSpawnedMiner) {
        miner->ReturnBase(true);
    }
}

template <typename T>
void Character<T>::Select() {
    SetSelectedLook(true);
    _lastGridSlot = this->GridSlot();
}

// Compares the slot remembered by Select with the one the character stands on now. Put back on the
// same slot, or lifted from one that is not a lane slot, it leaves its miner working.
template <typename T>
void Character<T>::Deselect() {
    SetSelectedLook(false);
    IGridSlot* last = _lastGridSlot.Get();
    IMiner* miner = _spawnedMiner.Get();
    if (last && last->IsLaneGrid() && this->GridSlot() != last && miner) {
        miner->ReturnBase(false);
    }
}

template <typename T>
void Character<T>::OnDataApplied() {
    LoadStats();
    ShowBody(Level());
}

template <typename T>
float Character<T>::AreaBuffBonus(EffectType type) const {
    switch (type) {
    case EffectType::MovementSpeed:
        return _areaBuffMovementSpeed;
    case EffectType::DiggingSpeed:
        return _areaBuffDiggingSpeed;
    case EffectType::Income:
        return _areaBuffEarningIncome;
    }
    // Reached only by a value outside the three enumerators, which an int32_t-based enum can still
    // hold.
    return 0;
}

template <typename T>
void Character<T>::SetAreaBuffBonus(EffectType type, float percent) {
    switch (type) {
    case EffectType::MovementSpeed:
        _areaBuffMovementSpeed = percent;
        break;
    case EffectType::DiggingSpeed:
        _areaBuffDiggingSpeed = percent;
        break;
    case EffectType::Income:
        _areaBuffEarningIncome = percent;
        break;
    }
}

template <typename T>
void Character<T>::Wire(const CharacterParts& parts) {
    collider = parts.Collider;
    _animator = parts.Animator;
    levelText = parts.LevelText;
    characterBodies.assign(parts.Bodies.begin(), parts.Bodies.end());
    spawnParticle = parts.SpawnParticle;
    mergeParticle = parts.MergeParticle;
}

template <typename T>
void Character<T>::OnSpawned() {
    GridItem<T>::OnSpawned();
    // A won level stays won for this object until it is handed out again: miners of that level that come home
    // after the character went back to its pool (when the player continues at once) must earn nothing.
    _isLevelCompleted = false;
    // The flag keeps a second OnSpawned without a recycle in between from subscribing the same
    // handlers twice.
    if (_eventBus && !_isListening) {
        _eventBus->Subscribe<Events::ActivateAreaBuff>(Handler(this, &Character::OnActivateAreaBuff));
        _eventBus->Subscribe<Events::OnLevelCompleted>(Handler(this, &Character::OnLevelCompleted));
        _eventBus->Subscribe<Events::OnUpgraded>(Handler(this, &Character::OnUpgraded));
        _isListening = true;
    }
    // Upgrades bought while the object lay in its pool were not heard, so the cached levels are
    // read afresh.
    RefreshUpgradeLevels();
}

template <typename T>
void Character<T>::OnRecycled() {
    GridItem<T>::OnRecycled();
    if (_eventBus && _isListening) {
        // Each handler is built from the same object and method as in OnSpawned; the two lists
        // must stay in step, or a pooled character would go on reacting to events.
        _eventBus->Unsubscribe<Events::ActivateAreaBuff>(Handler(this, &Character::OnActivateAreaBuff));
        _eventBus->Unsubscribe<Events::OnLevelCompleted>(Handler(this, &Character::OnLevelCompleted));
        _eventBus->Unsubscribe<Events::OnUpgraded>(Handler(this, &Character::OnUpgraded));
    }
    _isListening = false;
    // The miner is only forgotten here, not called home; a caller who wants it back uses
    // ReturnSpawnedMinerImmediate while the reference still stands.
    _spawnedMiner.Reset();
    _characterBody.Reset();
    _characterStats = {};
    _lastGridSlot.Reset();
    this->SetGridSlot(nullptr);
    _isSpawnedMiner = false;
}

template <typename T>
void Character<T>::DeclareInjections(DependencyInjection::InjectionList& list) {
    GridItem<T>::DeclareInjections(list);
    list.Add(&_eventBus);
    list.Add(&_playerData);
    list.Add(&_characterStatContainer);
}

template <typename T>
void Character<T>::OnActivateAreaBuff(const Events::ActivateAreaBuff& event) {
    SetAreaBuffBonus(event.EffectType, event.IncreaseAmount);
}

template <typename T>
void Character<T>::OnLevelCompleted() {
    _isLevelCompleted = true;
}

template <typename T>
void Character<T>::OnUpgraded(const Events::OnUpgraded& upgraded) {
    // A character bought (the spawner's own entry) or another upgrade changes none of the three levels.
    const Game::Models::UpgradeState* state = upgraded.UpgradeState;
    // An announcement without a state does not tell which upgrade changed, so it refreshes as
    // well.
    if (!state || state->id == MOVEMENT_SPEED_UPGRADE || state->id == DIGGING_SPEED_UPGRADE ||
        state->id == INCOME_UPGRADE) {
        RefreshUpgradeLevels();
    }
}

template <typename T>
void Character<T>::RefreshUpgradeLevels() {
    // Set before the check below, so that without player data the levels fall back to 1 instead of
    // keeping those of an earlier use.
    _movementUpgradeLevel = 1;
    _diggingUpgradeLevel = 1;
    _incomeUpgradeLevel = 1;
    if (!_playerData) {
        return;
    }
    // One local container serves all three lookups, and it outlives the state pointers that
    // levelOf reads from.
    const Game::Scripts::Core::Models::UpgradeStateContainer upgrades = _playerData->UpgradeStateContainer();
    const auto levelOf = [&upgrades](std::string_view id) {
        const Game::Models::UpgradeState* state = upgrades.GetUpgradeState(id);
        return state ? state->level : 1;
    };
    _movementUpgradeLevel = levelOf(MOVEMENT_SPEED_UPGRADE);
    _diggingUpgradeLevel = levelOf(DIGGING_SPEED_UPGRADE);
    _incomeUpgradeLevel = levelOf(INCOME_UPGRADE);
}

template <typename T>
void Character<T>::LoadStats() {
    // Without a table the present stats stay in force.
    if (_characterStatContainer) {
        _characterStats = _characterStatContainer->GetCharacterStats(Level());
    }
}

template <typename T>
void Character<T>::ShowBody(int32_t level) {
    // Every body is switched off first, whichever was showing, so at most one stays visible.
    // Switching a body off also hides its props through CharacterBody.
    for (const Engine::Handle<CharacterBody>& body : characterBodies) {
        if (CharacterBody* b = body.Get()) {
            b->GetGameObject().SetActive(false);
        }
    }
    _characterBody.Reset();
    // With no bodies, size() - 1 below would wrap round to a huge index.
    if (characterBodies.empty()) {
        return;
    }
    // Levels past the last look keep the last look; a damaged level below 1 shows the first.
    const size_t last = characterBodies.size() - 1;
    // With ten bodies, level 4 gives index 3 and level 12 gives min(11, 9) = 9. Levels up to 1 are
    // caught before the cast, because -1 as size_t is huge and would pick the last body.
    const size_t index = level <= 1 ? 0 : std::min(static_cast<size_t>(level - 1), last);
    _characterBody = characterBodies[index];
    if (CharacterBody* body = _characterBody.Get()) {
        body->GetGameObject().SetActive(true);
    }
}

template <typename T>
void Character<T>::ShowLevelText() {
    const std::string text = std::to_string(Level());
    if (Engine::UI::Text* label = levelText.Get()) {
        label->SetText(text);
    }
    // The front end draws world objects from their visuals: the level number rides on the character's base.
    if (Engine::Visual* look = this->template GetComponent<Engine::Visual>()) {
        look->Label = text;
    }
}

template <typename T>
void Character<T>::SetSelectedLook(bool selected) {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetBool(IS_SELECTED, selected);
    }
}

// The member definitions are visible only in this source file, so a new concrete character needs
// its own line here or its users will not link.
template class Character<MinerCharacter>;

} // namespace Game::Entities
