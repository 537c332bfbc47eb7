#pragma once

namespace PoolSystem {

// Told each time the instance is put back: it is inactive and under its pool's root by then.
class IRecycleCallbackReceiver {
public:
    virtual ~IRecycleCallbackReceiver() = default;
    virtual void OnRecycled() = 0;
};

} // namespace PoolSystem
