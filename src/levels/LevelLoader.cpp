#include "levels/LevelLoader.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/pool/IPoolBase.h"
#include "core/pool/IPoolManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/buffs/IAreaBuff.h"
#include "game/grid/IGridSlot.h"
#include "game/lanes/ILane.h"
#include "game/stones/IBreakable.h"
#include "levels/data/LevelDataMembers.h"
#include "levels/data/TransformData.h"
#include "levels/objects/IHasTargetObject.h"
#include "levels/objects/ILevelObject.h"
#include "levels/objects/ILevelObjectObserver.h"
#include "levels/objects/LevelObjectAnimationPlayer.h"
#include "levels/utils/JsonParser.h"

namespace LevelSystem {

namespace {

using Game::Entities::IAreaBuff;
using Game::Entities::IBreakable;
using Game::Entities::IGridSlot;
using Game::Entities::ILane;

// The object being loaded, for error texts: Level '3', object 8a2a...dc (template 'grid_slot'), entry 'isLocked': ...
struct LoadContext {
    const LevelData& Level;
    const ObjectInstanceData& Object;

    std::string Where() const {
        return "Level '" + Level.id + "', object " + Object.uniqueId + " (template '" + Object.templateId + "')";
    }
    [[noreturn]] void Fail(std::string_view entry, const std::string& reason) const {
        throw LevelLoadError(Where() + ", entry '" + std::string(entry) + "': " + reason);
    }
};

// Every declared member that has an entry takes the entry's JSON; members is scratch storage, reused.
void ApplyMembers(ILevelDataMembers& component, LevelDataMemberList& members, const LoadContext& context) {
    members.Clear();
    component.DeclareLevelData(members);
    const InstanceFieldDataContainer& fields = context.Object.InstanceFieldDataContainer;
    for (const LevelDataMemberList::Member& member : members.Members()) {
        const InstanceFieldData* field = nullptr;
        if (!fields.TryGetInstanceFieldData(member.Name, field)) {
            continue;
        }
        std::string error;
        if (!member.Read(field->fieldJsonValue, error)) {
            context.Fail(member.Name, "the value does not fit the member: " + error);
        }
    }
}

void ApplyTransform(ILevelObject& levelObject, Engine::Transform& root, const LoadContext& context) {
    const InstanceFieldData* field = nullptr;
    if (!context.Object.InstanceFieldDataContainer.TryGetInstanceFieldData(LevelLoader::TRANSFORM_ENTRY, field)) {
        return;
    }
    TransformData transform;
    std::string error;
    if (!Utils::JsonParser::TryFromJson(field->fieldJsonValue, transform, error)) {
        context.Fail(LevelLoader::TRANSFORM_ENTRY, "not a transform: " + error);
    }
    levelObject.SetTransform(transform.position, transform.rotation, transform.scale, &root);
}

void ApplyAnimation(Engine::GameObject& instance, LevelDataMemberList& members, const LoadContext& context) {
    const InstanceFieldData* field = nullptr;
    if (!context.Object.InstanceFieldDataContainer.TryGetInstanceFieldData(LevelObjectAnimationPlayer::DATA_ID,
                                                                           field)) {
        return;
    }
    auto* player = instance.GetComponent<LevelObjectAnimationPlayer>();
    if (!player) {
        player = &instance.AddComponent<LevelObjectAnimationPlayer>();
    }
    ApplyMembers(*player, members, context);
    try {
        player->Init();
    } catch (const std::exception& error) {
        context.Fail(LevelObjectAnimationPlayer::DATA_ID, error.what());
    }
}

std::string Number(size_t count) {
    return std::to_string(count);
}

} // namespace

Engine::GameObject& LevelLoader::LoadLevel(PoolSystem::IPoolManager& poolManager, const LevelData& levelData,
                                           std::vector<IGridSlot*>& gridSlots, std::vector<ILane*>& lanes,
                                           std::vector<IBreakable*>& breakables, std::vector<IAreaBuff*>& areaBuffs,
                                           Game::Entities::EndStone*& endStone) {
    Engine::GameObject& root = GetWorld().CreateGameObject(levelData.id);
    _currentLevelObject = &root;
    gridSlots = {};
    lanes = {};
    breakables = {};
    areaBuffs = {};
    endStone = nullptr;

    // Raw pointers are safe for the length of the call: destroying is deferred to the end of the frame.
    std::vector<ILevelObject*> levelObjects;
    levelObjects.reserve(levelData.ObjectInstanceDataList.size());
    LevelDataMemberList members;

    for (const ObjectInstanceData& object : levelData.ObjectInstanceDataList) {
        PoolSystem::IPoolBase* pool = nullptr;
        if (!poolManager.TryGetPool(object.templateId, pool)) {
            continue;
        }
        Engine::Component* clone = pool->SpawnComponent();
        if (!clone) {
            throw LevelLoadError(std::string(CLONE_IS_NULL));
        }
        const LoadContext context{levelData, object};
        Engine::GameObject& instance = clone->GetGameObject();
        auto* levelObject = instance.GetComponent<ILevelObject>();
        if (!levelObject) {
            // The instance is handed out already; it goes back with the pools' RecycleAll.
            throw LevelLoadError(context.Where() + ": the template has no level-object component");
        }

        if (auto* slot = instance.GetComponent<IGridSlot>()) {
            slot->SetSlotId(Number(gridSlots.size()));
            gridSlots.push_back(slot);
        }
        if (auto* lane = instance.GetComponent<ILane>()) {
            lane->SetLaneId(Number(lanes.size()));
            lanes.push_back(lane);
            IGridSlot& laneSlot = lane->GetGridSlot();
            laneSlot.SetSlotId(Number(gridSlots.size()));
            gridSlots.push_back(&laneSlot);
        }
        if (auto* breakable = instance.GetComponent<IBreakable>()) {
            breakable->SetStoneId(Number(breakables.size()));
            breakables.push_back(breakable);
            if (Game::Entities::EndStone* end = breakable->AsEndStone()) {
                endStone = end;
            }
        }
        if (auto* buff = instance.GetComponent<IAreaBuff>()) {
            buff->SetID(Number(areaBuffs.size()));
            areaBuffs.push_back(buff);
        }

        levelObject->SetUniqueID(object.uniqueId);
        levelObjects.push_back(levelObject);

        ApplyTransform(*levelObject, root.GetTransform(), context);
        if (auto* declaring = dynamic_cast<ILevelDataMembers*>(clone)) {
            ApplyMembers(*declaring, members, context);
        }
        ApplyAnimation(instance, members, context);
    }

    for (ILevelObject* levelObject : levelObjects) {
        for (IHasTargetObject* holder :
             levelObject->This().GetGameObject().GetComponentsInChildren<IHasTargetObject>(/*includeInactive=*/true)) {
            const std::vector<std::string> ids = holder->TargetObjectIds();
            std::vector<ILevelObject*> targets;
            for (ILevelObject* candidate : levelObjects) {
                if (std::find(ids.begin(), ids.end(), candidate->Uid()) != ids.end()) {
                    targets.push_back(candidate);
                }
            }
            holder->SetTargetObjects(targets);
        }
    }

    for (ILevelObject* levelObject : levelObjects) {
        for (ILevelObjectObserver* observer :
             levelObject->This().GetGameObject().GetComponentsInChildren<ILevelObjectObserver>(
                 /*includeInactive=*/true)) {
            observer->OnObjectIsReady();
        }
    }
    return root;
}

} // namespace LevelSystem
