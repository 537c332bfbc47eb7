#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/events/IEvent.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

// Game types the records refer to, declared here so the catalogue stands on its own. Each is defined by its owner in
// the namespace given here:
//   LevelSystem::LevelData            a level asset (levels/)
//   Game::Entities::IGridSlot         a slot of the merge grid (game/grid/)
//   Game::Entities::ICharacter        a character on the grid (game/characters/)
//   Game::Entities::Lane              a lane and its miners (game/lanes/)
//   Game::Entities::IBreakable        a stone or the end stone (game/stones/)
//   Game::Entities::IAreaBuff         an area buff on a lane (game/buffs/)
//   Game::Entities::EffectType        the kind of an area buff's bonus, enum class : int32_t (game/buffs/)
//   Game::Scripts::Core::Models::BreakableInfo   a stone's saved state (data/)
//   Game::Scripts::Core::Models::AreaBuffInfo    an area buff's saved state (data/)
//   Game::Models::UpgradeState        an upgrade's id and level (data/)
namespace LevelSystem {
struct LevelData;
} // namespace LevelSystem
namespace Game::Entities {
class IGridSlot;
class ICharacter;
class Lane;
class IBreakable;
class IAreaBuff;
enum class EffectType : int32_t;
} // namespace Game::Entities
namespace Game::Models {
struct UpgradeState;
} // namespace Game::Models
namespace Game::Scripts::Core::Models {
struct BreakableInfo;
struct AreaBuffInfo;
} // namespace Game::Scripts::Core::Models

// Every record that travels over the EventBus. Pointers in records are non-owning and valid while the record is
// delivered; a handler that keeps what one points to copies it or holds it through a handle. Screen points are in
// pixels; a callback may be empty.
namespace EventSystem::Events {

using Callback = std::function<void()>;

// Level flow.

struct OnSetLevelDataList final : IEvent {
    explicit OnSetLevelDataList(std::vector<const LevelSystem::LevelData*> levelDataList)
        : LevelDataList(std::move(levelDataList)) {}
    std::vector<const LevelSystem::LevelData*> LevelDataList; // in play order
};

struct OnPrepareLevel final : IEvent {};

struct OnLevelLoaded final : IEvent {
    OnLevelLoaded(int32_t level, float panLimitZ) : level(level), panLimitZ(panLimitZ) {}
    int32_t level;   // the player's level number, from 1
    float panLimitZ; // world z of the level's end stone: how far the camera may pan
};

struct OnLevelStarted final : IEvent {
    explicit OnLevelStarted(int32_t level) : Level(level) {}
    int32_t Level; // the player's level number, from 1
};

struct OnLevelCompleted final : IEvent {};
struct OnLevelFailed final : IEvent {};
struct OnReturnToMain final : IEvent {};
struct OnDisposeCurrentLevel final : IEvent {};
struct OnSaveLevelState final : IEvent {};

// Grid, characters, lanes, stones and buffs.

struct OnGridInitialized final : IEvent {};

struct OnSpawnGridItem final : IEvent {
    OnSpawnGridItem(Game::Entities::IGridSlot* gridSlot, int32_t level) : GridSlot(gridSlot), Level(level) {}
    Game::Entities::IGridSlot* GridSlot;
    int32_t Level; // the level of the character to create there
};

struct OnGridItemPlaced final : IEvent {};
struct OnAddButtonClicked final : IEvent {};

struct OnCharacterSpawn final : IEvent {
    OnCharacterSpawn(Game::Entities::ICharacter* character, Engine::Transform* spawnPoint,
                     Game::Entities::Lane* connectedLane)
        : Character(character), SpawnPoint(spawnPoint), ConnectedLane(connectedLane) {}
    Game::Entities::ICharacter* Character;
    Engine::Handle<Engine::Transform> SpawnPoint; // where the miner is placed
    Game::Entities::Lane* ConnectedLane;
};

struct OnCharacterLevelUp final : IEvent {};
struct OnMinerHit final : IEvent {};

struct OnSpawnStone final : IEvent {
    OnSpawnStone(Game::Entities::IBreakable* breakable, const Game::Scripts::Core::Models::BreakableInfo* breakableInfo)
        : Breakable(breakable), BreakableInfo(breakableInfo) {}
    Game::Entities::IBreakable* Breakable;                           // the stone to set up
    const Game::Scripts::Core::Models::BreakableInfo* BreakableInfo; // its saved data
};

struct OnStoneDestruction final : IEvent {
    explicit OnStoneDestruction(std::string id) : ID(std::move(id)) {}
    std::string ID; // the destroyed stone's id
};

struct OnSpawnAreaBuff final : IEvent {
    OnSpawnAreaBuff(Game::Entities::IAreaBuff* areaBuff, const Game::Scripts::Core::Models::AreaBuffInfo* areaBuffInfo)
        : AreaBuff(areaBuff), AreaBuffInfo(areaBuffInfo) {}
    Game::Entities::IAreaBuff* AreaBuff;
    const Game::Scripts::Core::Models::AreaBuffInfo* AreaBuffInfo; // its saved data
};

struct ActivateAreaBuff final : IEvent {
    ActivateAreaBuff(Game::Entities::EffectType effectType, float increaseAmount)
        : EffectType(effectType), IncreaseAmount(increaseAmount) {}
    Game::Entities::EffectType EffectType;
    float IncreaseAmount; // percent
};

// Rewards and currency display.

struct OnMoveRewards final : IEvent {
    OnMoveRewards(Engine::Vector3 rewardSpawnPoint, int32_t rewardAmount, int32_t spawnCoinParticleCount,
                  Callback onMoveRewardsCompleted)
        : RewardSpawnPoint(rewardSpawnPoint), RewardAmount(rewardAmount),
          SpawnCoinParticleCount(spawnCoinParticleCount), OnMoveRewardsCompleted(std::move(onMoveRewardsCompleted)) {}
    Engine::Vector3 RewardSpawnPoint; // screen position the icons fly from
    int32_t RewardAmount;
    int32_t SpawnCoinParticleCount;
    Callback OnMoveRewardsCompleted;
};

struct OnMoveRewardsDiamond final : IEvent {
    OnMoveRewardsDiamond(Engine::Vector3 rewardSpawnPoint, int32_t rewardAmount, int32_t spawnDiamondParticleCount,
                         Callback onMoveRewardsCompleted)
        : RewardSpawnPoint(rewardSpawnPoint), RewardAmount(rewardAmount),
          SpawnDiamondParticleCount(spawnDiamondParticleCount),
          OnMoveRewardsCompleted(std::move(onMoveRewardsCompleted)) {}
    Engine::Vector3 RewardSpawnPoint; // screen position of the stone
    int32_t RewardAmount;
    int32_t SpawnDiamondParticleCount;
    Callback OnMoveRewardsCompleted;
};

struct OnCoinSpawned final : IEvent {};
struct OnCoinCollected final : IEvent {};
struct OnGemCollected final : IEvent {};

// Upgrades and panels.

struct OnUpgraded final : IEvent {
    explicit OnUpgraded(const Game::Models::UpgradeState* upgradeState) : UpgradeState(upgradeState) {}
    const Game::Models::UpgradeState* UpgradeState; // the upgrade's new state
};

struct OnUpgradePanelShown final : IEvent {};
struct OnUpgradePanelHidden final : IEvent {};
struct OnSettingsButtonClicked final : IEvent {};
struct OnSlideCamera final : IEvent {};

// Advertising, fired by the ad manager at the moment each name says.

struct OnInterstitialAdShown final : IEvent {};
struct OnInterstitialAdHidden final : IEvent {};
struct OnRewardedAdClicked final : IEvent {};
struct OnRewardedAdShown final : IEvent {};
struct OnRewardedAdSuccess final : IEvent {};
struct OnRewardedAdFail final : IEvent {};
struct OnRewardedAdHidden final : IEvent {};
struct OnBannerAdShown final : IEvent {};
struct OnBannerAdHidden final : IEvent {};

// Tutorial.

// How the tutorial hand moves and what it shows; the part of OnTutorialHandMove that does not depend on its form.
struct TutorialHandMoveSettings {
    std::string Text;         // hint text
    float Duration = 0;       // seconds
    float TransitionTime = 0; // seconds
    Callback OnTutorialHandMoveCompleted;
    bool IsMovementLoop = false;
    bool IsBlockerActive = false;
    bool IsBottomBlockerActive = false;
};

// Moves the tutorial hand from a start to a target, given either as two transforms (the screen points are then
// (0, 0)) or as two positions (their x and y become the screen points and the transforms are none).
struct OnTutorialHandMove final : IEvent, TutorialHandMoveSettings {
    OnTutorialHandMove(Engine::Transform* starTransform, Engine::Transform* targetTransform,
                       TutorialHandMoveSettings settings)
        : TutorialHandMoveSettings(std::move(settings)), StarTransform(starTransform),
          TargetTransform(targetTransform) {}
    OnTutorialHandMove(Engine::Vector3 starPosition, Engine::Vector3 targetPosition, TutorialHandMoveSettings settings)
        : TutorialHandMoveSettings(std::move(settings)), StarPosition(starPosition.x, starPosition.y),
          TargetPosition(targetPosition.x, targetPosition.y) {}

    Engine::Handle<Engine::Transform> StarTransform; // where the hand starts
    Engine::Vector2 StarPosition;
    Engine::Handle<Engine::Transform> TargetTransform; // where it moves to
    Engine::Vector2 TargetPosition;
};

struct OnTutorialHandClose final : IEvent {};

} // namespace EventSystem::Events
