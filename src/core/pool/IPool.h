#pragma once

#include "core/pool/IPoolBase.h"
#include "core/pool/PoolTemplate.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine {
class Transform;
} // namespace Engine

namespace PoolSystem {

// A pool of instances of one template, handed out as their T component. Pools never destroy an instance and never
// shrink; a pool grows by one instance whenever it is asked for one and has none in reserve. The reserve is first in,
// first out: the instance put back longest ago is handed out next.
template <typename T>
class IPool : public IPoolBase {
public:
    virtual const PoolTemplate& Template() const = 0;
    virtual Engine::Transform* Parent() const = 0;

    // Builds a new instance under Parent, runs its Create-mode injection, tells it OnCreated, deactivates it and puts
    // it in reserve. None (after an error line) when the prefab is missing or builds no T.
    virtual T* CreateItem() = 0;
    // Takes the oldest instance in reserve (creating one when there is none), activates it, runs its Spawn-mode
    // injection, tells it OnSpawned and returns it.
    virtual T* Spawn() = 0;
    // The same, then placed: re-parented; or at a world position and rotation; or re-parented keeping its world
    // placement, then put at the position and rotation. Placement comes after OnSpawned.
    virtual T* Spawn(Engine::Transform* parent, bool worldPositionStays) = 0;
    virtual T* Spawn(Engine::Vector3 position, Engine::Quaternion rotation) = 0;
    virtual T* Spawn(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Transform* parent) = 0;
    // Deactivates item, puts it back under Parent (not keeping its world placement), into reserve, and tells it
    // OnRecycled. An item this pool has not handed out is refused with an error line.
    virtual void Recycle(T& item) = 0;
};

} // namespace PoolSystem
