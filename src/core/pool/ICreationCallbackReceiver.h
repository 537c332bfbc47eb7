#pragma once

namespace PoolSystem {

// Told once, when a pool creates the instance (after its Create-mode injection, before it goes into reserve).
class ICreationCallbackReceiver {
public:
    virtual ~ICreationCallbackReceiver() = default;
    virtual void OnCreated() = 0;
};

} // namespace PoolSystem
