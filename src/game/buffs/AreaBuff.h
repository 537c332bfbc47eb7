#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/records/AreaBuffStateContainer.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/buffs/EffectType.h"
#include "game/buffs/IAreaBuff.h"
#include "levels/objects/IDataAppliedCallbackReceiver.h"
#include "levels/objects/LevelObjectBehaviourBase.h"

namespace Engine {
class Collider;
class GameObject;
} // namespace Engine
namespace EventSystem {
class EventBus;
namespace Events {
struct OnStoneDestruction;
}
} // namespace EventSystem

namespace Game::Entities {

class BuffMaterial;

// Base of area buffs, over the concrete class T (Buff): a patch of a lane, covered by stones, that raises one stat of
// every character by a percentage once the stones standing on it are gone. Until then it shows the marker of its kind
// over a scrolling ground and its trigger collects, each physics step, the ids of the "Stone"-tagged stones it
// touches. When a stone breaks its id leaves the list; a list left empty (also one that was empty, so a patch under
// no stone opens on the first stone broken anywhere) activates the buff: ActivateAreaBuff is announced with the kind
// and amount, the patch disappears and the state is written back. An active buff announces itself again whenever a
// level is loaded, so characters restored with the level take the bonus.
//
// A buff handed out again by its pool starts fresh: inactive, visible, collider on, no stones seen, and no kind kept
// from its last level (an unknown type in the level data then announces movement speed, as a new buff would).
//
// Wiring (set by the template): one kind marker and one ground material per effect type (index = type), the trigger
// collider and the visual shown while inactive.
template <typename T>
class AreaBuff : public LevelSystem::LevelObjectBehaviourBase<T>,
                 public IAreaBuff,
                 public LevelSystem::IDataAppliedCallbackReceiver {
public:
    using Info = Game::Scripts::Core::Models::AreaBuffInfo;

    static constexpr float SCROLL_SECONDS = 1;       // one scroll of the ground texture
    static constexpr float SCROLL_END = -1;          // texture offset x at the end of a scroll
    static constexpr float SCROLL_OFFSET_Y = -0.05f; // texture offset y while scrolling

    std::vector<Engine::Handle<Engine::GameObject>> buffTypes; // index = effect type
    std::vector<Engine::Handle<BuffMaterial>> materials;       // index = effect type
    Engine::Handle<Engine::Collider> collider;
    Engine::Handle<Engine::GameObject> visual;

    int32_t typeData = 0;         // level data: the effect type
    float increaseAmountData = 0; // level data: the bonus in percent

    // IAreaBuff
    const std::string& ID() const override { return _id; }
    void SetID(std::string id) override { _id = std::move(id); }
    const Info& AreaBuffInfo() const override { return _areaBuffInfo; }
    // Fresh state from the level data (and whether it is active now), then applied.
    void CreateAreaBuffStats() override;
    void SetAreaBuffStats(const Info& info) override { _areaBuffInfo = info; }

    // Kind, amount and activation from the state: an active buff closes (and announces itself), an inactive one shows
    // its kind and scrolls.
    void OnDataApplied() override;

    bool IsActivated() const { return _isActivated; }
    EffectType GetEffectType() const { return _effectType; } // the kind announced on activation
    float IncreaseAmount() const { return _increaseAmount; }
    const std::vector<std::string>& StoneIDList() const { return _stoneIDList; }
    BuffMaterial* UsingMaterial() const { return _usingMaterial.Get(); }
    float XValue() const { return _xValue; }

    void DeclareInjections(DependencyInjection::InjectionList& list) override;
    void DeclareLevelData(LevelSystem::LevelDataMemberList& members) override;
    void OnSpawned() override;
    void OnRecycled() override;

protected:
    AreaBuff();

    void OnTriggerStay(Engine::Collider& other) override;
    void OnDestroy() override;

private:
    void OnStoneDestruction(const EventSystem::Events::OnStoneDestruction& destruction);
    void OnLevelLoaded();
    void Activate();
    void CloseVisual();
    void SetEffect();      // kind and material from the type; an unknown type keeps both
    void ShowKindMarker(); // only the marker of the type
    void StartScrolling();
    void Subscribe(bool subscribe);
    bool Lists(const std::string& id); // whether the id is on _stoneIDList

    EventSystem::EventBus* _eventBus = nullptr; // injected, else resolved when handed out
    std::string _id;                            // given by the level loader: the number of area buffs created before it
    Info _areaBuffInfo;
    int32_t _type = 0;
    float _increaseAmount = 0;
    EffectType _effectType = EffectType::MovementSpeed;
    Engine::Handle<BuffMaterial> _usingMaterial;
    bool _isActivated = false;
    float _xValue = 0; // the texture offset being animated
    Engine::Tween _areaBuffTween;
    std::vector<std::string> _stoneIDList; // stones seen standing on the patch
    size_t _nextStone = 0;                 // where Lists starts looking: after the id it found last
    bool _subscribed = false;
};

} // namespace Game::Entities
