#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"
#include "game/grid/CheckedRef.h"
#include "game/lanes/IMiner.h"
#include "game/tables/CharacterStats.h"
#include "levels/objects/LevelObjectBehaviourBase.h"

namespace Engine {
class Animator;
class Transform;
} // namespace Engine
namespace EventSystem {
class EventBus;
}

namespace Game::Entities {

class CharacterBody;
class EndStone;
class ICharacter;
class Lane;
class MinerBag;
class Stone;

// Base of the miners a lane sends out, over its concrete class T (BasicMiner). One trip: the miner looks along its
// lane for the nearest standing stone (a ray at height 0.5 on the "Breakable" layer), walks to one unit before it at
// its character's movement speed, and hits it at the character's digging speed, one hit per impact of its hit
// animation. Each hit takes the character's damage from the stone and puts damage × the stone's economic value into
// the bag. A broken stone sends it on to the next one; with nothing but the end stone left it hits that. It walks
// back once the bag holds the character's capacity or nothing is left, and at its start it goes back to its pool,
// which pays the bag to the character and tells character and lane it is back.
//
// Wiring (set by the template): the animator ("IsWalking", "IsHitting", "speedMultiplier"), the bag, one body per
// character level and the part turned around for the way back.
template <typename T>
class Miner : public LevelSystem::LevelObjectBehaviourBase<T>, public IMiner {
public:
    static constexpr const char* TEMPLATE_ID = "miner";
    static constexpr const char* IS_WALKING = "IsWalking";
    static constexpr const char* IS_HITTING = "IsHitting";
    static constexpr const char* SPEED_MULTIPLIER = "speedMultiplier";
    static constexpr const char* ABLE_TO_HIT = "Able to hit yet returning base";
    static constexpr float FAST_RETURN_FACTOR = 5;
    static constexpr float RAY_HEIGHT = 0.5f; // above the miner's feet
    static constexpr float STOP_DISTANCE = 1; // the miner stops this far before its stone, along the lane

    Engine::Handle<Engine::Animator> animator;
    Engine::Handle<MinerBag> bag;
    std::vector<Engine::Handle<CharacterBody>> characterBodies; // index = character level − 1
    Engine::Handle<Engine::Transform> minerVisual;              // turned half a turn for the way back
    std::string targetLayerMask = "Breakable";

    // Launch for a character at a position (its start and end), on a lane.
    void Initialize(ICharacter* character, Engine::Vector3 pos, Lane* connectedLane, EventSystem::EventBus& eventBus);
    // Walks back to the start, five times as fast when isFast; replaces a walk back already under way.
    void ReturnBase(bool isFast) override;
    // One impact of the hit animation: one hit on the current target.
    void OnHitEvent();

    ICharacter* Character() const { return _character.Get(); }
    Lane* ConnectedLane() const { return _connectedLane.Get(); }
    const Game::Models::CharacterStats& CharacterStats() const { return _characterStats; } // copied at launch
    Stone* TargetStone() const { return _targetStone.Get(); }
    EndStone* TargetEndStone() const { return _targetEndStone.Get(); }
    Engine::Vector3 TargetPos() const { return _targetPos; }
    Engine::Vector3 StartPosition() const { return _startPosition; }
    float BagMoney() const { return _bagMoney; }
    float CurrentItemCount() const { return _currentItemCount; } // in damage units
    bool IsCapacityFull() const { return _isCapacityFull; }
    bool IsMoving() const { return _isMoving; }
    bool IsReturningBase() const { return _isReturningBase; }
    CharacterBody* CurrentBody() const { return _characterBody.Get(); }

    // Pays the bag, tells character and lane the miner is back and forgets the trip.
    void OnRecycled() override;

protected:
    Miner();

    void SetTarget();
    void MoveTo(Engine::Vector3 pos);
    void Hit();
    void OnCollect();

private:
    float MovementSpeed() const; // the character's, read when a walk starts; 1 without a character
    float DiggingSpeed() const;  // the character's; 1 without a character
    float Damage() const;        // the character's; 0 without one
    int32_t Capacity() const;    // the character's; 0 without one
    void SetAnimation(bool walking, bool hitting);
    void ShowBody(int32_t level);
    void Walk(Engine::Vector3 to, float speed, bool back);

    CheckedRef<ICharacter> _character;
    Game::Models::CharacterStats _characterStats;
    Engine::Handle<CharacterBody> _characterBody; // the body shown
    Engine::Handle<Stone> _targetStone;
    Engine::Handle<EndStone> _targetEndStone;
    Engine::Vector3 _targetPos;
    Engine::Vector3 _startPosition;
    Engine::Tween _movementTween;
    bool _isCapacityFull = false;
    float _currentItemCount = 0;
    Engine::Handle<Lane> _connectedLane;
    EventSystem::EventBus* _eventBus = nullptr; // given at launch
    bool _isMoving = false;                     // a forward walk is running
    float _bagMoney = 0;                        // money collected on this trip
    bool _isReturningBase = false;
};

} // namespace Game::Entities
