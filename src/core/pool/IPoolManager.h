#pragma once

#include <string>
#include <string_view>

#include "core/pool/IPool.h"
#include "core/pool/IPoolBase.h"

namespace PoolSystem {

// Finds pools by template id. Known to pooled objects and the level code by this interface.
class IPoolManager {
public:
    static constexpr std::string_view NO_POOL_PREFIX = "There is not a valid pool with TemplateId: ";
    static constexpr std::string_view NO_POOL_SUFFIX = "!";

    virtual ~IPoolManager() = default;

    // The pool of templateId as a pool of T; none when its item type is not T. When no pool has the id, logs
    // "There is not a valid pool with TemplateId: <id>!" at error level and returns none.
    template <typename T>
    IPool<T>* GetPool(std::string_view templateId) const {
        IPoolBase* pool = FindPool(templateId);
        return pool ? dynamic_cast<IPool<T>*>(pool) : nullptr;
    }
    // Plain lookup; false, with nothing logged, when no pool has the id.
    virtual bool TryGetPool(std::string_view templateId, IPoolBase*& pool) const = 0;
    // Puts back every handed-out instance of every pool, pool by pool in the order the pools were made.
    virtual void RecycleAll() = 0;
    // Builds the pools; a second call does nothing.
    virtual void Init() = 0;

private:
    IPoolBase* FindPool(std::string_view templateId) const; // TryGetPool, with the error line when there is none
};

} // namespace PoolSystem
