/*
 * Runs one launch at a time for a lane: Update counts time and calls LaunchCheck, which starts a
 * one-frame routine, and Launch then tells the character and fires the event. _isSpawnedCharacter
 * holds back further checks until the miner returns or the launch falls through. OnSpawned takes
 * the level-completed subscription and OnRecycled or OnDestroy gives it up, so the event bus must
 * be injected before the lane is spawned.
 */
#include "game/lanes/Lane.h"

#include <stdexcept>

#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "core/routines/RoutineController.h"
#include "core/routines/Waits.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleEffect.h"
#include "game/characters/ICharacter.h"
#include "game/grid/IGridItem.h"
#include "game/grid/IGridSlot.h"

namespace Game::Entities {

IGridSlot& Lane::GetGridSlot() {
    IGridSlot* slot = _gridSlot.Get();
    if (!slot) {
        throw std::logic_error("Lane has no grid slot");
    }
    return *slot;
}

void Lane::OnMinerReturned() {
    if (Engine::ParticleEffect* coins = coinParticle.Get()) {
        coins->Play();
    }
    _isSpawnedCharacter = false;
}

void Lane::Update() {
    if (_isLevelCompleted) {
        return;
    }
    if (!_isSpawnedCharacter && _countdown > LAUNCH_INTERVAL) {
        LaunchCheck();
        // Reset even when the check refuses, so a refused launch waits a full interval. With 0.2 s
        // frames the countdown then grows to 0.2, 0.4 and 0.6, and the third frame after the reset
        // checks again.
        _countdown = 0;
    }
    _countdown += GetWorld().GetTime().DeltaTime();
}

void Lane::LaunchCheck() {
    IGridSlot* slot = _gridSlot.Get();
    ICharacter* character = slot ? dynamic_cast<ICharacter*>(slot->GridItem()) : nullptr;
    if (_isLaneCleared || !character || character->IsSpawnedMiner() || _isPaused) {
        return;
    }
    // Set before the routine starts, so that Update cannot queue a second launch during the frame
    // it waits.
    _isSpawnedCharacter = true;
    RoutineSystem::RoutineController::StartRoutine(LaunchRoutineKey(), LaunchNextFrame(this, character));
}

// Both parameters are held by the coroutine and looked up after the wait, since lane or character
// may be gone by then.
RoutineSystem::Routine Lane::LaunchNextFrame(Engine::Handle<Lane> lane, CheckedRef<ICharacter> character) {
    co_await RoutineSystem::WaitForNextFrame();
    Lane* self = lane.Get();
    if (!self) {
        co_return;
    }
    IGridSlot* slot = self->_gridSlot.Get();
    ICharacter* standing = character.Get();
    if (!standing || !slot || dynamic_cast<ICharacter*>(slot->GridItem()) != standing) {
        // Moved off the slot or merged away during the frame: nobody to send a miner for; check again later.
        self->_isSpawnedCharacter = false;
        co_return;
    }
    self->Launch(*standing);
}

void Lane::Launch(ICharacter& character) {
    character.OnMinerSpawned();
    if (_eventBus) {
        _eventBus->Fire(EventSystem::Events::OnCharacterSpawn(&character, characterSpawnPoint.Get(), this));
    }
}

void Lane::OnLevelCompleted() {
    _isLevelCompleted = true;
    IGridSlot* slot = _gridSlot.Get();
    if (ICharacter* character = slot ? dynamic_cast<ICharacter*>(slot->GridItem()) : nullptr;
        character && character->IsSpawnedMiner()) {
        // Must come before Recycle, whose OnRecycled clears the slot and with it the way to the
        // character.
        character->ReturnSpawnedMinerImmediate();
    }
    Recycle();
}

void Lane::DeclareInjections(DependencyInjection::InjectionList& list) {
    LevelObjectBehaviourBase::DeclareInjections(list);
    list.Add(&_eventBus);
}

void Lane::OnSpawned() {
    LevelObjectBehaviourBase::OnSpawned();
    _isSpawnedCharacter = false;
    _isLaneCleared = false;
    _isLevelCompleted = false;
    _isPaused = false;
    _countdown = 0;
    Subscribe(true);
}

void Lane::OnRecycled() {
    LevelObjectBehaviourBase::OnRecycled();
    // A pooled lane still exists, so the handle check in LaunchNextFrame would not stop a pending
    // launch.
    RoutineSystem::RoutineController::StopRoutine(LaunchRoutineKey());
    _isSpawnedCharacter = false;
    _isLevelCompleted = false;
    if (IGridSlot* slot = _gridSlot.Get()) {
        slot->ClearSlot();
    }
    Subscribe(false);
}

void Lane::OnDestroy() {
    RoutineSystem::RoutineController::StopRoutine(LaunchRoutineKey());
    Subscribe(false);
}

void Lane::Subscribe(bool subscribe) {
    // Repeated calls do nothing, so OnDestroy may follow OnRecycled without unsubscribing twice.
    if (!_eventBus || subscribe == _subscribed) {
        return;
    }
    const EventSystem::ParameterlessHandler handler = EventSystem::Handler(this, &Lane::OnLevelCompleted);
    if (subscribe) {
        _eventBus->Subscribe<EventSystem::Events::OnLevelCompleted>(handler);
    } else {
        _eventBus->Unsubscribe<EventSystem::Events::OnLevelCompleted>(handler);
    }
    _subscribed = subscribe;
}

// The instance id keeps lanes apart: stopping one lane's launch leaves the others running.
std::string Lane::LaunchRoutineKey() const {
    return "Lane.Launch." + std::to_string(GetInstanceID());
}

} // namespace Game::Entities
