#pragma once

#include "core/pool/IPool.h"

namespace PoolSystem {

// A pooled object as a T: itself, and the pool that last handed it out.
template <typename T>
class IPoolObject {
public:
    virtual ~IPoolObject() = default;
    virtual T& GetPooledComponent() = 0;
    virtual IPool<T>* GetPool() const = 0; // none before it was handed out, or when its template id has no pool
};

// Gives item back to the pool that handed it out; does nothing when it has none.
template <typename T>
void Recycle(IPoolObject<T>& item) {
    if (IPool<T>* pool = item.GetPool()) {
        pool->Recycle(item.GetPooledComponent());
    }
}

} // namespace PoolSystem
