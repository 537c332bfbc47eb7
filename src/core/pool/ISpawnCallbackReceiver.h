#pragma once

namespace PoolSystem {

// Told each time a pool hands the instance out: after it is active and its Spawn-mode injection ran, before the pool
// places it.
class ISpawnCallbackReceiver {
public:
    virtual ~ISpawnCallbackReceiver() = default;
    virtual void OnSpawned() = 0;
};

} // namespace PoolSystem
