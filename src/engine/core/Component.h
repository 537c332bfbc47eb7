#pragma once

#include <cstdint>

#include "engine/core/Object.h"

namespace Engine {

class Collider;
class GameObject;
class Scene;
class Transform;
class World;

// Base of every component. The engine calls the hooks below on the main thread, in this order over a component's life:
//   Awake       once, when its scene object is first active in the hierarchy (at once if it already is);
//   OnEnable    each time it becomes enabled while its object is active in the hierarchy (right after Awake the first
//               time);
//   Start       once, before its first Update, in the frame's start step;
//   FixedUpdate, Update, LateUpdate   while enabled and active;
//   OnTriggerEnter/Stay/Exit          each fixed step, for trigger contacts of its object's colliders;
//   OnDisable   when it stops being enabled and active (also before OnDestroy);
//   OnDestroy   once, when it is destroyed at the end of a frame, if it was ever awake.
// Components of an inactive object (or of a child inactive through its parent) get none of them.
class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const { return *_transform; }
    World& GetWorld() const { return *_world; }

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return _started; }
    bool IsMarkedForDestroy() const { return _destroyMarked; }

    template <typename T>
    T* GetComponent() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame loop stops calling a per-frame hook the component does not override (OnTriggerStay too, which
    // comes every fixed step): these defaults note that they ran. Overrides do not call them.
    virtual void Update() { _unusedHooks |= UNUSED_UPDATE; }
    virtual void FixedUpdate() { _unusedHooks |= UNUSED_FIXED_UPDATE; }
    virtual void LateUpdate() { _unusedHooks |= UNUSED_LATE_UPDATE; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) { _unusedHooks |= UNUSED_TRIGGER_STAY; }
    virtual void OnTriggerExit(Collider&) {}

private:
    friend class GameObject;
    friend class World;
    friend class Physics;

    void RefreshEnabledState(); // calls OnEnable/OnDisable when the effective state changed
    void InvokeAwake();
    void InvokeStart();

    static constexpr uint8_t UNUSED_UPDATE = 1, UNUSED_FIXED_UPDATE = 2, UNUSED_LATE_UPDATE = 4,
                             UNUSED_TRIGGER_STAY = 8; // told every fixed step of every contact, so skipped alike

    GameObject* _gameObject = nullptr; // owner; outlives the component
    Transform* _transform = nullptr;   // the owner's, and its world: set with the owner, asked for constantly
    World* _world = nullptr;
    uint8_t _unusedHooks = 0; // per-frame hooks found not overridden
    bool _enabled = true;
    bool _awakened = false;
    bool _enableInvoked = false; // OnEnable ran and OnDisable has not balanced it yet
    bool _started = false;
    bool _destroyMarked = false;
    // Its place in the frame order as of the last World::SyncTickers (its object's scene and arrival there; none
    // before its start), and which per-frame lists of that scene hold it (bit i: World hook list i).
    Scene* _tickerScene = nullptr;
    uint64_t _tickerArrival = 0;
    uint8_t _listedHooks = 0;
    bool _tickerNoted = false; // waits in World::_tickerChanges
};

} // namespace Engine

#include "engine/core/GameObject.h" // Component::GetComponent is defined there
