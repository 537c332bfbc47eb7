/*
 * Turns OnCharacterSpawn events into launched miners. Initialize subscribes and Dispose
 * unsubscribes, and _subscribed keeps the two paired however often either is called. The handler
 * takes a miner from the pool, shows it to the character and then launches it on the lane; without
 * a pool or a free miner the event has no effect.
 */
#include "game/lanes/MinerSpawner.h"

#include "core/events/EventBus.h"
#include "core/pool/IPoolManager.h"
#include "engine/core/Transform.h"
#include "game/characters/ICharacter.h"
#include "game/lanes/BasicMiner.h"
#include "game/lanes/Lane.h"

namespace Game::Controllers {

MinerSpawner::MinerSpawner(EventSystem::EventBus* eventBus, PoolSystem::IPoolManager* poolManager)
    : ItemSpawner(eventBus, poolManager) {}

MinerSpawner::~MinerSpawner() {
    Dispose();
}

void MinerSpawner::Initialize() {
    if (_subscribed || !_eventBus) {
        return;
    }
    _eventBus->Subscribe<EventSystem::Events::OnCharacterSpawn>(
        EventSystem::Handler(this, &MinerSpawner::OnCharacterSpawn));
    _subscribed = true;
}

void MinerSpawner::Dispose() {
    if (!_subscribed) {
        return;
    }
    // The bus is used without a null check, so it must outlive a subscribed spawner, destructor
    // included.
    _eventBus->Unsubscribe<EventSystem::Events::OnCharacterSpawn>(
        EventSystem::Handler(this, &MinerSpawner::OnCharacterSpawn));
    _subscribed = false;
}

void MinerSpawner::OnCharacterSpawn(const EventSystem::Events::OnCharacterSpawn& spawn) {
    PoolSystem::IPool<Entities::BasicMiner>* pool =
        _poolManager ? _poolManager->GetPool<Entities::BasicMiner>(MINER_POOL) : nullptr;
    if (!pool) {
        return; // the pool manager has said which id it lacks
    }
    // A spawn point gone with its lane leaves the lane's own position.
    const Engine::Transform* spawnPoint = spawn.SpawnPoint.Get();
    Engine::Vector3 position;
    if (spawnPoint) {
        position = spawnPoint->Position();
    } else if (spawn.ConnectedLane) {
        position = spawn.ConnectedLane->GetTransform().Position();
    }
    Entities::BasicMiner* miner = pool->Spawn(position, Engine::Quaternion::Identity());
    if (!miner) {
        return;
    }
    // The character meets the miner before Initialize has given it its character, lane and start.
    if (spawn.Character) {
        spawn.Character->AttendMinerSpawned(*miner);
    }
    // The spawn position is passed on because the miner also ends its trip there.
    miner->Initialize(spawn.Character, position, spawn.ConnectedLane, *_eventBus);
}

} // namespace Game::Controllers
