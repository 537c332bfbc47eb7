#pragma once

#include <deque>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/di/DependencyContainer.h"
#include "core/pool/IPool.h"
#include "core/pool/PoolTemplate.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace PoolSystem {

namespace detail {

// The work of every pool, on plain components; Pool<T> adds the item type on top. Instances are kept as checked
// handles: one destroyed by someone else (with the level it was parented to, say) is skipped and forgotten.
class PoolCore {
public:
    using FindItem = Engine::Component* (*)(const Engine::GameObject& instance);

    PoolCore(std::type_index itemType, FindItem findItem) : _itemType(itemType), _findItem(findItem) {}

    const PoolTemplate& Template() const { return _template; }
    void SetTemplate(const PoolTemplate& poolTemplate);
    Engine::Transform* Parent() const { return _parent.Get(); }
    void SetParent(Engine::Transform& parent) { _parent = &parent; }

    Engine::Component* CreateItem();
    Engine::Component* Spawn();
    Engine::Component* Spawn(Engine::Transform* parent, bool worldPositionStays);
    Engine::Component* Spawn(Engine::Vector3 position, Engine::Quaternion rotation);
    Engine::Component* Spawn(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Transform* parent);
    void Recycle(Engine::Component& item);
    void RecycleAll();

    size_t ActiveCount() const;
    size_t InactiveCount() const;

private:
    std::string Name() const; // "Pool_[<template id>]", for error lines

    PoolTemplate _template;
    std::type_index _itemType;
    FindItem _findItem;
    Engine::Handle<Engine::Transform> _parent;
    std::vector<Engine::Handle<Engine::Component>> _activeItems; // in hand-out order
    std::deque<Engine::Handle<Engine::Component>> _inactiveItems;
};

} // namespace detail

// A pool whose instances are handed out as their first T component. Made by the PoolManager for each pool
// container entry; owns nothing but its bookkeeping: the instances belong to their scene.
template <typename T>
class Pool final : public IPool<T> {
    static_assert(std::is_base_of_v<Engine::Component, T>, "a pool hands out a component");

public:
    Pool()
        : _core(typeid(T),
                [](const Engine::GameObject& instance) -> Engine::Component* { return instance.GetComponent<T>(); }) {}

    const PoolTemplate& Template() const override { return _core.Template(); }
    Engine::Transform* Parent() const override { return _core.Parent(); }
    void SetParent(Engine::Transform& parent) override { _core.SetParent(parent); }
    void SetTemplate(const PoolTemplate& poolTemplate) override { _core.SetTemplate(poolTemplate); }

    T* CreateItem() override { return Typed(_core.CreateItem()); }
    T* Spawn() override { return Typed(_core.Spawn()); }
    T* Spawn(Engine::Transform* parent, bool worldPositionStays) override {
        return Typed(_core.Spawn(parent, worldPositionStays));
    }
    T* Spawn(Engine::Vector3 position, Engine::Quaternion rotation) override {
        return Typed(_core.Spawn(position, rotation));
    }
    T* Spawn(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Transform* parent) override {
        return Typed(_core.Spawn(position, rotation, parent));
    }
    Engine::Component* SpawnComponent() override { return _core.Spawn(); }
    void Recycle(T& item) override { _core.Recycle(item); }
    void RecycleAll() override { _core.RecycleAll(); }

    std::type_index ItemType() const override { return typeid(T); }
    void RegisterIn(DependencyInjection::DependencyContainer& container, const std::string& id) override {
        container.Register<Pool<T>>(*this, id);
        container.Register<IPool<T>>(*this, id);
    }

    size_t ActiveCount() const { return _core.ActiveCount(); }     // handed out
    size_t InactiveCount() const { return _core.InactiveCount(); } // in reserve

private:
    // The core only holds components its FindItem returned, which are Ts.
    static T* Typed(Engine::Component* item) { return static_cast<T*>(item); }

    detail::PoolCore _core;
};

} // namespace PoolSystem
