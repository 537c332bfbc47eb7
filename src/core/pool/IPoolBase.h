#pragma once

#include <typeindex>

#include "core/pool/PoolTemplate.h"

namespace Engine {
class Component;
class Transform;
} // namespace Engine

namespace DependencyInjection {
class DependencyContainer;
} // namespace DependencyInjection

namespace PoolSystem {

// A pool seen without its item type, as the PoolManager keeps it.
class IPoolBase {
public:
    virtual ~IPoolBase() = default;

    // The transform of the pool's root object; instances in reserve live under it.
    virtual void SetParent(Engine::Transform& parent) = 0;
    // Ignored when the template's item type is not this pool's.
    virtual void SetTemplate(const PoolTemplate& poolTemplate) = 0;
    // Hands out an instance (see IPool::Spawn), as a plain component; none when the prefab could not be built.
    virtual Engine::Component* SpawnComponent() = 0;
    // Puts back every instance that is handed out.
    virtual void RecycleAll() = 0;

    virtual std::type_index ItemType() const = 0;
    // Registers the pool under the type Pool<T> and the type IPool<T>, both with id. Throws std::invalid_argument (the
    // container's duplicate-key error) when one of them is taken.
    virtual void RegisterIn(DependencyInjection::DependencyContainer& container, const std::string& id) = 0;
};

} // namespace PoolSystem
