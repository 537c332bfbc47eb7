/*
 * Fixtures and fakes for testing lanes and miners with or without the real character code.
 * LaneTest puts a FakeCharacter on a FakeSlot of one pooled lane; launch events travel over Bus to
 * the miner spawner, and the fake records what the miner reports back, so tests read plain
 * counters. RealCharacterTest uses the lanes' own slots and characters from the character spawner,
 * with player data backed by an in-memory store. Both build their pools through LanePools, which
 * registers the lane prefabs first.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../stones/StoneTestSupport.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "engine/core/Component.h"
#include "game/characters/ICharacter.h"
#include "game/grid/IGridItem.h"
#include "game/grid/IGridSlot.h"
#include "game/lanes/BasicMiner.h"
#include "game/lanes/IMiner.h"
#include "game/lanes/Lane.h"
#include "game/lanes/LanePrefabs.h"
#include "game/lanes/MinerSpawner.h"
#include "game/tables/CharacterStats.h"

namespace Game::Testing {

// A character as the lanes and miners see it: fixed stats, the miner bookkeeping, and coin credited as a character
// credits it (income percentage added, fraction dropped; nothing once the level is completed).
class FakeCharacter final : public Engine::Component, public Entities::ICharacter, public Entities::IGridItem {
public:
    // In order: movement speed, digging speed, damage, capacity. With damage 3 and capacity 10 a
    // bag takes four hits, as three hold 9.
    Game::Models::CharacterStats Stats{2, 1, 3, 10};
    float IncomePercent = 0;
    int64_t Coin = 0;
    int HardCurrencyEarned = 0;
    bool LevelCompleted = false;
    Entities::IMiner* Miner = nullptr; // the miner it has out

    float MovementSpeed() const override { return Stats.MovementSpeed; }
    float DiggingSpeed() const override { return Stats.DiggingSpeed; }
    float Damage() const override { return Stats.Damage; }
    int32_t Capacity() const override { return Stats.Capacity; }
    const Game::Models::CharacterStats& CharacterStats() const override { return Stats; }
    void SetCharacterStats(const Game::Models::CharacterStats& stats) override { Stats = stats; }
    const Game::Models::CharacterStats& GetCharacterStats() const override { return Stats; }
    bool IsSpawnedMiner() const override { return _isSpawnedMiner; }
    Entities::IMiner* SpawnedMiner() const override { return Miner; }
    // Sets the flag alone; the miner itself arrives through AttendMinerSpawned. Until then
    // SpawnedMiner is null although IsSpawnedMiner is true, which is why OnClear tests both.
    void OnMinerSpawned() override { _isSpawnedMiner = true; }
    void OnMinerReturned() override {
        Miner = nullptr;
        _isSpawnedMiner = false;
        ++Returns;
    }
    void RecycleTemp() override {}
    void AttendMinerSpawned(Entities::IMiner& miner) override { Miner = &miner; }
    void EarnMoney(float value) override {
        // Recorded before the level check, so a payout made after completion still shows in Earned
        // while Coin stays put.
        Earned.push_back(value);
        if (!LevelCompleted) {
            // The cast drops the fraction: at 50 percent a value of 15 gives 7.5 + 15 = 22.5 and
            // credits 22.
            Coin += static_cast<int32_t>(IncomePercent * value * 0.01f + value);
        }
    }
    void EarnHardCurrency() override { ++HardCurrencyEarned; }
    void ReturnSpawnedMinerImmediate() override {
        if (_isSpawnedMiner) {
            OnClear();
        }
    }
    int32_t Level() const override { return _level; }

    Engine::Transform& Transform() override { return GetTransform(); }
    Entities::IGridSlot* GridSlot() const override { return _slot; }
    void SetGridSlot(Entities::IGridSlot* slot) override { _slot = slot; }
    Game::Scripts::Core::Models::GridInfo GridInfo() const override { return {0, _level}; }
    void ResetPosition() override {}
    void LevelUp() override { ++_level; }
    bool IsMergeableWith(const Entities::IGridItem&) const override { return false; }
    void SetLevel(int32_t level) override { _level = level; }
    // Counts the call even with no miner out. A miner that is out is called back fast; it stays in
    // Miner until OnMinerReturned, so tests can still reach it on its way home.
    void OnClear() override {
        ++Clears;
        if (_isSpawnedMiner && Miner) {
            Miner->ReturnBase(true);
        }
    }

    std::vector<float> Earned; // every EarnMoney value, in order
    int Returns = 0;
    int Clears = 0;

private:
    bool _isSpawnedMiner = false;
    int32_t _level = 1;
    Entities::IGridSlot* _slot = nullptr;
};

// A lane's own slot: holds one item; clearing tells the item, as slots do.
class FakeSlot final : public Engine::Component, public Entities::IGridSlot {
public:
    Engine::Transform& Transform() override { return GetTransform(); }
    Engine::Transform* PivotTransform() override { return nullptr; }
    const std::string& SlotId() const override { return _id; }
    void SetSlotId(std::string id) override { _id = std::move(id); }
    bool IsAvailable() const override { return true; }
    bool IsEmpty() const override { return _item == nullptr; }
    Entities::IGridItem* GridItem() const override { return _item; }
    // Replaces the held item without telling it, so a slot that is in use should be emptied first.
    void AddToSlot(Entities::IGridItem& item) override {
        item.SetGridSlot(this);
        _item = &item;
    }
    // Takes the item off quietly: its slot pointer is reset but OnClear is not called, so a miner
    // already out is not called back.
    Entities::IGridItem* GetFromSlot() override {
        Entities::IGridItem* item = _item;
        _item = nullptr;
        if (item) {
            item->SetGridSlot(nullptr);
        }
        return item;
    }
    void ClearSlot() override {
        if (_item) {
            _item->OnClear();
            _item = nullptr;
        }
    }
    bool IsLaneGrid() const override { return true; }

private:
    std::string _id;
    Entities::IGridItem* _item = nullptr;
};

inline std::vector<PoolSystem::PoolData> LanePools() {
    // Registration comes first because the pool entries name their templates by prefab.
    Entities::LanePrefabs::Register();
    return {{"lane", Entities::LanePrefabs::LANE_PREFAB}, {"miner", Entities::LanePrefabs::MINER_PREFAB}};
}

// One lane at the origin with its slot and a character standing on it, the miner spawner listening. Stones are
// placed by each test.
class LaneTest : public MiningTest {
protected:
    static constexpr float FRAME = 0.05f;

    explicit LaneTest(std::vector<PoolSystem::PoolData> extraPools = {}) : MiningTest(Pools(std::move(extraPools))) {
        Spawner.emplace(&Bus, Manager);
        Spawner->Initialize();
        TheLane = Manager->GetPool<Entities::Lane>("lane")->Spawn(Engine::Vector3{0, 0, 0}, {});
        TheLane->SetLaneId("0");
        Engine::GameObject& slotObject = World.CreateGameObject("LaneSlot", &TheLane->GetTransform());
        Slot = &slotObject.AddComponent<FakeSlot>();
        // Swaps the lane's built-in slot for the fake; the lane keeps it when it is recycled and
        // spawned again.
        TheLane->SetGridSlot(Slot);
        Character = &World.CreateGameObject("Character").AddComponent<FakeCharacter>();
        Slot->AddToSlot(*Character);
        Bus.Subscribe<EventSystem::Events::OnLevelCompleted>(
            EventSystem::ParameterlessHandler([this] { Character->LevelCompleted = true; }));
        Bus.Subscribe<EventSystem::Events::OnMinerHit>(EventSystem::ParameterlessHandler([this] { ++Hits; }));
        Bus.Subscribe<EventSystem::Events::OnCharacterSpawn>(
            EventSystem::TypedHandler<EventSystem::Events::OnCharacterSpawn>(
                [this](const EventSystem::Events::OnCharacterSpawn&) { ++Launches; }));
    }

    // Static because it runs in the base initialiser, before this fixture's members are
    // constructed.
    static std::vector<PoolSystem::PoolData> Pools(std::vector<PoolSystem::PoolData> extra) {
        std::vector<PoolSystem::PoolData> pools = LanePools();
        pools.insert(pools.end(), extra.begin(), extra.end());
        return pools;
    }

    // The second number of the stats is the starting health and the third the value of a unit of
    // damage: {0, 6, 1, 10} breaks on the second hit of 3, and a hit adds 3 * 1 = 3 to the bag.
    Entities::Stone& PlaceStone(const std::string& id, float z, Game::Models::BreakableStats stats) {
        Entities::Stone& stone = SpawnStone(id, Entities::BreakableTypes::level1, {0, 0, z});
        stone.SetStoneStats({id, stats, false});
        stone.OnDataApplied();
        return stone;
    }
    Entities::EndStone& PlaceEndStone(const std::string& id, float z, int32_t health) {
        Entities::EndStone& endStone = SpawnEndStone(id, health, {0, 0, z});
        endStone.CreateStoneStats();
        return endStone;
    }

    void Run(float seconds) { World.Run(seconds, FRAME); }
    // Frames until the condition holds, at most seconds of them; false when it never did.
    template <typename Condition>
    bool RunUntil(Condition condition, float seconds) {
        // The condition is tested before a frame is stepped and once more after the last one. A
        // condition that already holds therefore costs no frame, and one that comes true on the
        // final frame still counts.
        for (float t = 0; t < seconds; t += FRAME) {
            if (condition()) {
                return true;
            }
            World.Step(FRAME);
        }
        return condition();
    }
    // Null while no miner is out, and also if the one out is not a BasicMiner, so check it before
    // use.
    Entities::BasicMiner* OutMiner() const { return dynamic_cast<Entities::BasicMiner*>(Character->Miner); }

    std::optional<Controllers::MinerSpawner> Spawner;
    Entities::Lane* TheLane = nullptr;
    FakeSlot* Slot = nullptr;
    FakeCharacter* Character = nullptr;
    int Hits = 0;
    int Launches = 0;
};

} // namespace Game::Testing

#include "data/PrefsManager.h"
#include "data/player/PlayerData.h"
#include "engine/prefs/InMemoryPreferences.h"
#include "game/characters/CharacterPrefabs.h"
#include "game/characters/CharacterSpawner.h"
#include "game/characters/MinerCharacter.h"
#include "game/tables/CharacterStatContainer.h"

namespace Game::Testing {

// An empty preferences store made current, with an empty stat registry; outlives the world of the test using it.
struct PlayerStore {
    PlayerStore() {
        Engine::Preferences::SetCurrent(&Store);
        PlayerDataSystem::PrefsManager::ClearRegistry();
        // Init comes last so that it runs against the new store and an empty registry.
        PlayerData.Init();
    }
    // The current-store pointer is dropped here, before the Store member is destroyed; otherwise
    // it would be left pointing at a dead object.
    ~PlayerStore() {
        PlayerDataSystem::PrefsManager::ClearRegistry();
        Engine::Preferences::SetCurrent(nullptr);
    }
    Engine::InMemoryPreferences Store;
    Game::Scripts::Core::Models::PlayerData PlayerData;
};

// Lanes (with their own slots) and miners as the game builds them, and real characters put on the slots by the
// character spawner: a one-row character table of movement 2, digging 1, damage 3 and capacity 12, so with upgrade
// levels at 1 a character walks at 2.2 and hits at 1.2.
class RealCharacterTest : private PlayerStore, public MiningTest {
protected:
    // PlayerStore is the first base, so it is built before MiningTest and torn down after it. The
    // player data the container refers to therefore stays valid for as long as the world does.
    explicit RealCharacterTest(std::vector<PoolSystem::PoolData> extraPools = {})
        : MiningTest(Pools(std::move(extraPools))), Characters({{2, 1, 3, 12}}) {
        Container().Register<Game::Scripts::Core::Interfaces::IPlayerData>(PlayerData);
        Container().Register(Characters);
        CharacterSpawner.emplace(&Characters, nullptr, &Bus, Manager);
        CharacterSpawner->Initialize();
        MinerSpawner.emplace(&Bus, Manager);
        MinerSpawner->Initialize();
    }

    static std::vector<PoolSystem::PoolData> Pools(std::vector<PoolSystem::PoolData> extra) {
        Entities::CharacterPrefabs::Register();
        std::vector<PoolSystem::PoolData> pools = LanePools();
        pools.push_back({"character_miner", std::string(Entities::CharacterPrefabs::CHARACTER_MINER_PREFAB)});
        pools.insert(pools.end(), extra.begin(), extra.end());
        return pools;
    }

    Entities::Lane& SpawnLane(const std::string& id, float x) {
        Entities::Lane* lane = Manager->GetPool<Entities::Lane>("lane")->Spawn(Engine::Vector3{x, 0, 0}, {});
        lane->SetLaneId(id);
        return *lane;
    }
    // Dereferences the spawner's result, so the lane's slot must be able to take a character. Once
    // it stands there, the lane sends its miner by itself.
    Entities::MinerCharacter& PutCharacter(Entities::Lane& lane, int32_t level = 1) {
        return *CharacterSpawner->SpawnCharacter(lane.GetGridSlot(), level);
    }
    // Narrows the stored big number to a signed integer, which is enough for the small sums tests
    // earn.
    int64_t Coin() const { return PlayerData.Coin().get_si(); }

    using PlayerStore::PlayerData;
    Game::Models::CharacterStatContainer Characters;
    std::optional<Controllers::CharacterSpawner> CharacterSpawner;
    std::optional<Controllers::MinerSpawner> MinerSpawner;
};

} // namespace Game::Testing
