/*
 * Turns a level asset into live objects under a new root, and throws LevelLoadError as soon as the
 * asset breaks a rule. LoadLevel first matches every listed object to a pool, then spawns the
 * objects in list order and applies each one's JSON entries: transform, data members, animation.
 * After that, CheckPlayable judges the level as a whole, target references are connected, and
 * observers are told their object is ready. Those passes depend on each other's results, so their
 * order matters. One scratch member list is shared by all objects and describes the component it
 * was last filled for.
 */
#include "levels/LevelLoader.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/pool/IPoolBase.h"
#include "core/pool/IPoolManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/buffs/EffectType.h"
#include "game/buffs/IAreaBuff.h"
#include "game/grid/IGridSlot.h"
#include "game/lanes/ILane.h"
#include "game/stones/BreakableTypes.h"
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

using Game::Entities::BreakableTypes;
using Game::Entities::EffectType;
using Game::Entities::IAreaBuff;
using Game::Entities::IBreakable;
using Game::Entities::IGridSlot;
using Game::Entities::ILane;

// The object being loaded, for error texts: Level '3', object 8a2a...dc (template 'grid_slot'), entry 'isLocked': ...
struct LoadContext {
    // References, not copies: a context is built for one object and must not outlive the level
    // data it points into.
    const LevelData& Level;
    const ObjectInstanceData& Object;

    std::string Where() const {
        return "Level '" + Level.id + "', object " + Object.uniqueId + " (template '" + Object.templateId + "')";
    }
    // Throws on every call, so callers need no return after it and may use what they checked as
    // valid from there on.
    [[noreturn]] void Fail(std::string_view entry, const std::string& reason) const {
        throw LevelLoadError(Where() + ", entry '" + std::string(entry) + "': " + reason);
    }
};

// Prints whole numbers without trailing zeros, so 7.0 reads "7" in an error text where
// std::to_string would give "7.000000".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The values a data member of one kind of object may hold: Min to Max, both included.
struct MemberRange {
    // Has to equal the name the component declares; CheckRanges passes over a name it can't find
    // without reporting it.
    std::string_view Entry;
    double Min;
    double Max;
    // Completes the sentence "<value> is not ...", so it is worded as a noun phrase.
    const char* Meaning;
};

// Enumerators become doubles so that one table type can hold kinds and percentages alike.
constexpr double Value(BreakableTypes kind) {
    return static_cast<double>(kind);
}
constexpr double Value(EffectType type) {
    return static_cast<double>(type);
}

// Leaves out the end kind: an ordinary stone carrying 6 is refused.
constexpr MemberRange STONE_RANGES[] = {
    {"breakableType", Value(BreakableTypes::level1), Value(BreakableTypes::level6),
     "a stone kind (0 to 5, level1 to level6)"},
};
// Min equals Max, so a single value passes. LoadLevel uses this table instead of STONE_RANGES once
// a breakable proves to be an end stone.
constexpr MemberRange END_STONE_RANGES[] = {
    {"breakableType", Value(BreakableTypes::end), Value(BreakableTypes::end), "the end stone's kind (6, end)"},
};
constexpr MemberRange AREA_BUFF_RANGES[] = {
    {"typeData", Value(EffectType::MovementSpeed), Value(EffectType::Income), "an effect type (0 to 2)"},
    {"increaseAmountData", 0, LevelLoader::MAX_AREA_BUFF_PERCENT, "a bonus in percent (0 to 1000)"},
};

// The place of an object in its level's list, for the checks made before any object is taken from its pool.
std::string ListPlace(const LevelData& level, size_t index) {
    return "Level '" + level.id + "', ObjectInstanceDataList[" + std::to_string(index) + "]";
}

// Every object names a template that has a pool and has a unique id of its own. Checked before the first object is
// taken from its pool, so a level refused here makes nothing. The pools, in list order.
std::vector<PoolSystem::IPoolBase*> FindPools(const PoolSystem::IPoolManager& poolManager, const LevelData& level) {
    // Entry i belongs to object i of the level's list; LoadLevel indexes it that way, so no object
    // may be skipped here. Objects sharing a template get the same pool repeated.
    std::vector<PoolSystem::IPoolBase*> pools;
    pools.reserve(level.ObjectInstanceDataList.size());
    // The keys are views into the level's own strings, which must stay unchanged while the map is
    // in use.
    std::unordered_map<std::string_view, size_t> places;
    places.reserve(level.ObjectInstanceDataList.size());
    for (size_t i = 0; i < level.ObjectInstanceDataList.size(); ++i) {
        const ObjectInstanceData& object = level.ObjectInstanceDataList[i];
        if (object.templateId.empty()) {
            throw LevelLoadError(ListPlace(level, i) + " (unique id '" + object.uniqueId +
                                 "'): templateId is missing or empty");
        }
        if (object.uniqueId.empty()) {
            throw LevelLoadError(ListPlace(level, i) + " (template '" + object.templateId +
                                 "'): uniqueId is missing or empty");
        }
        // On a duplicate, emplace keeps the earlier entry, so place->second is where the id was
        // first used. With the same id at 2 and 5, the error is raised for 5 and names 2.
        if (const auto [place, added] = places.emplace(object.uniqueId, i); !added) {
            throw LevelLoadError(ListPlace(level, i) + " (template '" + object.templateId + "'): uniqueId '" +
                                 object.uniqueId + "' is the id of ObjectInstanceDataList[" +
                                 std::to_string(place->second) + "] already");
        }
        PoolSystem::IPoolBase* pool = nullptr;
        if (!poolManager.TryGetPool(object.templateId, pool)) {
            throw LevelLoadError(ListPlace(level, i) + " (unique id '" + object.uniqueId + "'): templateId '" +
                                 object.templateId + "' names no pool");
        }
        pools.push_back(pool);
    }
    return pools;
}

// Every declared member that has an entry takes the entry's JSON; members is scratch storage, reused.
void ApplyMembers(ILevelDataMembers& component, LevelDataMemberList& members, const LoadContext& context) {
    // Afterwards the list describes this component alone, which is what CheckRanges relies on when
    // it is called next with the same list.
    members.Clear();
    component.DeclareLevelData(members);
    const InstanceFieldDataContainer& fields = context.Object.InstanceFieldDataContainer;
    for (const LevelDataMemberList::Member& member : members.Members()) {
        const InstanceFieldData* field = nullptr;
        // A missing entry is no error: the member keeps the value it had before the load.
        if (!fields.TryGetInstanceFieldData(member.Name, field)) {
            continue;
        }
        std::string error;
        if (!member.Read(field->fieldJsonValue, error)) {
            context.Fail(member.Name, "the value does not fit the member: " + error);
        }
    }
}

// The values a member holds once the entries are applied (so a value a pooled object kept from its last level is
// checked too); members without a number, or not declared by the component, are not checked.
void CheckRanges(const LevelDataMemberList& members, std::span<const MemberRange> ranges, const LoadContext& context) {
    // An empty span, as passed for objects that are neither stones nor area buffs, checks nothing.
    for (const MemberRange& range : ranges) {
        const LevelDataMemberList::Member* member = members.Find(range.Entry);
        if (!member || !member->Number) {
            continue;
        }
        const std::optional<double> value = member->Number();
        // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
        // refused too. An ordinary stone with 7 fails 7 <= 5 and reports "7 is not a stone kind (0
        // to 5, level1 to level6)".
        if (value && !(*value >= range.Min && *value <= range.Max)) {
            context.Fail(range.Entry, Number(*value) + " is not " + range.Meaning);
        }
    }
}

// Without a transform entry it returns before SetTransform, so the object is not handed the level
// root here.
void ApplyTransform(ILevelObject& levelObject, Engine::Transform& root, const LoadContext& context) {
    const InstanceFieldData* field = nullptr;
    if (!context.Object.InstanceFieldDataContainer.TryGetInstanceFieldData(LevelLoader::TRANSFORM_ENTRY, field)) {
        return;
    }
    // Parsed into a local and examined by FindFault first; the object is touched only when both
    // steps succeed.
    TransformData transform;
    std::string error;
    if (!Utils::JsonParser::TryFromJson(field->fieldJsonValue, transform, error)) {
        context.Fail(LevelLoader::TRANSFORM_ENTRY, "not a transform: " + error);
    }
    if (const std::optional<std::string> fault = transform.FindFault()) {
        context.Fail(LevelLoader::TRANSFORM_ENTRY, *fault);
    }
    levelObject.SetTransform(transform.position, transform.rotation, transform.scale, &root);
}

// The presence of the entry decides whether the object is animated. An existing player is reused,
// so an instance never gets a second one from here.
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
    // The members must hold their values before Init runs. This call also overwrites the shared
    // list, so the object's own range check has to be finished by now.
    ApplyMembers(*player, members, context);
    // Rethrown as a LevelLoadError, which adds the level and object that Init's own message may
    // not name.
    try {
        player->Init();
    } catch (const std::exception& error) {
        context.Fail(LevelObjectAnimationPlayer::DATA_ID, error.what());
    }
}

// Called with a list's size just before the push, so an id equals the object's 0-based position in
// that list.
std::string Id(size_t count) {
    return std::to_string(count);
}

// What the gameplay needs of every level: somewhere to buy characters, a lane to send them down and a stone that
// ends it.
void CheckPlayable(const LevelData& level, const std::vector<IGridSlot*>& gridSlots, const std::vector<ILane*>& lanes,
                   const Game::Entities::EndStone* endStone) {
    const std::string where = "Level '" + level.id + "': ";
    if (!endStone) {
        throw LevelLoadError(where + "the level has no end stone");
    }
    if (lanes.empty()) {
        throw LevelLoadError(where + "the level has no lane");
    }
    // A non-empty list is not enough, because the lanes' own slots are in it as well: two lanes
    // and nothing else give two slots, and the level is refused.
    if (std::none_of(gridSlots.begin(), gridSlots.end(), [](const IGridSlot* slot) { return !slot->IsLaneGrid(); })) {
        throw LevelLoadError(where + "the level has no grid slot besides the lanes' own");
    }
}

} // namespace

Engine::GameObject& LevelLoader::LoadLevel(PoolSystem::IPoolManager& poolManager, const LevelData& levelData,
                                           std::vector<IGridSlot*>& gridSlots, std::vector<ILane*>& lanes,
                                           std::vector<IBreakable*>& breakables, std::vector<IAreaBuff*>& areaBuffs,
                                           Game::Entities::EndStone*& endStone) {
    Engine::GameObject& root = GetWorld().CreateGameObject(levelData.id);
    // Stored before anything below can throw, so the root of a refused level can still be reached
    // through this member.
    _currentLevelObject = &root;
    // Cleared up front, so the caller's results from the previous level are gone even when this
    // load fails. After a throw they may be partly filled.
    gridSlots = {};
    lanes = {};
    breakables = {};
    areaBuffs = {};
    endStone = nullptr;

    // Raw pointers are safe for the length of the call: destroying is deferred to the end of the frame.
    const std::vector<PoolSystem::IPoolBase*> pools = FindPools(poolManager, levelData);
    std::vector<ILevelObject*> levelObjects;
    levelObjects.reserve(levelData.ObjectInstanceDataList.size());
    LevelDataMemberList members;
    // Remembered only so that the warning about a second end stone can name both objects.
    const ObjectInstanceData* endStoneObject = nullptr;

    for (size_t i = 0; i < levelData.ObjectInstanceDataList.size(); ++i) {
        const ObjectInstanceData& object = levelData.ObjectInstanceDataList[i];
        Engine::Component* clone = pools[i]->SpawnComponent();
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

        // The role checks are independent of each other, not alternatives: one instance can enter
        // several lists.
        if (auto* slot = instance.GetComponent<IGridSlot>()) {
            slot->SetSlotId(Id(gridSlots.size()));
            gridSlots.push_back(slot);
        }
        if (auto* lane = instance.GetComponent<ILane>()) {
            lane->SetLaneId(Id(lanes.size()));
            lanes.push_back(lane);
            // A lane brings a slot of its own, numbered in the same sequence as the free ones. A
            // slot, a lane and another slot in the list give slot ids "0", "1" (the lane's) and
            // "2", while the lane itself is "0".
            IGridSlot& laneSlot = lane->GetGridSlot();
            laneSlot.SetSlotId(Id(gridSlots.size()));
            gridSlots.push_back(&laneSlot);
        }
        std::span<const MemberRange> ranges;
        if (auto* breakable = instance.GetComponent<IBreakable>()) {
            breakable->SetStoneId(Id(breakables.size()));
            breakables.push_back(breakable);
            ranges = STONE_RANGES;
            // An end stone stays in breakables with a stone id like the others; only its allowed
            // kind differs.
            if (Game::Entities::EndStone* end = breakable->AsEndStone()) {
                if (endStoneObject) {
                    Engine::Log::Warning("Level '" + levelData.id + "' has more than one end stone: the later object " +
                                         object.uniqueId + " replaces object " + endStoneObject->uniqueId);
                }
                endStone = end;
                endStoneObject = &object;
                ranges = END_STONE_RANGES;
            }
        }
        if (auto* buff = instance.GetComponent<IAreaBuff>()) {
            buff->SetID(Id(areaBuffs.size()));
            areaBuffs.push_back(buff);
            ranges = AREA_BUFF_RANGES;
        }

        // Target references are resolved by unique id further down, so every object needs its id
        // before that pass.
        levelObject->SetUniqueID(object.uniqueId);
        levelObjects.push_back(levelObject);

        ApplyTransform(*levelObject, root.GetTransform(), context);
        // Only the spawned component itself is asked for data members, not others on the same
        // object.
        if (auto* declaring = dynamic_cast<ILevelDataMembers*>(clone)) {
            ApplyMembers(*declaring, members, context);
            CheckRanges(members, ranges, context);
        }
        ApplyAnimation(instance, members, context);
    }
    CheckPlayable(levelData, gridSlots, lanes, endStone);

    // A separate pass, since a holder may refer to an object listed after it, which does not exist
    // yet while the holder is being loaded.
    for (ILevelObject* levelObject : levelObjects) {
        for (IHasTargetObject* holder :
             levelObject->This().GetGameObject().GetComponentsInChildren<IHasTargetObject>(/*includeInactive=*/true)) {
            const std::vector<std::string> ids = holder->TargetObjectIds();
            // Collected in level-list order, not in the order of the ids: ids {b, a} with a listed
            // first give {a, b}. An id that matches no object is left out without an error.
            std::vector<ILevelObject*> targets;
            for (ILevelObject* candidate : levelObjects) {
                if (std::find(ids.begin(), ids.end(), candidate->Uid()) != ids.end()) {
                    targets.push_back(candidate);
                }
            }
            holder->SetTargetObjects(targets);
        }
    }

    // Comes last so that an observer already finds every object of the level loaded and all
    // targets set, whatever its own place in the list.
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
