#pragma once

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "levels/objects/IPlayer.h"
#include "levels/objects/TargetBehaviourObject.h"
#include "levels/objects/TargetObjectList.h"

namespace LevelSystem {

// A level object that fires once something carrying an IPlayer enters its box collider (made a trigger when the
// object is set up): it hides itself, tells the animation players (every IBehaviourObserver) of its targets to play,
// and hands the player to OnInteractWith. The template gives it a BoxCollider on the same scene object.
template <typename T>
class TriggerObject : public TargetBehaviourObject<T> {
public:
    // Tells every IBehaviourObserver in each target and below it, target by target.
    void InvokeBehaviour() override { InvokeBehaviourObservers(this->TargetObjects()); }

protected:
    TriggerObject() = default;
    explicit TriggerObject(std::string templateId) : TargetBehaviourObject<T>(std::move(templateId)) {}

    // Before the targets are told; the base hides the trigger's own scene object, so it fires once per spawn.
    virtual void BeforeInteraction() { this->GetGameObject().SetActive(false); }
    virtual void OnInteractWith(IPlayer& player) = 0;

    void Awake() override {
        _boxCollider = this->template GetComponent<Engine::BoxCollider>();
        if (_boxCollider) {
            _boxCollider->SetTrigger(true);
        }
    }

    void OnTriggerEnter(Engine::Collider& other) override {
        IPlayer* player = other.GetGameObject().template GetComponent<IPlayer>();
        if (!player) {
            return;
        }
        BeforeInteraction();
        this->InvokeBehaviour();
        OnInteractWith(*player);
    }

    Engine::BoxCollider* _boxCollider = nullptr; // on the same scene object, so it lives as long as this
};

} // namespace LevelSystem
