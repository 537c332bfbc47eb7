#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/GridStateContainer.h"
#include "engine/core/Object.h"
#include "game/buffs/EffectType.h"
#include "game/characters/ICharacter.h"
#include "game/grid/CheckedRef.h"
#include "game/grid/GridItem.h"
#include "game/lanes/IMiner.h"
#include "game/tables/CharacterStats.h"
#include "levels/objects/IDataAppliedCallbackReceiver.h"

namespace Engine {
class Animator;
class BoxCollider;
class ParticleEffect;
namespace UI {
class Text;
}
} // namespace Engine

namespace EventSystem {
class EventBus;
namespace Events {
struct ActivateAreaBuff;
struct OnUpgraded;
} // namespace Events
} // namespace EventSystem

namespace Game::Models {
class CharacterStatContainer;
}

namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
}

namespace Game::Entities {

class CharacterBody;

// The scene parts a character template wires into its character.
struct CharacterParts {
    Engine::BoxCollider* Collider = nullptr;         // on the layer "Character": what a touch picks
    Engine::Animator* Animator = nullptr;            // with the bool parameter "IsSelected"
    Engine::UI::Text* LevelText = nullptr;           // shows the level number
    std::vector<CharacterBody*> Bodies;              // one look per level, index 0 for level 1
    Engine::ParticleEffect* SpawnParticle = nullptr; // played when a level is set
    Engine::ParticleEffect* MergeParticle = nullptr; // played on level-up
};

// The player's unit, over its concrete class T: stands on a slot, draws its stats for its level from the character
// table, supplies its miner's speeds (with upgrades "1" and "2" and area buffs), damage and capacity, keeps the books
// of the one miner it has out, and turns that miner's bag into coin (with the income upgrade "3" and the income
// buff).
//
// Taken from its pool it listens to ActivateAreaBuff, OnLevelCompleted and OnUpgraded; returned, it stops listening and
// forgets its miner, body, stats, slots and the completed level. Its area-buff bonuses stay as they were: the
// character spawner sets all three on every character it hands out.
//
// The levels of the upgrades "1", "2" and "3" are read from the player data when the character is handed out and
// again when one of them is announced bought (OnUpgraded), never on a speed or income query: speeds are asked for
// every frame, and the stored upgrade container is JSON of any size.
//
// Members are defined in Character.cpp and instantiated there for MinerCharacter, the one concrete character.
template <typename T>
class Character : public GridItem<T>, public ICharacter, public LevelSystem::IDataAppliedCallbackReceiver {
public:
    static constexpr std::string_view IS_SELECTED = "IsSelected";
    static constexpr std::string_view MOVEMENT_SPEED_UPGRADE = "1";
    static constexpr std::string_view DIGGING_SPEED_UPGRADE = "2";
    static constexpr std::string_view INCOME_UPGRADE = "3";
    static constexpr float UPGRADE_SPEED_STEP = 0.2f;        // speed per upgrade level, from level 1 on
    static constexpr float UPGRADE_INCOME_STEP_PERCENT = 10; // income per upgrade level above 1
    static constexpr float PERCENT = 0.01f;

    // Speeds of the table row, + 0.2 per level of the upgrade, + the area buff's percent of that:
    // s = base + L × 0.2; s + buff × s × 0.01, all in single precision. L is the level kept since the last refresh
    // (see above); an upgrade without a state counts as at its starting level 1.
    float MovementSpeed() const override;
    float DiggingSpeed() const override;
    float Damage() const override { return _characterStats.Damage; }
    int32_t Capacity() const override { return _characterStats.Capacity; }
    const Game::Models::CharacterStats& CharacterStats() const override { return _characterStats; }
    void SetCharacterStats(const Game::Models::CharacterStats& stats) override { _characterStats = stats; }
    const Game::Models::CharacterStats& GetCharacterStats() const override { return _characterStats; }
    bool IsSpawnedMiner() const override { return _isSpawnedMiner; }
    void OnMinerSpawned() override { _isSpawnedMiner = true; }
    void OnMinerReturned() override;
    void RecycleTemp() override { this->Recycle(); }
    void AttendMinerSpawned(IMiner& miner) override { _spawnedMiner = &miner; }
    // Unless the level is over: coin += trunc((income buff + 10 × (L3 − 1)) × value × 0.01 + value), in single
    // precision, the fraction dropped toward zero (amounts beyond 32 bits saturate).
    void EarnMoney(float value) override;
    void EarnHardCurrency() override {}
    void ReturnSpawnedMinerImmediate() override;
    int32_t Level() const override { return GridItem<T>::Level(); }

    Game::Scripts::Core::Models::GridInfo GridInfo() const override { return {0, Level()}; }
    // Only another character of the same level.
    bool IsMergeableWith(const IGridItem& other) const override;
    // Level, level text, stats, body, spawn particle.
    void SetLevel(int32_t level) override;
    // Calls a miner that is out back, fast.
    void OnClear() override;
    void Select() override;
    // A character lifted off a lane slot and put down elsewhere calls its miner back at normal speed.
    void Deselect() override;
    // Stats and body for the current level again.
    void OnDataApplied() override;

    // The area-buff bonus of one kind, in percent; ActivateAreaBuff replaces it. Other kinds are ignored.
    float AreaBuffBonus(EffectType type) const;
    void SetAreaBuffBonus(EffectType type, float percent);

    IMiner* SpawnedMiner() const override { return _spawnedMiner.Get(); }
    IGridSlot* LastGridSlot() const { return _lastGridSlot.Get(); }
    CharacterBody* CurrentBody() const { return _characterBody.Get(); }
    bool IsLevelCompleted() const { return _isLevelCompleted; }

    void Wire(const CharacterParts& parts);
    Engine::BoxCollider* Collider() const { return collider.Get(); }
    Engine::Animator* GetAnimator() const { return _animator.Get(); }
    Engine::UI::Text* LevelText() const { return levelText.Get(); }
    Engine::ParticleEffect* SpawnParticle() const { return spawnParticle.Get(); }
    Engine::ParticleEffect* MergeParticle() const { return mergeParticle.Get(); }

    void OnSpawned() override;
    void OnRecycled() override;
    void DeclareInjections(DependencyInjection::InjectionList& list) override;

protected:
    explicit Character(std::string templateId);

    // Stats, merge particle, body, miner called back fast, level text, OnCharacterLevelUp.
    void OnLevelUp() override;

private:
    void OnActivateAreaBuff(const EventSystem::Events::ActivateAreaBuff& event);
    void OnLevelCompleted();
    void OnUpgraded(const EventSystem::Events::OnUpgraded& upgraded);
    void RefreshUpgradeLevels();
    void LoadStats();
    void ShowBody(int32_t level);
    void ShowLevelText();
    void SetSelectedLook(bool selected);

    Engine::Handle<Engine::BoxCollider> collider;
    Engine::Handle<Engine::Animator> _animator;
    Engine::Handle<Engine::UI::Text> levelText;
    std::vector<Engine::Handle<CharacterBody>> characterBodies;
    Engine::Handle<Engine::ParticleEffect> spawnParticle;
    Engine::Handle<Engine::ParticleEffect> mergeParticle;

    EventSystem::EventBus* _eventBus = nullptr;                              // injected
    Game::Scripts::Core::Interfaces::IPlayerData* _playerData = nullptr;     // injected: coin and upgrades
    Game::Models::CharacterStatContainer* _characterStatContainer = nullptr; // injected

    CheckedRef<IMiner> _spawnedMiner; // the miner out for this character
    bool _isSpawnedMiner = false;     // from the lane's launch until the miner is back
    Engine::Handle<CharacterBody> _characterBody;
    Game::Models::CharacterStats _characterStats;
    CheckedRef<IGridSlot> _lastGridSlot; // where it stood when picked up
    float _areaBuffMovementSpeed = 0;    // percent
    float _areaBuffDiggingSpeed = 0;     // percent
    float _areaBuffEarningIncome = 0;    // percent
    int32_t _movementUpgradeLevel = 1;   // of upgrade "1", as stored at the last refresh
    int32_t _diggingUpgradeLevel = 1;    // of upgrade "2"
    int32_t _incomeUpgradeLevel = 1;     // of upgrade "3"
    bool _isLevelCompleted = false;      // earns nothing more
    bool _isListening = false;           // subscribed to its events since it was handed out
};

} // namespace Game::Entities
