#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "core/pool/PoolManager.h"
#include "data/PrefsManager.h"
#include "data/player/PlayerData.h"
#include "data/records/UpgradeStateContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/InMemoryPreferences.h"
#include "game/characters/CharacterPrefabs.h"
#include "game/characters/CharacterSpawner.h"
#include "game/characters/MinerCharacter.h"
#include "game/grid/GridController.h"
#include "game/grid/GridPrefabs.h"
#include "game/grid/GridSlot.h"
#include "game/lanes/IMiner.h"
#include "game/tables/CharacterStatContainer.h"

namespace Game::Testing {

// A miner that only remembers how it was called back: true for fast.
struct FakeMiner final : Entities::IMiner {
    std::vector<bool> Returns;
    void ReturnBase(bool isFast) override { Returns.push_back(isFast); }
};

// Counts the records of one event type on a bus, typed.
template <typename E>
struct EventCounter {
    int Count = 0;
    void On(const E&) { ++Count; }
};

// Five levels of stats: speeds 2.0 / 1.0 growing by 0.15 / 0.08, damage and capacity growing.
inline std::vector<Models::CharacterStats> TestStatRows() {
    return {
        {2.0f, 1.0f, 1, 5}, {2.15f, 1.08f, 2, 11}, {2.3f, 1.16f, 3, 18}, {2.45f, 1.24f, 6, 39}, {2.6f, 1.32f, 10, 70}};
}

// Where a slot of a test grid stands and what it is.
struct SlotSpec {
    Engine::Vector3 Position;
    bool Locked = false;
    bool Lane = false;
};

// The gameplay services a level needs, over a fresh world: an in-memory store with the game's player data, the event
// bus, the character table, the pools "character_miner" and "grid_slot" built from the real templates, the grid
// controller and an initialised character spawner, all registered as the game scene registers them.
class GameplayTest : public ::testing::Test {
protected:
    GameplayTest() {
        Engine::Preferences::SetCurrent(&Store);
        PlayerDataSystem::PrefsManager::ClearRegistry();
        PlayerData.Init();
        auto& container = DependencyInjection::DependencyContainer::Instance();
        container.Clear();
        Entities::GridPrefabs::Register();
        Entities::CharacterPrefabs::Register();
        container.Register<EventSystem::EventBus>(Bus);
        container.Register<Game::Scripts::Core::Interfaces::IPlayerData>(PlayerData);
        container.Register<Models::CharacterStatContainer>(Stats);

        Engine::GameObject& pools = World.CreateGameObject("PoolManager", nullptr, false);
        Pools = &pools.AddComponent<PoolSystem::PoolManager>(std::vector<PoolSystem::PoolContainer>{
            {{{"character_miner", "CharacterMiner"}, {"grid_slot", "GridSlot"}}}});
        container.Register<PoolSystem::IPoolManager>(*Pools);
        pools.SetActive(true);
        Spawner.emplace(&Stats, &Grid, &Bus, Pools);
        Spawner->Initialize();
    }
    ~GameplayTest() override {
        Spawner.reset();
        DependencyInjection::DependencyContainer::Instance().Clear();
        PlayerDataSystem::PrefsManager::ClearRegistry();
        Engine::Preferences::SetCurrent(nullptr);
    }

    // Slots from the pool, ids "0", "1", ... in order, handed to the grid with no saved state unless one is given.
    std::vector<Entities::GridSlot*> MakeGrid(const std::vector<SlotSpec>& specs,
                                              const std::optional<Scripts::Core::Models::GridState>& saved = {}) {
        std::vector<Entities::GridSlot*> slots;
        auto* pool = Pools->GetPool<Entities::GridSlot>("grid_slot");
        for (const SlotSpec& spec : specs) {
            Entities::GridSlot* slot = pool->Spawn(spec.Position, Engine::Quaternion::Identity());
            slot->SetSlotId(std::to_string(slots.size()));
            slot->SetLocked(spec.Locked);
            slot->SetLaneGrid(spec.Lane);
            slots.push_back(slot);
        }
        Grid.Initialize(Bus, saved, {slots.begin(), slots.end()});
        return slots;
    }

    // The character standing on slot, as the concrete character.
    static Entities::MinerCharacter* On(const Entities::GridSlot* slot) {
        return dynamic_cast<Entities::MinerCharacter*>(slot->GridItem());
    }

    void SetUpgradeLevels(int32_t movement, int32_t digging, int32_t income) {
        Scripts::Core::Models::UpgradeStateContainer upgrades;
        upgrades.UpgradeStateDictionary.Add("1", {"1", movement});
        upgrades.UpgradeStateDictionary.Add("2", {"2", digging});
        upgrades.UpgradeStateDictionary.Add("3", {"3", income});
        PlayerData.SetUpgradeStateContainer(upgrades);
    }

    Engine::CapturingLogSink Log;
    Engine::InMemoryPreferences Store;
    Scripts::Core::Models::PlayerData PlayerData;
    EventSystem::EventBus Bus;
    Models::CharacterStatContainer Stats{TestStatRows()};
    Controllers::GridController Grid;
    Engine::World World;
    PoolSystem::PoolManager* Pools = nullptr;
    std::optional<Controllers::CharacterSpawner> Spawner;
};

} // namespace Game::Testing
