#pragma once

#include <string>
#include <utility>

#include "core/routines/Routine.h"
#include "engine/core/Object.h"
#include "game/grid/CheckedRef.h"
#include "game/grid/IGridSlot.h"
#include "game/lanes/ILane.h"
#include "levels/objects/LevelObjectBehaviourBase.h"

namespace Engine {
class ParticleEffect;
class Transform;
} // namespace Engine
namespace EventSystem {
class EventBus;
}

namespace Game::Entities {

class ICharacter;

// A path from its own slot towards the end stone. While a character stands on the slot the lane sends one miner at
// a time for it: at most every LAUNCH_INTERVAL seconds it checks whether the character has none out, and one frame
// after a successful check the character is told and OnCharacterSpawn fired (the miner spawner answers). A lane
// whose miner found nothing ahead is cleared and sends no more; a paused lane (the tutorial's) sends none until
// resumed. When the level completes the lane calls its miner back and goes back to its pool.
//
// A lane handed out again by its pool starts fresh: not cleared, not paused, countdown 0.
class Lane final : public LevelSystem::LevelObjectBehaviourBase<Lane>, public ILane {
public:
    static constexpr const char* TEMPLATE_ID = "lane";
    static constexpr float LAUNCH_INTERVAL = 0.5f; // seconds; the countdown must exceed it

    Engine::Handle<Engine::ParticleEffect> coinParticle;   // played when a miner is back
    Engine::Handle<Engine::Transform> characterSpawnPoint; // where miners appear and return to

    Lane() = default;
    explicit Lane(std::string templateId) : LevelObjectBehaviourBase(std::move(templateId)) {}

    // ILane
    Engine::Transform& Transform() override { return GetTransform(); }
    const std::string& LaneId() const override { return _laneId; }
    void SetLaneId(std::string id) override { _laneId = std::move(id); }
    // Throws std::logic_error when the template gave the lane no slot.
    IGridSlot& GetGridSlot() override;

    // The lane's own slot, set by the template (a component on the lane's object tree).
    void SetGridSlot(IGridSlot* slot) { _gridSlot = slot; }

    bool IsPaused() const override { return _isPaused; }
    void SetPaused(bool paused) override { _isPaused = paused; }

    // Called by miners: nothing is left to mine; the lane sends no more miners.
    void OnLaneCleared() { _isLaneCleared = true; }
    // Called by a miner given back to its pool: the coins burst and the next launch check may succeed.
    void OnMinerReturned();

    bool IsLaneCleared() const { return _isLaneCleared; }
    bool IsSpawnedCharacter() const { return _isSpawnedCharacter; } // a miner of this lane is out (or about to be)
    bool IsLevelCompleted() const { return _isLevelCompleted; }
    float Countdown() const { return _countdown; }

    void DeclareInjections(DependencyInjection::InjectionList& list) override;
    void OnSpawned() override;
    // Not out, not completed, slot cleared (its character calls its miner back), events dropped.
    void OnRecycled() override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void LaunchCheck();
    void Launch(ICharacter& character);
    void OnLevelCompleted();
    void Subscribe(bool subscribe);
    std::string LaunchRoutineKey() const;
    // Waits one frame, then launches for the character if it still stands on the lane's slot.
    static RoutineSystem::Routine LaunchNextFrame(Engine::Handle<Lane> lane, CheckedRef<ICharacter> character);

    EventSystem::EventBus* _eventBus = nullptr; // injected
    CheckedRef<IGridSlot> _gridSlot;
    std::string _laneId; // given by the level loader: the number of lanes created before it
    bool _isSpawnedCharacter = false;
    bool _isLaneCleared = false;
    bool _isLevelCompleted = false;
    bool _isPaused = false;
    bool _subscribed = false;
    float _countdown = 0; // seconds since the last launch check, counted while a miner is out too
};

} // namespace Game::Entities
