/*
 * Drives a patch of ground that turns into a stat bonus when the stones on it are gone. State
 * enters through _areaBuffInfo, filled from level data or from a save, and OnDataApplied copies it
 * into the working fields and picks the open or closed look. Trigger contacts then fill
 * _stoneIDList and destruction events drain it until Activate closes the patch and records the
 * change. OnSpawned has to run before the bus events can arrive, and recycling or destruction ends
 * both the subscription and the scrolling tween.
 */
#include "game/buffs/AreaBuff.h"

#include <algorithm>

#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/buffs/Buff.h"
#include "game/buffs/BuffMaterial.h"
#include "game/stones/Stone.h"

namespace Game::Entities {

namespace {

// Relies on the enum being contiguous with MovementSpeed first and Income last: 0 to 2 pass, while
// -1 and 3 do not.
bool IsEffectType(int32_t type) {
    return type >= static_cast<int32_t>(EffectType::MovementSpeed) && type <= static_cast<int32_t>(EffectType::Income);
}

} // namespace

template <typename T>
AreaBuff<T>::AreaBuff() = default;

template <typename T>
void AreaBuff<T>::CreateAreaBuffStats() {
    _areaBuffInfo = Info{_id, {typeData, increaseAmountData, _isActivated}};
    OnDataApplied();
}

template <typename T>
void AreaBuff<T>::OnDataApplied() {
    _increaseAmount = _areaBuffInfo.areaBuffStats.IncreaseAmount;
    _type = _areaBuffInfo.areaBuffStats.Type;
    _isActivated = _areaBuffInfo.areaBuffStats.IsActive;
    // The kind is taken in both cases: a buff restored active announces its own kind, not whatever it had before.
    SetEffect();
    if (_isActivated) {
        CloseVisual();
        return;
    }
    ShowKindMarker();
    StartScrolling();
}

template <typename T>
void AreaBuff<T>::SetEffect() {
    // Leaving early also protects the cast and the index below from a negative or too large type.
    if (!IsEffectType(_type)) {
        return;
    }
    _effectType = static_cast<EffectType>(_type);
    const size_t index = static_cast<size_t>(_type);
    // A material list shorter than the type leaves an empty handle; the tween then still runs but
    // has no texture to move.
    _usingMaterial = index < materials.size() ? materials[index] : Engine::Handle<BuffMaterial>();
}

template <typename T>
void AreaBuff<T>::ShowKindMarker() {
    // With an unknown type no index matches, so every marker is hidden.
    for (size_t i = 0; i < buffTypes.size(); ++i) {
        if (Engine::GameObject* marker = buffTypes[i].Get()) {
            marker->SetActive(static_cast<int32_t>(i) == _type);
        }
    }
}

template <typename T>
void AreaBuff<T>::StartScrolling() {
    // Both OnDataApplied and OnLevelLoaded come here, so the earlier loop is ended first;
    // otherwise two tweens would write _xValue at once.
    _areaBuffTween.Kill();
    if (BuffMaterial* material = _usingMaterial.Get()) {
        material->SetMainTextureOffset({0, 0});
    }
    _xValue = 0;
    // The offset runs evenly from 0 to -1 in one second and jumps back to 0, so after half a
    // second the texture sits at {-0.5, -0.05}. The callbacks capture this, which is why the tween
    // must be killed before the buff goes away.
    _areaBuffTween =
        Engine::Tweens::To([this] { return _xValue; }, [this](float x) { _xValue = x; }, SCROLL_END, SCROLL_SECONDS)
            .SetEase(Engine::Ease::Linear)
            .SetLoops(-1, Engine::LoopType::Restart)
            .SetTarget(this)
            .OnUpdate([this] {
                // The handle is looked up on each update, so a material that is gone is skipped.
                if (BuffMaterial* material = _usingMaterial.Get()) {
                    material->SetMainTextureOffset({_xValue, SCROLL_OFFSET_Y});
                }
            });
}

template <typename T>
void AreaBuff<T>::OnTriggerStay(Engine::Collider& other) {
    Engine::GameObject& object = other.GetGameObject();
    if (!object.CompareTag(Stone::TAG)) {
        return;
    }
    const Stone* stone = object.GetComponent<Stone>();
    // Contacts repeat while a stone stays on the patch; without the Lists check its id would be
    // added again on each of them.
    if (stone && !Lists(stone->StoneId())) {
        _stoneIDList.push_back(stone->StoneId());
    }
}

template <typename T>
bool AreaBuff<T>::Lists(const std::string& id) {
    // The stones touching the patch are told in the same order every step, which is the order they were listed in,
    // so the search starts after the one found last and usually ends at its first comparison.
    const size_t count = _stoneIDList.size();
    // With ids A, B, C and _nextStone at 1, a query for B matches at once and moves the start to
    // 2. After C the start is 3, past the end, so the next search begins at 0. A start left stale
    // by erased ids costs only extra comparisons, because the loop wraps and still covers the
    // whole list.
    size_t at = _nextStone < count ? _nextStone : 0;
    for (size_t checked = 0; checked < count; ++checked) {
        if (_stoneIDList[at] == id) {
            _nextStone = at + 1;
            return true;
        }
        if (++at == count) {
            at = 0;
        }
    }
    return false;
}

template <typename T>
void AreaBuff<T>::OnStoneDestruction(const EventSystem::Events::OnStoneDestruction& destruction) {
    // The event covers stones anywhere in the level, and an id that is not listed removes nothing.
    // With "4" and "9" listed, breaking "4" leaves the patch closed to activation and breaking "9"
    // empties the list.
    std::erase(_stoneIDList, destruction.ID);
    if (_stoneIDList.empty()) {
        Activate();
    }
}

template <typename T>
void AreaBuff<T>::Activate() {
    _isActivated = true;
    CloseVisual();
    // Copies the stored stats so that kind and amount survive and only IsActive changes;
    // AreaBuffInfo() then hands out a state that restores as active.
    Game::Models::AreaBuffStats stats = _areaBuffInfo.areaBuffStats;
    stats.IsActive = true;
    _areaBuffInfo = Info{_id, stats};
}

template <typename T>
void AreaBuff<T>::CloseVisual() {
    // Shared by a new activation, a restored active buff and a level load, so each of them
    // announces the bonus. The kind and amount must already be set by OnDataApplied.
    if (_eventBus) {
        _eventBus->Fire(EventSystem::Events::ActivateAreaBuff(_effectType, _increaseAmount));
    }
    _areaBuffTween.Kill(); // nothing left to scroll
    if (Engine::GameObject* shown = visual.Get()) {
        shown->SetActive(false);
    }
    if (Engine::Collider* trigger = collider.Get()) {
        // With the trigger off, the patch stops collecting stones; OnSpawned turns it on again for
        // the next use.
        trigger->SetEnabled(false);
    }
}

template <typename T>
void AreaBuff<T>::OnLevelLoaded() {
    if (_isActivated) {
        CloseVisual();
        return;
    }
    SetEffect();
    ShowKindMarker();
    StartScrolling();
}

template <typename T>
void AreaBuff<T>::DeclareInjections(DependencyInjection::InjectionList& list) {
    LevelSystem::LevelObjectBehaviourBase<T>::DeclareInjections(list);
    list.Add(&_eventBus);
}

template <typename T>
void AreaBuff<T>::DeclareLevelData(LevelSystem::LevelDataMemberList& members) {
    LevelSystem::LevelObjectBehaviourBase<T>::DeclareLevelData(members);
    members.Add("typeData", &typeData);
    members.Add("increaseAmountData", &increaseAmountData);
}

template <typename T>
void AreaBuff<T>::OnSpawned() {
    LevelSystem::LevelObjectBehaviourBase<T>::OnSpawned();
    // The bus has to be known before Subscribe below, which does nothing without one.
    if (!_eventBus) {
        _eventBus = DependencyInjection::DependencyContainer::Instance().Resolve<EventSystem::EventBus>();
    }
    // Undoes what CloseVisual and the last level left behind. Scrolling is not started here, since
    // the kind is known only once data is applied.
    _isActivated = false;
    _effectType = EffectType::MovementSpeed;
    _usingMaterial.Reset();
    _stoneIDList.clear();
    if (Engine::GameObject* shown = visual.Get()) {
        shown->SetActive(true);
    }
    if (Engine::Collider* trigger = collider.Get()) {
        trigger->SetEnabled(true);
    }
    Subscribe(true);
}

template <typename T>
void AreaBuff<T>::OnRecycled() {
    LevelSystem::LevelObjectBehaviourBase<T>::OnRecycled();
    _areaBuffTween.Kill();
    Subscribe(false);
}

template <typename T>
void AreaBuff<T>::OnDestroy() {
    _areaBuffTween.Kill();
    Subscribe(false);
}

template <typename T>
void AreaBuff<T>::Subscribe(bool subscribe) {
    // Makes repeated calls harmless: OnRecycled followed by OnDestroy unsubscribes once, and a
    // second OnSpawned adds no duplicate handlers.
    if (!_eventBus || subscribe == _subscribed) {
        return;
    }
    const auto destruction = EventSystem::Handler(this, &AreaBuff::OnStoneDestruction);
    const EventSystem::ParameterlessHandler loaded = EventSystem::Handler(this, &AreaBuff::OnLevelLoaded);
    if (subscribe) {
        _eventBus->Subscribe<EventSystem::Events::OnStoneDestruction>(destruction);
        _eventBus->Subscribe<EventSystem::Events::OnLevelLoaded>(loaded);
    } else {
        _eventBus->Unsubscribe<EventSystem::Events::OnStoneDestruction>(destruction);
        _eventBus->Unsubscribe<EventSystem::Events::OnLevelLoaded>(loaded);
    }
    _subscribed = subscribe;
}

// The member bodies live in this source file, so each class used as T needs its own instantiation
// here or it will not link.
template class AreaBuff<Buff>;

} // namespace Game::Entities
