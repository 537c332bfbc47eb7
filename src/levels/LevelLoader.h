#pragma once

#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "levels/data/LevelData.h"

namespace Engine {
class GameObject;
}

namespace PoolSystem {
class IPoolManager;
}

namespace Game::Entities {
class IGridSlot;
class ILane;
class IBreakable;
class IAreaBuff;
class EndStone;
} // namespace Game::Entities

namespace LevelSystem {

// Why a level load stopped: "Clone is null!" when a pool could not hand out an object, otherwise a text naming the
// level, the object and the entry that was refused, with the reason:
//   Level '3', ObjectInstanceDataList[4] (template 'stone'): uniqueId is missing or empty
//   Level '3', object 8a2a...dc (template 'stone'), entry 'Transform': scale.y 0 is not above 0
//   Level '3': the level has no end stone
// The objects made until then stay under the level root (LevelLoader::CurrentLevelObject()) and with their pools,
// so the caller cleans up as after any level: RecycleAll, then destroy the root.
class LevelLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Builds levels from their assets out of pooled objects. One per game scene; the level controller calls LoadLevel
// and owns the root it returns for the life of the level.
class LevelLoader final : public Engine::Component {
public:
    static constexpr std::string_view CLONE_IS_NULL = "Clone is null!";
    static constexpr std::string_view TRANSFORM_ENTRY = "Transform";
    static constexpr float MAX_AREA_BUFF_PERCENT = 1000; // an area buff's increaseAmountData, 0 to this

    // Builds the level under a new root object named after levelData.id (in the active scene) and returns the root.
    // For each object of the asset, in order: taken from the pool of its template id; numbered by kind, densely
    // from "0" in load order (a lane's own slot takes the next slot id right after the lane, in one numbering with
    // the ordinary slots); given its unique id; placed from its "Transform" entry under the root; its declared data
    // members set from their entries (members without an entry keep their values, entries naming no member are
    // ignored); its animation player given the "LevelObjectAnimationPlayer" entry and started. Then each object's
    // targets are resolved (IHasTargetObject, in load order), and last every ILevelObjectObserver in or below each
    // object hears OnObjectIsReady. Components below an object are reached whether active or not.
    //
    // The lists are replaced by new ones, filled in load order; endStone is the last end stone of the level (a
    // level with more than one is warned about, naming the one replaced and the later one).
    //
    // Throws LevelLoadError, ending the load where it is (the lists then hold what was collected), for a level the
    // game cannot play. Before any object is made: an object with a missing or empty templateId or uniqueId, a
    // uniqueId used twice, a templateId that names no pool. While the objects are made: a pool that hands out
    // nothing, a template without a level-object component, an entry whose JSON does not fit its member, a
    // "Transform" with a number that is not finite (a null) or a scale not above 0, an animation the player refuses
    // (LevelObjectAnimationPlayer::GetSequence), and data members out of their range once applied: a stone's
    // breakableType other than level1 to level6, an end stone's other than end, an area buff's typeData other than
    // an effect type or its increaseAmountData outside 0 to MAX_AREA_BUFF_PERCENT. Once all are made: a level with
    // no end stone, no lane, or no grid slot besides the lanes' own.
    Engine::GameObject& LoadLevel(PoolSystem::IPoolManager& poolManager, const LevelData& levelData,
                                  std::vector<Game::Entities::IGridSlot*>& gridSlots,
                                  std::vector<Game::Entities::ILane*>& lanes,
                                  std::vector<Game::Entities::IBreakable*>& breakables,
                                  std::vector<Game::Entities::IAreaBuff*>& areaBuffs,
                                  Game::Entities::EndStone*& endStone);

    // The root of the level built last (also after a failed load); none once destroyed.
    Engine::GameObject* CurrentLevelObject() const { return _currentLevelObject.Get(); }

private:
    Engine::Handle<Engine::GameObject> _currentLevelObject;
};

} // namespace LevelSystem
