/*
 * Drives a miner through one trip: Initialize picks a target, Walk brings the miner there, Hit
 * starts the digging animation, and OnHitEvent damages the target and adds to the money before
 * OnCollect fills the bag. OnCollect then digs on, looks for the next target or sends the miner
 * home. Once _isReturningBase is set, no new target or load is taken until OnRecycled, which pays
 * the character, frees the lane and resets the state for the next trip.
 */
#include "game/lanes/Miner.h"

#include <algorithm>

#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/characters/CharacterBody.h"
#include "game/characters/ICharacter.h"
#include "game/lanes/BasicMiner.h"
#include "game/lanes/Lane.h"
#include "game/lanes/MinerBag.h"
#include "game/stones/EndStone.h"
#include "game/stones/Stone.h"

namespace Game::Entities {

template <typename T>
Miner<T>::Miner() = default;

template <typename T>
void Miner<T>::Initialize(ICharacter* character, Engine::Vector3 pos, Lane* connectedLane,
                          EventSystem::EventBus& eventBus) {
    _character = character;
    _connectedLane = connectedLane;
    _eventBus = &eventBus;
    // Needed before SetTarget, which sends the miner straight back to this point when nothing lies
    // ahead.
    _startPosition = pos;
    if (Engine::Transform* visual = minerVisual.Get()) {
        visual->SetLocalRotation(Engine::Quaternion::Identity());
    }
    if (character) {
        character->AttendMinerSpawned(*this);
        _characterStats = character->GetCharacterStats();
    }
    SetTarget();
    ShowBody(character ? character->Level() : 1);
    if (MinerBag* sack = bag.Get()) {
        sack->SetBlendShapeWeight(0, MinerBag::EMPTY);
    }
}

// Casts a ray along the root's forward. A Stone wins over an EndStone, and when the ray finds
// nothing, a target kept from before stays as long as it has health. With neither, the trip ends
// and the lane is marked cleared.
template <typename T>
void Miner<T>::SetTarget() {
    if (_isReturningBase) {
        return;
    }
    const Engine::Transform& self = this->GetTransform();
    const Engine::Ray ray{self.Position() + Engine::Vector3{0, RAY_HEIGHT, 0}, self.Forward()};
    Engine::RaycastHit hit;
    const bool found = this->GetWorld().GetPhysics().Raycast(ray, hit, Engine::Physics::INFINITE_DISTANCE,
                                                             Engine::LayerMask::GetMask({targetLayerMask}));
    if (found) {
        // Becomes none when the object hit is not a Stone, which drops the previous stone and lets
        // the end stone be tried below.
        _targetStone = hit.GetGameObject().template GetComponent<Stone>();
    } else if (Stone* kept = _targetStone.Get(); kept && !kept->HasHealth()) {
        _targetStone.Reset(); // nothing stands ahead: the stone kept from before is one this miner broke
    }
    if (Stone* stone = _targetStone.Get()) {
        _targetPos = stone->GetTransform().Position() + Engine::Vector3{0, 0, -STOP_DISTANCE};
        MoveTo(_targetPos);
        return;
    }
    if (found) {
        _targetEndStone = hit.GetGameObject().template GetComponent<EndStone>();
    } else if (EndStone* kept = _targetEndStone.Get(); kept && !kept->HasHealth()) {
        _targetEndStone.Reset();
    }
    EndStone* endStone = _targetEndStone.Get();
    if (!endStone) {
        ReturnBase(false);
        if (Lane* lane = _connectedLane.Get()) {
            lane->OnLaneCleared();
        }
        return;
    }
    const Lane* lane = _connectedLane.Get();
    const float laneX = lane ? lane->GetTransform().Position().x : self.Position().x;
    // Takes the lane's x, not the end stone's, so that the miner stays in its lane: lane x 2 and
    // an end stone at (0, 0, 40) give (2, 0, 40 - STOP_DISTANCE).
    _targetPos = {laneX, 0, endStone->GetTransform().Position().z - STOP_DISTANCE};
    MoveTo(_targetPos);
}

template <typename T>
void Miner<T>::MoveTo(Engine::Vector3 pos) {
    if (_isReturningBase) {
        return;
    }
    _isMoving = true;
    _movementTween.Kill();
    SetAnimation(true, false);
    Walk(pos, MovementSpeed(), false);
}

// Replaces _movementTween without stopping the old one, so callers kill it first; otherwise two
// tweens would move the miner. Speed is in units per second: 6 units at speed 2 take 3 seconds.
template <typename T>
void Miner<T>::Walk(Engine::Vector3 to, float speed, bool back) {
    _movementTween = Engine::Tweens::Move(this->GetTransform(), to, speed)
                         .SetSpeedBased()
                         .SetEase(Engine::Ease::Linear)
                         .OnComplete([this, back] {
                             if (back) {
                                 this->Recycle();
                                 return;
                             }
                             _isMoving = false;
                             Hit();
                         });
}

// Only starts the digging animation; the damage is done in OnHitEvent. The digging speed is read
// anew on each call, so a change takes effect while the miner is still digging.
template <typename T>
void Miner<T>::Hit() {
    if (Engine::Animator* animation = animator.Get()) {
        animation->SetFloat(SPEED_MULTIPLIER, DiggingSpeed());
    }
    const Stone* stone = _targetStone.Get();
    const EndStone* endStone = _targetEndStone.Get();
    const bool nothingToHit = stone && !stone->HasHealth() && endStone && !endStone->HasHealth();
    if (nothingToHit || (_isMoving && _isReturningBase)) {
        return;
    }
    SetAnimation(false, true);
}

template <typename T>
void Miner<T>::OnHitEvent() {
    const float damage = Damage();
    if (Stone* stone = _targetStone.Get()) {
        stone->GetHit(damage, _targetPos);
        // A strike earns damage times value: 3 damage at value 2 adds 6. The sum stays here until
        // OnRecycled pays it out.
        _bagMoney += damage * stone->EconomicValue();
    } else if (EndStone* endStone = _targetEndStone.Get()) {
        endStone->GetHit(damage, _targetPos);
        _bagMoney += damage * endStone->EconomicValue();
    }
    if (_eventBus) {
        _eventBus->Fire(EventSystem::Events::OnMinerHit());
    }
    OnCollect();
}

template <typename T>
void Miner<T>::OnCollect() {
    if (_isReturningBase) {
        return;
    }
    const int32_t capacity = Capacity();
    _currentItemCount += Damage();
    // With capacity 20 and 5 collected, fill is 0.25 and the weight three quarters of EMPTY; a
    // full bag has weight 0. Capacity 0 skips the division and counts as full.
    const float fill = capacity > 0 ? std::clamp(_currentItemCount / static_cast<float>(capacity), 0.0f, 1.0f) : 1.0f;
    if (MinerBag* sack = bag.Get()) {
        sack->SetBlendShapeWeight(0, MinerBag::EMPTY - MinerBag::EMPTY * fill);
    }
    _isCapacityFull = _currentItemCount >= static_cast<float>(capacity);
    if (_isCapacityFull) {
        ReturnBase(false);
        return;
    }
    if (Stone* stone = _targetStone.Get(); stone && !stone->HasHealth()) {
        if (ICharacter* character = _character.Get(); character && stone->HasHardCurrency()) {
            character->EarnHardCurrency();
        }
        SetTarget();
        return;
    }
    Engine::Log::Debug(ABLE_TO_HIT);
    Hit();
}

// May be called again on the way home: the walk restarts from where the miner stands, so a fast
// call replaces a slow one. At walking speed 2 the fast return runs at 10.
template <typename T>
void Miner<T>::ReturnBase(bool isFast) {
    _movementTween.Kill();
    _isReturningBase = true;
    const float speed = MovementSpeed() * (isFast ? FAST_RETURN_FACTOR : 1.0f);
    SetAnimation(true, false);
    if (Engine::Transform* visual = minerVisual.Get()) {
        visual->SetLocalRotation(Engine::Quaternion::Euler({0, 180, 0}));
    }
    Walk(_startPosition, speed, true);
}

template <typename T>
void Miner<T>::OnRecycled() {
    LevelSystem::LevelObjectBehaviourBase<T>::OnRecycled();
    // A recycle can come mid-walk, and a tween left running would go on moving the pooled miner.
    _movementTween.Kill();
    ICharacter* character = _character.Get();
    if (character) {
        character->EarnMoney(_bagMoney);
    }
    _bagMoney = 0;
    SetAnimation(false, false);
    if (Engine::Transform* visual = minerVisual.Get()) {
        visual->SetLocalRotation(Engine::Quaternion::Identity());
    }
    // A character merged away while this miner walked home may already be in use again, with a miner of its own
    // out: only the character still waiting for this miner is told it is back.
    if (character && character->SpawnedMiner() == static_cast<IMiner*>(this)) {
        character->OnMinerReturned();
    }
    if (Lane* lane = _connectedLane.Get()) {
        lane->OnMinerReturned();
    }
    // Old targets must not survive, because SetTarget keeps one that has health when its ray finds
    // nothing. Likewise _isReturningBase, left set, would make the next SetTarget return at once.
    _character.Reset();
    _connectedLane.Reset();
    _targetStone.Reset();
    _targetEndStone.Reset();
    _currentItemCount = 0;
    _isCapacityFull = false;
    _isReturningBase = false;
    _isMoving = false;
}

template <typename T>
float Miner<T>::MovementSpeed() const {
    const ICharacter* character = _character.Get();
    return character ? character->MovementSpeed() : 1.0f;
}

template <typename T>
float Miner<T>::DiggingSpeed() const {
    const ICharacter* character = _character.Get();
    return character ? character->DiggingSpeed() : 1.0f;
}

template <typename T>
float Miner<T>::Damage() const {
    const ICharacter* character = _character.Get();
    return character ? character->Damage() : 0.0f;
}

// Without a character damage and capacity are both 0, so the next strike counts as a full bag and
// the miner goes home.
template <typename T>
int32_t Miner<T>::Capacity() const {
    const ICharacter* character = _character.Get();
    return character ? character->Capacity() : 0;
}

template <typename T>
void Miner<T>::SetAnimation(bool walking, bool hitting) {
    if (Engine::Animator* animation = animator.Get()) {
        animation->SetBool(IS_WALKING, walking);
        animation->SetBool(IS_HITTING, hitting);
    }
}

template <typename T>
void Miner<T>::ShowBody(int32_t level) {
    for (const Engine::Handle<CharacterBody>& body : characterBodies) {
        if (CharacterBody* look = body.Get()) {
            look->GetGameObject().SetActive(false);
        }
    }
    _characterBody.Reset();
    if (characterBodies.empty()) {
        return;
    }
    // Clamped at both ends: with 5 bodies, levels 0, 3 and 9 give indices 0, 2 and 4. The max
    // comes before the cast because a negative value would wrap and pick the last body.
    const size_t index = std::min(static_cast<size_t>(std::max(level - 1, 0)), characterBodies.size() - 1);
    _characterBody = characterBodies[index];
    if (CharacterBody* look = _characterBody.Get()) {
        look->GetGameObject().SetActive(true);
    }
}

// The member definitions live in this source file, so another miner type needs its own
// instantiation here to link.
template class Miner<BasicMiner>;

} // namespace Game::Entities
