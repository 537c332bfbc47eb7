#pragma once

#include <string>
#include <utility>

#include "core/di/IInjectable.h"
#include "core/pool/IPool.h"
#include "core/pool/IPoolManager.h"
#include "core/pool/IPoolObject.h"
#include "core/pool/IPoolObjectBase.h"
#include "core/pool/IRecycleCallbackReceiver.h"
#include "core/pool/ISpawnCallbackReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace PoolSystem {

// Base of every pooled component, over its own concrete class T (class Miner : public BasePoolObject<Miner>).
// Its template id is set on the template (the prefab's build function) and matches its pool container entry; its
// pool manager is injected, so the object carries an AutoInjector. Each hand-out looks the pool up afresh by the
// template id; Recycle gives the object back to it.
//
// Subclasses that override OnSpawned, OnRecycled or DeclareInjections call the base first.
template <typename T>
class BasePoolObject : public Engine::Component,
                       public IPoolObject<T>,
                       public IPoolObjectBase,
                       public ISpawnCallbackReceiver,
                       public IRecycleCallbackReceiver,
                       public DependencyInjection::IInjectable {
public:
    const std::string& GetTemplateId() const override { return _templateId; }
    void SetTemplateId(std::string templateId) { _templateId = std::move(templateId); }

    T& GetPooledComponent() override { return static_cast<T&>(*this); }
    IPool<T>* GetPool() const override { return _pool; }

    // Looks its pool up by template id: "There is not a valid pool with TemplateId: <id>!" and no pool when none
    // has it.
    void OnSpawned() override { _pool = _poolManager ? _poolManager->template GetPool<T>(_templateId) : nullptr; }
    void OnRecycled() override {}

    // Gives itself back to its pool; an object without one says so and stays where it is.
    void Recycle() {
        if (_pool) {
            _pool->Recycle(GetPooledComponent());
        } else {
            Engine::Log::Error("'" + GetGameObject().GetName() +
                               "' cannot be recycled: it has no pool (TemplateId: " + _templateId + ")");
        }
    }

    void DeclareInjections(DependencyInjection::InjectionList& list) override { list.Add(&_poolManager); }

protected:
    BasePoolObject() = default;
    explicit BasePoolObject(std::string templateId) : _templateId(std::move(templateId)) {}

private:
    std::string _templateId;
    IPool<T>* _pool = nullptr;            // the pool that last handed it out; pools live as long as the process
    IPoolManager* _poolManager = nullptr; // injected
};

} // namespace PoolSystem
