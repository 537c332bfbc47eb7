#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "core/pool/Pool.h"
#include "core/pool/PoolContainer.h"
#include "core/pool/PoolManager.h"
#include "data/records/BreakableStateContainer.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/InMemoryPreferences.h"
#include "game/stones/EndStone.h"
#include "game/stones/Stone.h"
#include "game/stones/StonePrefabs.h"
#include "game/tables/BreakableStatContainer.h"

namespace Game::Testing {

// Stone kinds level1 … level6 and the end stone's row; health, value and default health as the shipped table does.
inline std::vector<Game::Models::BreakableStats> TestBreakableRows() {
    return {{0, 10, 1, 10},    {1, 25, 3, 25},     {2, 60, 8, 60},   {3, 140, 20, 140},
            {4, 320, 50, 320}, {5, 720, 125, 720}, {10, 100, 5, 100}};
}

// A world with the log captured, an event bus, the stone table and a pool manager with the pools of stones (and of
// whatever else extraPools names), all registered in an emptied dependency container; a main camera behind the grid;
// an empty store of its own as the current preferences.
class MiningTest : public ::testing::Test {
protected:
    explicit MiningTest(std::vector<PoolSystem::PoolData> extraPools = {}) : Table(TestBreakableRows()) {
        Engine::Preferences::SetCurrent(&Store);
        Container().Clear();
        Game::Entities::StonePrefabs::Register();
        Container().Register(Bus);
        Container().Register(Table);

        std::vector<PoolSystem::PoolData> pools = {{"stone", Game::Entities::StonePrefabs::STONE_PREFAB},
                                                   {"end_stone", Game::Entities::StonePrefabs::END_STONE_PREFAB}};
        pools.insert(pools.end(), extraPools.begin(), extraPools.end());
        Engine::GameObject& managerObject = World.CreateGameObject("PoolManager", nullptr, false);
        Manager = &managerObject.AddComponent<PoolSystem::PoolManager>(
            std::vector<PoolSystem::PoolContainer>{PoolSystem::PoolContainer{pools}});
        Container().Register<PoolSystem::IPoolManager>(*Manager);
        managerObject.SetActive(true);

        Engine::GameObject& cameraObject = World.CreateGameObject("Main Camera");
        cameraObject.SetTag(Engine::Camera::MAIN_CAMERA_TAG);
        cameraObject.AddComponent<Engine::Camera>();
        cameraObject.GetTransform().SetPosition({0, 8, -16});
        cameraObject.GetTransform().SetEulerAngles({20, 0, 0});
        MainCamera = cameraObject.GetComponent<Engine::Camera>();
    }
    ~MiningTest() override {
        Container().Clear();
        Engine::Preferences::SetCurrent(nullptr);
    }

    static DependencyInjection::DependencyContainer& Container() {
        return DependencyInjection::DependencyContainer::Instance();
    }

    // A stone from its pool with its level data, placed, not yet given stats.
    Game::Entities::Stone& SpawnStone(const std::string& id, Game::Entities::BreakableTypes type,
                                      Engine::Vector3 position, bool hasHardCurrency = false) {
        auto* stone = Manager->GetPool<Game::Entities::Stone>("stone")->Spawn(position, {});
        stone->SetStoneId(id);
        stone->breakableType = type;
        stone->SetHasHardCurrency(hasHardCurrency);
        return *stone;
    }
    Game::Entities::EndStone& SpawnEndStone(const std::string& id, int32_t health, Engine::Vector3 position) {
        auto* endStone = Manager->GetPool<Game::Entities::EndStone>("end_stone")->Spawn(position, {});
        endStone->SetStoneId(id);
        endStone->breakableType = Game::Entities::BreakableTypes::end;
        endStone->EndStoneHealth = health;
        return *endStone;
    }
    template <typename T>
    PoolSystem::Pool<T>& PoolOf(const std::string& id) {
        return *dynamic_cast<PoolSystem::Pool<T>*>(Manager->GetPool<T>(id));
    }

    // Writes "<Event>[ <detail>]" for each of the given events as it is fired.
    template <typename E, typename Describe>
    void Record(Describe describe) {
        Bus.Subscribe<E>(EventSystem::TypedHandler<E>([this, describe](const E& e) { Fired.push_back(describe(e)); }));
    }
    void RecordStoneEvents() {
        using namespace EventSystem::Events;
        Record<OnStoneDestruction>([](const OnStoneDestruction& e) { return "OnStoneDestruction " + e.ID; });
        Record<OnSaveLevelState>([](const OnSaveLevelState&) { return std::string("OnSaveLevelState"); });
        Record<OnLevelCompleted>([](const OnLevelCompleted&) { return std::string("OnLevelCompleted"); });
        Record<OnMoveRewardsDiamond>([](const OnMoveRewardsDiamond& e) {
            return "OnMoveRewardsDiamond " + std::to_string(e.RewardAmount) + " " +
                   std::to_string(e.SpawnDiamondParticleCount);
        });
    }

    // Whether exactly one error was logged, naming the key and saying what was expected.
    ::testing::AssertionResult ReportedOnce(std::string_view key, std::string_view expected) const {
        const std::vector<std::string> errors = Log.Messages(Engine::LogLevel::Error);
        if (errors.size() != 1) {
            return ::testing::AssertionFailure() << errors.size() << " error lines";
        }
        if (errors[0].find("\"" + std::string(key) + "\"") == std::string::npos ||
            errors[0].find(expected) == std::string::npos) {
            return ::testing::AssertionFailure() << "logged: " << errors[0];
        }
        return ::testing::AssertionSuccess();
    }

    // The log and the services outlive the world, whose objects may still call them while they are destroyed.
    Engine::CapturingLogSink Log;
    Engine::InMemoryPreferences Store;
    EventSystem::EventBus Bus;
    Game::Models::BreakableStatContainer Table;
    Engine::World World;
    PoolSystem::PoolManager* Manager = nullptr;
    Engine::Camera* MainCamera = nullptr;
    std::vector<std::string> Fired;
};

} // namespace Game::Testing
