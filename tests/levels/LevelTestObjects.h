#pragma once

// Stand-ins for the gameplay templates a level names (slots, lanes with their own slot, stones, the end stone, area
// buffs), implementing the gameplay interfaces the loader sorts objects by, with the data members the level assets
// set. Used by the level tests and the level-load benchmark; no test framework here.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/di/AutoInjector.h"
#include "core/di/DependencyContainer.h"
#include "core/pool/IPoolManager.h"
#include "core/pool/PoolContainer.h"
#include "core/pool/PoolManager.h"
#include "core/pool/PoolTemplates.h"
#include "data/records/AreaBuffStateContainer.h"
#include "data/records/BreakableStateContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/Prefabs.h"
#include "game/buffs/EffectType.h"
#include "game/buffs/IAreaBuff.h"
#include "game/grid/IGridSlot.h"
#include "game/lanes/ILane.h"
#include "game/stones/BreakableTypes.h"
#include "game/stones/IBreakable.h"
#include "levels/data/LevelDataMembers.h"
#include "levels/objects/LevelObjectBehaviourBase.h"

namespace LevelSystem::Testing {

// Slot bookkeeping shared by the ordinary slot and a lane's own slot.
class SlotStandIn : public Game::Entities::IGridSlot {
public:
    bool isLocked = false;

    const std::string& SlotId() const override { return _slotId; }
    void SetSlotId(std::string id) override { _slotId = std::move(id); }
    Engine::Transform* PivotTransform() override { return nullptr; }
    bool IsAvailable() const override { return !isLocked; }
    bool IsEmpty() const override { return true; }
    Game::Entities::IGridItem* GridItem() const override { return nullptr; }
    void AddToSlot(Game::Entities::IGridItem&) override {}
    Game::Entities::IGridItem* GetFromSlot() override { return nullptr; }
    void ClearSlot() override {}

private:
    std::string _slotId;
};

class TestGridSlot final : public LevelObjectBehaviourBase<TestGridSlot>, public SlotStandIn {
public:
    TestGridSlot() : LevelObjectBehaviourBase("grid_slot") {}

    Engine::Transform& Transform() override { return GetTransform(); }
    bool IsLaneGrid() const override { return false; }
    void DeclareLevelData(LevelDataMemberList& members) override {
        LevelObjectBehaviourBase::DeclareLevelData(members);
        members.Add("isLocked", &isLocked);
    }
};

// A lane's own slot: a part of the lane's template, not a pooled object of its own.
class LaneSlot final : public Engine::Component, public SlotStandIn {
public:
    Engine::Transform& Transform() override { return GetTransform(); }
    bool IsLaneGrid() const override { return true; }
};

class TestLane final : public LevelObjectBehaviourBase<TestLane>, public Game::Entities::ILane {
public:
    explicit TestLane(LaneSlot& slot) : LevelObjectBehaviourBase("lane"), _slot(&slot) {}

    Engine::Transform& Transform() override { return GetTransform(); }
    const std::string& LaneId() const override { return _laneId; }
    void SetLaneId(std::string id) override { _laneId = std::move(id); }
    Game::Entities::IGridSlot& GetGridSlot() override { return *_slot; }
    bool IsPaused() const override { return _paused; }
    void SetPaused(bool paused) override { _paused = paused; }

private:
    LaneSlot* _slot; // a child of the lane's object, so it lives as long as the lane
    std::string _laneId;
    bool _paused = false;
};

template <typename T>
class StoneStandIn : public LevelObjectBehaviourBase<T>, public Game::Entities::IBreakable {
public:
    Game::Entities::BreakableTypes breakableType = Game::Entities::BreakableTypes::level1;
    bool HasHardCurrency = false;

    Engine::Transform& Transform() override { return this->GetTransform(); }
    const Game::Scripts::Core::Models::BreakableInfo& BreakableInfo() const override { return _info; }
    const std::string& StoneId() const override { return _info.stoneId; }
    void SetStoneId(std::string id) override { _info.stoneId = std::move(id); }
    void CreateStoneStats() override {}
    void SetStoneStats(const Game::Scripts::Core::Models::BreakableInfo& info) override { _info = info; }
    void DeclareLevelData(LevelDataMemberList& members) override {
        LevelObjectBehaviourBase<T>::DeclareLevelData(members);
        members.Add("breakableType", &breakableType);
        members.Add("HasHardCurrency", &HasHardCurrency);
    }

protected:
    explicit StoneStandIn(std::string templateId) : LevelObjectBehaviourBase<T>(std::move(templateId)) {}

private:
    Game::Scripts::Core::Models::BreakableInfo _info;
};

class TestStone final : public StoneStandIn<TestStone> {
public:
    TestStone() : StoneStandIn("stone") {}
};

class TestEndStone final : public StoneStandIn<TestEndStone> {
public:
    TestEndStone() : StoneStandIn("end_stone") {}

    int32_t EndStoneHealth = 0;

    // The real end stone is the stones' own class; the stand-in hands out its address under that type, which the
    // loader only passes on and the tests only compare (see EndStoneOf).
    Game::Entities::EndStone* AsEndStone() override { return reinterpret_cast<Game::Entities::EndStone*>(this); }
    void DeclareLevelData(LevelDataMemberList& members) override {
        StoneStandIn::DeclareLevelData(members);
        members.Add("EndStoneHealth", &EndStoneHealth);
    }
};

inline TestEndStone* EndStoneOf(Game::Entities::EndStone* endStone) {
    return reinterpret_cast<TestEndStone*>(endStone);
}

class TestBuff final : public LevelObjectBehaviourBase<TestBuff>, public Game::Entities::IAreaBuff {
public:
    TestBuff() : LevelObjectBehaviourBase("buff") {}

    Game::Entities::EffectType typeData = Game::Entities::EffectType::MovementSpeed;
    float increaseAmountData = 0;

    const std::string& ID() const override { return _info.areaBuffID; }
    void SetID(std::string id) override { _info.areaBuffID = std::move(id); }
    const Game::Scripts::Core::Models::AreaBuffInfo& AreaBuffInfo() const override { return _info; }
    void CreateAreaBuffStats() override {}
    void SetAreaBuffStats(const Game::Scripts::Core::Models::AreaBuffInfo& info) override { _info = info; }
    void DeclareLevelData(LevelDataMemberList& members) override {
        LevelObjectBehaviourBase::DeclareLevelData(members);
        members.Add("typeData", &typeData);
        members.Add("increaseAmountData", &increaseAmountData);
    }

private:
    Game::Scripts::Core::Models::AreaBuffInfo _info;
};

// Registers a pooled prefab of T (with the AutoInjector every pooled object carries) and T as its pool's item type.
template <typename T, typename... Args>
void RegisterStandIn(const std::string& prefab, Args... args) {
    Engine::Prefabs::Register(prefab, [=](Engine::GameObject& root) {
        root.AddComponent<DependencyInjection::AutoInjector>();
        root.AddComponent<T>(args...);
    });
    PoolSystem::PoolTemplates::Register<T>(prefab);
}

// The stand-ins of the gameplay templates, registered as prefabs, and the pool container naming them.
inline PoolSystem::PoolContainer RegisterGameplayStandIns() {
    RegisterStandIn<TestGridSlot>("LevelTests.GridSlot");
    Engine::Prefabs::Register("LevelTests.Lane", [](Engine::GameObject& root) {
        root.AddComponent<DependencyInjection::AutoInjector>();
        Engine::GameObject& slot = root.GetWorld().CreateGameObject("Slot", &root.GetTransform());
        root.AddComponent<TestLane>(slot.AddComponent<LaneSlot>());
    });
    PoolSystem::PoolTemplates::Register<TestLane>("LevelTests.Lane");
    RegisterStandIn<TestStone>("LevelTests.Stone");
    RegisterStandIn<TestEndStone>("LevelTests.EndStone");
    RegisterStandIn<TestBuff>("LevelTests.Buff");
    return PoolSystem::PoolContainer{{{"grid_slot", "LevelTests.GridSlot"},
                                      {"lane", "LevelTests.Lane"},
                                      {"stone", "LevelTests.Stone"},
                                      {"end_stone", "LevelTests.EndStone"},
                                      {"buff", "LevelTests.Buff"}}};
}

// A pool manager as the game scene's installer makes it: built inactive, registered as IPoolManager (pooled objects
// find their pool through it), then activated, which builds the pools.
inline PoolSystem::PoolManager& MakePoolManager(Engine::World& world,
                                                std::vector<PoolSystem::PoolContainer> containers) {
    Engine::GameObject& object = world.CreateGameObject("PoolManager", nullptr, false);
    PoolSystem::PoolManager& manager = object.AddComponent<PoolSystem::PoolManager>(std::move(containers));
    DependencyInjection::DependencyContainer::Instance().Register<PoolSystem::IPoolManager>(manager);
    object.SetActive(true);
    return manager;
}

} // namespace LevelSystem::Testing
